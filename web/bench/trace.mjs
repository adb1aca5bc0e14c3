// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page's thread spends its start: loads the page fresh N times under a DevTools trace
// and prints, for each load, the tasks of the page's main thread up to the first frame (with the
// longest events inside each), the page's marks, and the WebAssembly functions the browser
// compiled on that thread on their first call. The traces are kept as JSON files when
// RGB_TRACE_OUT names a prefix (they open in the browser's performance panel).
//   node trace.mjs [loads]      (RGB_WEB_BUILD_DIR chooses the build; RGB_TRACE_CATEGORIES the
//                                trace's categories, comma-separated)
// Tracing slows the page down: its times are for comparing steps, not for the README's figures.
import { writeFileSync } from 'node:fs';
import { launch, siteDir } from '../browser/support.mjs';
import { serve } from '../tools/serve.mjs';
import { APP_FIRST_FRAME, freshPage, waitForValue } from './page-load.mjs';

const loads = Math.max(1, Number(process.argv[2] || 3));
const categories = (process.env.RGB_TRACE_CATEGORIES
  || 'toplevel,v8.wasm,blink.user_timing,devtools.timeline,loading').split(',');
const server = await serve({ '/': siteDir });
const browser = await launch();
const ms = (us) => (us / 1000).toFixed(1);
for (let i = 0; i <= loads; ++i) {
  const { context, page, devtools } = await freshPage(browser);
  const events = [];
  devtools.on('Tracing.dataCollected', (d) => events.push(...d.value));
  const complete = new Promise((r) => devtools.once('Tracing.tracingComplete', r));
  await devtools.send('Tracing.start', { traceConfig: { includedCategories: categories }, transferMode: 'ReportEvents' });
  await page.goto(server.url);
  await waitForValue(devtools, APP_FIRST_FRAME, `load ${i}`);
  await devtools.send('Tracing.end');
  await complete;
  await context.close();
  if (i === 0) continue; // the browser's own warm-up
  if (process.env.RGB_TRACE_OUT) writeFileSync(`${process.env.RGB_TRACE_OUT}-${i}.json`, JSON.stringify({ traceEvents: events }));

  // The page's main thread is the one that made the page's first mark.
  const start = events.find((e) => e.name === 'rgb-start');
  if (!start) { console.log(`load ${i}: no rgb-start mark in the trace`); continue; }
  const mine = events.filter((e) => e.pid === start.pid && e.tid === start.tid);
  const nav = mine.filter((e) => e.name === 'navigationStart').map((e) => e.ts);
  const t0 = nav.length ? Math.max(...nav.filter((t) => t <= start.ts)) : mine[0].ts;
  const frame = mine.find((e) => e.name === 'rgb-painted') || start;
  const spans = mine.filter((e) => e.ph === 'X' && e.dur !== undefined && e.ts >= t0 && e.ts <= frame.ts);
  console.log(`load ${i} (ms from navigation):`);
  for (const task of spans.filter((e) => e.name === 'ThreadControllerImpl::RunTask' && e.dur >= 300)) {
    const inner = spans.filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur && e.dur >= 300)
      .slice(0, 6).map((e) => `${e.name} ${ms(e.dur)}`);
    console.log(`  task at ${ms(task.ts - t0).padStart(6)} for ${ms(task.dur).padStart(5)}  ${inner.join(', ')}`);
  }
  for (const m of mine.filter((e) => e.name.startsWith('rgb-'))) console.log(`  mark ${m.name} at ${ms(m.ts - t0)}`);
  const lazy = spans.filter((e) => e.name === 'wasm.CompileLazy');
  console.log(`  compiled on first call: ${lazy.length} functions, ${ms(lazy.reduce((n, e) => n + e.dur, 0))} ms`);
}
await browser.close();
await server.close();
