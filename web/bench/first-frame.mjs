// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start against a page that only fills a canvas: the time from navigation to the
// first complete frame (the animation frame after the window was drawn), both pages loaded
// fresh from the loopback server in shuffled pairs, and the bytes sent, gzip-compressed.
//   node first-frame.mjs [rounds]      (scripts/web.sh bench [rounds])
import { readdirSync, readFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, siteDir } from '../browser/support.mjs';
import { serve } from '../tools/serve.mjs';

const rounds = Math.max(30, Number(process.argv[2] || 30));
const here = dirname(fileURLToPath(import.meta.url));
const TARGET_RATIO = 2, TARGET_BYTES = 400 * 1024;

const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const quantile = (v, q) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };
const fmt = (ms) => ms.toFixed(1) + ' ms';

const server = await serve({ '/': siteDir, '/empty/': join(here, 'empty') });
const browser = await launch();
const load = async (path, ready) => {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  server.sent();
  await page.goto(server.url + path);
  await page.waitForFunction(ready, null, { timeout: 20000 });
  const ms = await page.evaluate(ready);
  const bytes = server.sent();
  await context.close();
  return { ms, bytes };
};
const pages = {
  app: () => load('', () => window.rgbPage && window.rgbPage.firstFrame),
  empty: () => load('empty/', () => window.firstFrame),
};

const loadBefore = loadavg();
await pages.app(); // the browser's own start-up is nobody's
await pages.empty();
const results = { app: [], empty: [] };
const ratios = [];
let sentBytes = 0;
for (let r = 0; r < rounds; ++r) {
  const order = Math.random() < 0.5 ? ['app', 'empty'] : ['empty', 'app'];
  const round = {};
  for (const name of order) {
    const { ms, bytes } = await pages[name]();
    round[name] = ms;
    results[name].push(ms);
    if (name === 'app') sentBytes = bytes;
  }
  ratios.push(round.app / round.empty);
}
const loadAfter = loadavg();
await browser.close();
await server.close();

const files = readdirSync(siteDir).map((f) => {
  const body = readFileSync(join(siteDir, f));
  return { f, raw: body.length, gz: gzipSync(body, { level: 9 }).length };
});
const totalGz = files.reduce((n, x) => n + x.gz, 0);

console.log(`First complete frame, ${rounds} shuffled pairs, each page loaded fresh from 127.0.0.1 (gzip):`);
console.log(`  program page   median ${fmt(median(results.app))}  (p10 ${fmt(quantile(results.app, 0.1))}, p90 ${fmt(quantile(results.app, 0.9))})`);
console.log(`  canvas only    median ${fmt(median(results.empty))}  (p10 ${fmt(quantile(results.empty, 0.1))}, p90 ${fmt(quantile(results.empty, 0.9))})`);
console.log(`  paired ratio   median ${median(ratios).toFixed(2)}x  (p10 ${quantile(ratios, 0.1).toFixed(2)}x, p90 ${quantile(ratios, 0.9).toFixed(2)}x; target <= ${TARGET_RATIO}x)`);
console.log('Files (bytes, raw -> gzip -9):');
for (const x of files) console.log(`  ${x.f.padEnd(16)} ${String(x.raw).padStart(8)} -> ${String(x.gz).padStart(7)}`);
console.log(`  all files        ${String(files.reduce((n, x) => n + x.raw, 0)).padStart(8)} -> ${String(totalGz).padStart(7)}  (target <= ${TARGET_BYTES})`);
console.log(`  sent for one load of the program page: ${sentBytes} bytes`);
console.log(`Machine: ${cpus().length} cores, load average ${loadBefore.map((l) => l.toFixed(2)).join(' ')} before, ${loadAfter.map((l) => l.toFixed(2)).join(' ')} after`);
const ok = median(ratios) <= TARGET_RATIO && totalGz <= TARGET_BYTES;
console.log(ok ? 'Targets met.' : 'Targets missed.');
