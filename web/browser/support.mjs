// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's tests share: the built page served on the loopback address, Debian's
// chromium driven by playwright-core, the window's pixels and the renderer's golden images
// as plain RGBA arrays, and the window's controls as the page describes them.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../tools/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '..', '..');
export const buildDir = resolve(process.env.RGB_WEB_BUILD_DIR || join(sourceDir, 'build-web'));
export const siteDir = join(buildDir, 'site');
export const singleFile = join(buildDir, 'rgbmodel.html');
export const goldenDir = join(sourceDir, 'tests', 'render', 'golden');

export function chromiumPath() {
  const path = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  if (!path || !existsSync(path)) throw new Error('chromium is not installed (apt-get install chromium)');
  return path;
}

export async function launch(args = []) {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: ['--no-sandbox', ...args] });
}

// Browsers whose screen has a density of `dpr`, one per density, launched when first asked
// for. Playwright's own deviceScaleFactor emulates a density by laying the page out in CSS
// pixels and scaling the result, which no real screen does; a screen's density set at launch
// lays the page out in device pixels, as a phone or a browser's zoom does.
const dense = new Map();
export function browserAt(dpr) {
  if (!dense.has(dpr)) dense.set(dpr, launch([`--force-device-scale-factor=${dpr}`]));
  return dense.get(dpr);
}
export async function closeDenseBrowsers() {
  for (const b of dense.values()) await (await b).close();
  dense.clear();
}

// A test file's browser of density 1 and its local server, opened before its first test and
// closed (with any denser browsers it opened) after its last.
export async function openBrowserAndServer() {
  return { browser: await launch(), server: await startServer() };
}
export async function closeBrowserAndServer(browser, server) {
  await closeDenseBrowsers();
  await browser?.close();
  await server?.close();
}

// A page on a screen of density `dpr` with a view of width x height CSS pixels.
export async function openView(url, { dpr = 1, width = 800, height = 600, touch = false } = {}) {
  const context = await (await browserAt(dpr)).newContext({ viewport: null, hasTouch: touch });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 0, mobile: false });
  if (touch) await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.goto(url);
  await waitForFirstFrame(page);
  return { context, page, errors, cdp };
}

export async function startServer() {
  return serve({ '/': siteDir, '/golden/': goldenDir });
}

// A fresh browser context with room for the window and its frame.
export async function newContext(browser, options = {}) {
  return browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
}

// Opens the page and waits for its first complete frame. `clock` installs the browser's fake
// clock before the page loads.
export async function openPage(browser, url, { dpr = 1, clock = false, touch = false } = {}) {
  const context = await newContext(browser, { deviceScaleFactor: dpr, hasTouch: touch });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  if (clock) await page.clock.install();
  await page.goto(url);
  await waitForFirstFrame(page);
  return { context, page, errors };
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.rgbPage && window.rgbPage.ready && window.rgbPage.running, null, { timeout: 15000 });
}

// The page's own description of the window's controls (what its HTML controls show).
export async function state(page) {
  return page.evaluate(() => window.rgbPage.state);
}

export async function control(page, name) {
  const s = await state(page);
  const c = s.controls.find((item) => item.name === name);
  if (!c) throw new Error(`no control named ${name}`);
  return c;
}

// Page coordinates (CSS pixels) of a point in the window's client area (device pixels).
export async function clientPoint(page, x, y) {
  return page.evaluate(([cx, cy]) => {
    const p = window.rgbPage;
    const r = document.getElementById('window-canvas').getBoundingClientRect();
    const k = p.zoom / p.dpr;
    return { x: r.left + (p.state.client.x + cx + 0.5) * k, y: r.top + (p.state.client.y + cy + 0.5) * k };
  }, [x, y]);
}

export async function clickClient(page, x, y) {
  const p = await clientPoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

// The client area's pixels as shown on the canvas: { width, height, data } (RGBA).
export async function clientPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const c = window.rgbPage.state.client;
    const ctx = document.getElementById('window-canvas').getContext('2d');
    const d = ctx.getImageData(c.x, c.y, c.w, c.h).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.w, height: c.h, base64: btoa(s) };
  });
  return { width, height, data: Buffer.from(base64, 'base64') };
}

// A golden image (or a data: URL of a PNG) decoded by the browser (an <img> drawn into a
// canvas), as RGBA.
export async function golden(browser, server, name) {
  const page = await browser.newPage();
  try {
    await page.goto(server.url + 'golden/');
    const { width, height, base64 } = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const ctx = canvas.getContext('2d');
      ctx.drawImage(img, 0, 0);
      const d = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return { width: canvas.width, height: canvas.height, base64: btoa(s) };
    }, name.startsWith('data:') ? name : server.url + 'golden/' + name + '.png');
    return { width, height, data: Buffer.from(base64, 'base64') };
  } finally {
    await page.close();
  }
}

// The pixels of `a` and `b` that differ (inside `rect` when given): { count, bounds }.
export function diff(a, b, rect = { x: 0, y: 0, w: a.width, h: a.height }) {
  if (a.width !== b.width || a.height !== b.height) return { count: Infinity, size: [a.width, a.height, b.width, b.height] };
  let count = 0;
  let bounds = null;
  for (let y = rect.y; y < rect.y + rect.h; ++y) {
    for (let x = rect.x; x < rect.x + rect.w; ++x) {
      const i = (y * a.width + x) * 4;
      if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) {
        ++count;
        bounds = bounds
          ? { l: Math.min(bounds.l, x), t: Math.min(bounds.t, y), r: Math.max(bounds.r, x), b: Math.max(bounds.b, y) }
          : { l: x, t: y, r: x, b: y };
      }
    }
  }
  return { count, bounds };
}

export function pixel(img, x, y) {
  const i = (y * img.width + x) * 4;
  return [img.data[i], img.data[i + 1], img.data[i + 2]];
}

