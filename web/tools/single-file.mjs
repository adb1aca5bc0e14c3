// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the single-file page: site/index.html with its two scripts written into it and the
// module carried as base64, so that the file works from disk, with no server and no network.
//   node single-file.mjs <site folder> <output.html>
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { join } from 'node:path';

const [site, output] = process.argv.slice(2);
if (!site || !output) {
  console.error('usage: node single-file.mjs <site folder> <output.html>');
  process.exit(2);
}
const read = (name) => readFileSync(join(site, name));
let html = read('index.html').toString('utf8');
// Text inside a script element must not close it early.
const inline = (code) => code.replace(/<\/script/gi, '<\\/script');
const replaceScript = (name, content) => {
  const tag = `<script src="${name}"></script>`;
  if (!html.includes(tag)) throw new Error(`index.html has no ${tag}`);
  html = html.replace(tag, () => content);
};
// The served page fetches the module early; the single file carries it.
const early = /<!-- The module is fetched[^]*?<link id="early-fetch"[^>]*>\n<script id="early-module">[^]*?<\/script>\n/;
if (!early.test(html)) throw new Error('index.html has no early-module script');
html = html.replace(early, '');
const wasm = read('rgbmodel.wasm').toString('base64');
replaceScript('rgbmodel.js',
  `<script>window.RGB_WASM_BASE64 = "${wasm}";</script>\n<script>${inline(read('rgbmodel.js').toString('utf8'))}</script>`);
replaceScript('page.js', `<script>${inline(read('page.js').toString('utf8'))}</script>`);
const iconTag = '<link rel="icon" type="image/png" href="icon.png">';
if (!html.includes(iconTag)) throw new Error(`index.html has no ${iconTag}`);
html = html.replace(iconTag, () => `<link rel="icon" type="image/png" href="data:image/png;base64,${read('icon.png').toString('base64')}">`);
// The site's manifest and service worker are for the folder on a server; the file needs neither.
const manifestTag = '<link rel="manifest" href="manifest.webmanifest">\n';
if (!html.includes(manifestTag)) throw new Error(`index.html has no ${manifestTag.trim()}`);
html = html.replace(manifestTag, '');
writeFileSync(output + '.tmp', html);
renameSync(output + '.tmp', output);
