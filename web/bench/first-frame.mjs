// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start against a page that only fills a canvas: the time from navigation to the
// first complete frame (the animation frame after the window was drawn), both pages loaded
// from the loopback server in shuffled pairs (fresh, fresh with the CPU throttled, and a repeat
// visit), and the bytes sent, gzip-compressed.
//   node first-frame.mjs [rounds] [name=site-folder ...]      (scripts/web.sh bench [rounds])
// Each name=site-folder (another build's site/, say) joins every round as one more page, so that
// builds are compared side by side, on the same machine at the same time.
import { readdirSync, readFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, siteDir } from '../browser/support.mjs';
import { serve } from '../tools/serve.mjs';
import { APP_FIRST_FRAME, freshPage, median, waitForValue } from './page-load.mjs';

const rounds = Math.max(30, Number(process.argv[2] || 30));
const variants = process.argv.slice(3).map((arg) => {
  const at = arg.indexOf('=');
  if (at <= 0) throw new Error(`"${arg}": name=site-folder expected`);
  return { name: arg.slice(0, at), dir: arg.slice(at + 1) };
});
const here = dirname(fileURLToPath(import.meta.url));
const TARGET_RATIO = 2, TARGET_BYTES = 400 * 1024;

const quantile = (v, q) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };
const fmt = (ms) => ms.toFixed(1) + ' ms';

const roots = { '/': siteDir, '/empty/': join(here, 'empty') };
for (const v of variants) roots[`/variant-${v.name}/`] = v.dir;
const server = await serve(roots);
const browser = await launch();
// Three kinds of load, each in shuffled rounds of its own:
//   fresh      a fresh context (nothing cached), the machine's own speed
//   throttled  the same with the page's CPU slowed 4 times (a slow school laptop)
//   repeat     a second visit in the same context: the HTTP cache, the compiled code the browser
//              kept and the site's service worker are warm (the first visit is not counted)
const KINDS = ['fresh', 'throttled', 'repeat'];
const REPEAT_SETTLE_MS = 1500; // after the first visit: the worker installs, the code cache is written
const load = async (path, ready, kind) => {
  const { context, page, devtools } = await freshPage(browser);
  if (kind === 'throttled') await devtools.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  if (kind === 'repeat') {
    await page.goto(server.url + path);
    await waitForValue(devtools, ready, path || '/');
    await page.waitForTimeout(REPEAT_SETTLE_MS);
  }
  server.sent();
  await page.goto(server.url + path);
  const ms = await waitForValue(devtools, ready, path || '/');
  const bytes = server.sent();
  await context.close();
  return { ms, bytes };
};
const pages = {
  app: (kind) => load('', APP_FIRST_FRAME, kind),
  empty: (kind) => load('empty/', 'window.firstFrame', kind),
};
for (const v of variants) pages[v.name] = (kind) => load(`variant-${v.name}/`, APP_FIRST_FRAME, kind);
const names = Object.keys(pages);

const loadBefore = loadavg();
for (const name of names) await pages[name]('fresh'); // the browser's own start-up is nobody's
const results = Object.fromEntries(KINDS.map((k) => [k, Object.fromEntries(names.map((n) => [n, []]))]));
const ratios = Object.fromEntries(KINDS.map((k) => [k, Object.fromEntries(names.map((n) => [n, []]))]));
const sentBytes = {};
for (const kind of KINDS) {
  for (let r = 0; r < rounds; ++r) {
    const order = [...names];
    for (let i = order.length - 1; i > 0; --i) {
      const j = Math.floor(Math.random() * (i + 1));
      [order[i], order[j]] = [order[j], order[i]];
    }
    const round = {};
    for (const name of order) {
      const { ms, bytes } = await pages[name](kind);
      round[name] = ms;
      results[kind][name].push(ms);
      if (name === 'app') sentBytes[kind] = bytes;
    }
    for (const name of names) ratios[kind][name].push(round[name] / round.empty);
  }
}
const loadAfter = loadavg();
await browser.close();
await server.close();

const files = readdirSync(siteDir).map((f) => {
  const body = readFileSync(join(siteDir, f));
  return { f, raw: body.length, gz: gzipSync(body, { level: 9 }).length };
});
const totalGz = files.reduce((n, x) => n + x.gz, 0);

const TITLES = {
  fresh: 'each loaded fresh',
  throttled: 'each loaded fresh, CPU throttled 4x',
  repeat: 'each a repeat visit in the same context',
};
for (const kind of KINDS) {
  const line = (label, name) => console.log(`  ${label.padEnd(14)} median ${fmt(median(results[kind][name]))}  (p10 ${fmt(quantile(results[kind][name], 0.1))}, p90 ${fmt(quantile(results[kind][name], 0.9))})`);
  const ratioLine = (label, name) => console.log(`  ${label.padEnd(14)} median ${median(ratios[kind][name]).toFixed(2)}x  (p10 ${quantile(ratios[kind][name], 0.1).toFixed(2)}x, p90 ${quantile(ratios[kind][name], 0.9).toFixed(2)}x${kind === 'fresh' ? `; target <= ${TARGET_RATIO}x` : ''})`);
  console.log(`First complete frame, ${rounds} shuffled rounds of ${names.length} pages, ${TITLES[kind]} from 127.0.0.1 (gzip):`);
  line('program page', 'app');
  line('canvas only', 'empty');
  ratioLine('paired ratio', 'app');
  for (const v of variants) {
    line(v.name, v.name);
    ratioLine(`${v.name} ratio`, v.name);
  }
  console.log(`  sent for one load of the program page: ${sentBytes[kind]} bytes`);
}
console.log('Files (bytes, raw -> gzip -9):');
for (const x of files) console.log(`  ${x.f.padEnd(16)} ${String(x.raw).padStart(8)} -> ${String(x.gz).padStart(7)}`);
console.log(`  all files        ${String(files.reduce((n, x) => n + x.raw, 0)).padStart(8)} -> ${String(totalGz).padStart(7)}  (target <= ${TARGET_BYTES})`);
console.log(`Machine: ${cpus().length} cores, load average ${loadBefore.map((l) => l.toFixed(2)).join(' ')} before, ${loadAfter.map((l) => l.toFixed(2)).join(' ')} after`);
const ok = median(ratios.fresh.app) <= TARGET_RATIO && totalGz <= TARGET_BYTES;
console.log(ok ? 'Targets met.' : 'Targets missed.');
