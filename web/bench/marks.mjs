// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page's start goes: loads the page fresh N times and prints the median time of each
// step on its timeline (navigation start = 0): the files' arrival, the page's own marks and the
// first frame.   node marks.mjs [loads]   (RGB_WEB_BUILD_DIR chooses the build)
import { launch, siteDir } from '../browser/support.mjs';
import { serve } from '../tools/serve.mjs';
import { APP_FIRST_FRAME, freshPage, median, waitForValue } from './page-load.mjs';

const loads = Math.max(1, Number(process.argv[2] || 15));
const server = await serve({ '/': siteDir });
const browser = await launch();
const rows = new Map();
const note = (name, ms) => { if (!rows.has(name)) rows.set(name, []); rows.get(name).push(ms); };
for (let i = 0; i <= loads; ++i) {
  const { context, page, devtools } = await freshPage(browser);
  await page.goto(server.url);
  await waitForValue(devtools, APP_FIRST_FRAME, `load ${i}`);
  const t = await page.evaluate(() => {
    const out = [];
    const nav = performance.getEntriesByType('navigation')[0];
    out.push(['html responseEnd', nav.responseEnd], ['DOMContentLoaded', nav.domContentLoadedEventStart]);
    for (const r of performance.getEntriesByType('resource')) {
      const name = r.name.split('/').pop();
      out.push([name + ' start', r.startTime], [name + ' end', r.responseEnd]);
    }
    for (const m of performance.getEntriesByType('mark')) out.push([m.name, m.startTime]);
    out.push(['first frame', window.rgbPage.firstFrame]);
    return out;
  });
  await context.close();
  if (i === 0) continue; // the browser's own warm-up
  for (const [name, ms] of t) note(name, ms);
}
await browser.close();
await server.close();
const list = [...rows].map(([name, v]) => [name, median(v), Math.min(...v), Math.max(...v)]).sort((a, b) => a[1] - b[1]);
for (const [name, m, lo, hi] of list) console.log(`${name.padEnd(28)} ${m.toFixed(1).padStart(7)} ms  (${lo.toFixed(1)} .. ${hi.toFixed(1)})`);
