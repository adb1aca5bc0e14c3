// SPDX-License-Identifier: GPL-3.0-or-later
// The page on the screens it meets: phones, tablets and desktops at their densities. Each view is
// a browser whose screen has that density (the page laid out in device pixels, as on the real
// screen), and the window must land on whole device pixels, fit the view's width, show the
// golden pixels or their integer enlargement, map touches and the mouse back through its zoom,
// and leave the page free to scroll where no control is touched. Then the site as an installed
// app: its manifest as Chromium reads it and its service worker serving it offline.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  clientPoint, closeBrowserAndServer, control, diff, golden, openBrowserAndServer, openView, state,
} from './support.mjs';

const SWITCHES = ['Автоувеличение красного', 'Автоувеличение зелёного', 'Автоувеличение синего', 'Оттенки серого цвета'];

let decoder; // a browser of density 1 that decodes the screenshots
let server;
before(async () => ({ browser: decoder, server } = await openBrowserAndServer()));
after(() => closeBrowserAndServer(decoder, server));

async function inView(options, body) {
  const opened = await openView(server.url, options);
  try {
    await body(opened);
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.context.close();
  }
}

// Where the window lies and how the browser shows it, in device pixels of the document.
function facts(page, canvas = 'window-canvas') {
  return page.evaluate(async (id) => {
    const p = window.rgbPage;
    const c = document.getElementById(id);
    const box = await new Promise((resolve) => {
      const o = new ResizeObserver((entries) => {
        o.disconnect();
        const s = entries[0].devicePixelContentBoxSize[0];
        resolve([s.inlineSize, s.blockSize]);
      });
      o.observe(c, { box: 'device-pixel-content-box' });
    });
    const r = c.getBoundingClientRect();
    const d = devicePixelRatio;
    return {
      dpr: d, ppi: p.layout.ppi, zoom: p.zoom, canvas: [c.width, c.height], box,
      window: [p.windowSize.width, p.windowSize.height],
      at: [(r.left + scrollX) * d, (r.top + scrollY) * d],
      transform: getComputedStyle(document.getElementById('window')).transform,
      view: [document.documentElement.clientWidth, innerHeight],
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    };
  }, canvas);
}

// The canvas's own pixels (the framebuffer), RGBA.
async function canvasPixels(page, canvas = 'window-canvas') {
  const { width, height, base64 } = await page.evaluate((id) => {
    const c = document.getElementById(id);
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, base64: btoa(s) };
  }, canvas);
  return { width, height, data: Buffer.from(base64, 'base64') };
}

async function fullScreenshot(page) {
  const png = await page.screenshot({ scale: 'device', fullPage: true });
  return golden(decoder, server, 'data:image/png;base64,' + png.toString('base64'));
}

// The screen and the window's canvas at one moment: a repaint between the two (the window
// turning active once the browser gives the page its focus, which a loaded machine delays) would
// compare two states, so the pair is taken again until the canvas held still across the shot.
async function steadyShot(page, id = 'window-canvas') {
  for (let tries = 1; ; ++tries) {
    const before = await canvasPixels(page, id);
    const shot = await fullScreenshot(page);
    const canvas = await canvasPixels(page, id);
    if (before.data.equals(canvas.data) || tries === 5) return { shot, canvas };
  }
}

// `img` with each pixel as z x z pixels.
function enlarged(img, z) {
  const out = { width: img.width * z, height: img.height * z, data: Buffer.alloc(img.width * z * img.height * z * 4) };
  for (let y = 0; y < out.height; ++y) {
    for (let x = 0; x < out.width; ++x) {
      img.data.copy(out.data, (y * out.width + x) * 4, (Math.floor(y / z) * img.width + Math.floor(x / z)) * 4,
        (Math.floor(y / z) * img.width + Math.floor(x / z)) * 4 + 4);
    }
  }
  return out;
}

function crop(img, x0, y0, w, h) {
  const out = { width: w, height: h, data: Buffer.alloc(w * h * 4) };
  for (let y = 0; y < h; ++y) img.data.copy(out.data, y * w * 4, ((y0 + y) * img.width + x0) * 4, ((y0 + y) * img.width + x0 + w) * 4);
  return out;
}

// The colours found on the one-pixel lines just outside the rectangle (where the image has them).
function around(img, x0, y0, w, h) {
  const colours = new Set();
  const add = (x, y) => {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    const i = (y * img.width + x) * 4;
    colours.add(`${img.data[i]},${img.data[i + 1]},${img.data[i + 2]}`);
  };
  for (let x = x0; x < x0 + w; ++x) { add(x, y0 - 1); add(x, y0 + h); }
  for (let y = y0; y < y0 + h; ++y) { add(x0 - 1, y); add(x0 + w, y); }
  return [...colours];
}

const onWholePixel = (v) => Math.abs(v - Math.round(v)) <= 1 / 32; // the layout's own grain is 1/64

describe('exact on the device-pixel grid', () => {
  // Densities of desktops, laptops and phones, each in views of even and odd sizes.
  const GRID = [
    { name: 'density 1, 800 x 600', dpr: 1, width: 800, height: 600 },
    { name: 'density 1, 801 x 601', dpr: 1, width: 801, height: 601 },
    { name: 'density 1, 1280 x 720', dpr: 1, width: 1280, height: 720 },
    { name: 'density 1.25, 1280 x 720', dpr: 1.25, width: 1280, height: 720 },
    { name: 'density 1.25, 801 x 601', dpr: 1.25, width: 801, height: 601 },
    { name: 'density 1.5, 1023 x 767', dpr: 1.5, width: 1023, height: 767 },
    { name: 'density 1.5, 412 x 915', dpr: 1.5, width: 412, height: 915 },
    { name: 'density 2, 412 x 915 (the window at 192 ppi, 401.5 CSS pixels)', dpr: 2, width: 412, height: 915 },
    { name: 'density 2, 801 x 601', dpr: 2, width: 801, height: 601 },
    { name: 'density 2.625, 801 x 601', dpr: 2.625, width: 801, height: 601 },
    { name: 'density 2.625, 360 x 640', dpr: 2.625, width: 360, height: 640 },
    { name: 'density 3, 360 x 640', dpr: 3, width: 360, height: 640 },
    { name: 'density 3, 801 x 601', dpr: 3, width: 801, height: 601 },
  ];
  for (const row of GRID) {
    test(row.name, () => inView(row, async ({ page }) => {
      const f = await facts(page);
      const z = f.zoom;
      assert.deepEqual(f.canvas, f.window, 'the canvas is the whole window, frame included, and nothing more');
      assert.deepEqual(f.box, [f.window[0] * z, f.window[1] * z], 'each canvas pixel is z x z device pixels');
      assert.ok(f.at.every(onWholePixel), `the window lies on whole device pixels: ${f.at}`);
      assert.equal(f.transform, 'none');
      const { shot, canvas } = await steadyShot(page);
      const [x0, y0] = f.at.map(Math.round);
      const [w, h] = f.box;
      const shown = crop(shot, x0, y0, w, h);
      const d = diff(shown, enlarged(canvas, z));
      assert.equal(d.count, 0, `the screen shows the canvas exactly: ${JSON.stringify(d.bounds)}`);
      assert.deepEqual(around(shot, x0, y0, w, h), ['255,255,255'], 'no blended line along the window\'s edges');
    }));
  }
});

describe('the exception box on the grid and at the zoom', () => {
  const BOXES = [
    { name: 'zoom 2 on a phone at density 3', dpr: 3, width: 360, height: 640, zoom: 2 },
    { name: 'zoom 1 at density 1.25, 801 x 601', dpr: 1.25, width: 801, height: 601, zoom: 1 },
  ];
  for (const row of BOXES) {
    test(row.name, () => inView({ ...row, touch: true }, async ({ page }) => {
      await page.evaluate(() => window.rgbPage.call('_rgb_refuse_timers', 1));
      const c = await control(page, SWITCHES[0]);
      const { client } = await state(page);
      const p = await clientPoint(page, c.x - client.x + Math.floor(c.w / 2), c.y - client.y + Math.floor(c.h / 2));
      await page.touchscreen.tap(p.x, p.y);
      await page.waitForSelector('#box-layer:not([hidden])');
      await page.waitForTimeout(50);
      const f = await facts(page, 'box-canvas');
      const z = f.zoom;
      assert.equal(z, row.zoom);
      assert.deepEqual(f.box, [f.canvas[0] * z, f.canvas[1] * z]);
      assert.ok(f.at.every(onWholePixel), `the box lies on whole device pixels: ${f.at}`);
      const { shot, canvas } = await steadyShot(page, 'box-canvas');
      const [x0, y0] = f.at.map(Math.round);
      const d = diff(crop(shot, x0, y0, f.box[0], f.box[1]), enlarged(canvas, z));
      assert.equal(d.count, 0, `the screen shows the box exactly: ${JSON.stringify(d.bounds)}`);
      // Its OK covers the whole box, at the zoom.
      const ok = await page.evaluate(() => { const r = document.getElementById('box-ok').getBoundingClientRect(); return [r.width, r.height]; });
      assert.deepEqual(ok.map((v) => Math.round(v * f.dpr)), f.box);
      await page.keyboard.press('Enter');
      assert.equal(await page.isHidden('#box-layer'), true);
    }));
  }
});

describe('fitted to the view', () => {
  // What each screen gets: the density the form is laid out for and the zoom that shows it.
  const FIT = [
    { name: 'phone 360 x 640 at density 2', dpr: 2, width: 360, height: 640, ppi: 144, zoom: 1 },
    { name: 'phone 360 x 640 at density 2.625', dpr: 2.625, width: 360, height: 640, ppi: 252, zoom: 1 },
    { name: 'phone 360 x 640 at density 3', dpr: 3, width: 360, height: 640, ppi: 96, zoom: 2 },
    { name: 'phone 412 x 915 at density 2', dpr: 2, width: 412, height: 915, ppi: 192, zoom: 1 },
    { name: 'phone 412 x 915 at density 2.625', dpr: 2.625, width: 412, height: 915, ppi: 96, zoom: 2 },
    { name: 'phone 412 x 915 at density 3', dpr: 3, width: 412, height: 915, ppi: 96, zoom: 2 },
    { name: 'tablet 768 x 1024 at density 2', dpr: 2, width: 768, height: 1024, ppi: 96, zoom: 2 },
    { name: 'desktop 1280 x 720 at density 1 (the natural size)', dpr: 1, width: 1280, height: 720, ppi: 96, zoom: 1 },
  ];
  for (const row of FIT) {
    test(`${row.name}: ${row.ppi} ppi at zoom ${row.zoom}, the whole window in the view's width, every switch and a thumb worked by touch`,
      () => inView({ ...row, touch: true }, async ({ page, context }) => {
        const f = await facts(page);
        assert.deepEqual([f.ppi, f.zoom], [row.ppi, row.zoom]);
        assert.ok(f.box[0] <= f.view[0] * f.dpr, `the window (${f.box[0]} device pixels) fits the view (${f.view[0] * f.dpr})`);
        assert.equal(f.scroll[0], f.view[0], 'nothing to scroll sideways');
        // Filling most of the width on a phone: no other choice would be wider and still fit.
        if (row.width < 500) assert.ok(f.box[0] / f.dpr >= 0.74 * row.width, `${f.box[0] / f.dpr} CSS pixels of ${row.width}`);

        for (const name of SWITCHES) {
          const c = await control(page, name);
          const { client } = await state(page);
          const p = await clientPoint(page, c.x - client.x + Math.floor(c.w / 2), c.y - client.y + Math.floor(c.h / 2));
          await page.touchscreen.tap(p.x, p.y);
          assert.equal((await control(page, name)).checked, true, `a tap checks «${name}»`);
        }
        // A finger drags the blue thumb past the slider's right end.
        const blue = await control(page, 'Синий');
        const { client } = await state(page);
        const cdp = await context.newCDPSession(page);
        const from = await clientPoint(page, blue.x - client.x + Math.round(blue.h * 1.5), blue.y - client.y + Math.floor(blue.h / 2));
        const to = await clientPoint(page, blue.x - client.x + blue.w + 20, blue.y - client.y + Math.floor(blue.h / 2));
        const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y }] : [] });
        await touch('touchStart', from);
        for (let i = 1; i <= 10; ++i) await touch('touchMove', { x: from.x + (to.x - from.x) * i / 10, y: from.y });
        await touch('touchEnd');
        assert.ok((await control(page, 'Синий')).value >= 250, 'the thumb followed the finger to the end');
      }));
  }

  test('a swipe on the pictures, the labels or the background scrolls the page; one on a slider moves the slider, not the page', () => inView({ dpr: 3, width: 360, height: 640, touch: true }, async ({ page, context }) => {
    // A page with more below the window, so that there is something to scroll to.
    await page.evaluate(() => {
      const more = document.createElement('div');
      more.style.height = '2000px';
      document.body.append(more);
    });
    const cdp = await context.newCDPSession(page);
    const swipe = async (p) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
      for (let i = 1; i <= 10; ++i) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: p.x, y: p.y - 15 * i }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await settled();
    };
    const scrollY = () => page.evaluate(() => scrollY);
    // Until a fling has run out.
    const settled = async () => {
      for (let last = NaN, same = 0; same < 3; await page.waitForTimeout(50)) {
        const now = await scrollY();
        same = now === last ? same + 1 : 0;
        last = now;
      }
    };
    const { client } = await state(page);
    const red = await control(page, 'Красный');
    const shapes = [
      ['the monitor', 150, 80],
      ['the window\'s background beside the button', 300, 370],
    ];
    for (const [what, x, y] of shapes) {
      const before = await scrollY();
      await swipe(await clientPoint(page, x, y));
      assert.ok(await scrollY() > before, `a swipe on ${what} scrolls the page`);
    }
    const before = await scrollY();
    const onTrack = await clientPoint(page, red.x - client.x + 100, red.y - client.y + Math.floor(red.h / 2));
    await swipe(onTrack);
    assert.equal(await scrollY(), before, 'a swipe that begins on the slider leaves the page where it is');
  }));

  test('a finger a little above or below a small control still works it; the mouse there does not', () => inView({ dpr: 3, width: 360, height: 640, touch: true }, async ({ page, context }) => {
    const { client } = await state(page);
    // Client coordinates of a point `dy` framebuffer pixels above (negative) or below the control.
    const near = async (name, dy) => {
      const c = await control(page, name);
      const y = dy < 0 ? c.y + dy : c.y + c.h - 1 + dy;
      return clientPoint(page, c.x - client.x + Math.floor(c.w / 2), y - client.y);
    };
    const checked = async () => Promise.all(SWITCHES.slice(0, 3).map(async (n) => (await control(page, n)).checked));
    let p = await near('Автоувеличение красного', -5);
    await page.mouse.click(p.x, p.y);
    assert.deepEqual(await checked(), [false, false, false], 'a click beside the switch is beside it');
    await page.touchscreen.tap(p.x, p.y);
    assert.deepEqual(await checked(), [true, false, false], 'a tap 5 pixels above the red switch');
    p = await near('Автоувеличение зелёного', 4);
    await page.touchscreen.tap(p.x, p.y);
    assert.deepEqual(await checked(), [true, true, false], 'a tap 4 pixels below the green switch, above the blue one');

    const red = await control(page, 'Красный');
    const y = red.y + red.h - 1 + 4 - client.y;
    const from = await clientPoint(page, red.x - client.x + Math.round(red.h * 1.5), y);
    const to = await clientPoint(page, red.x - client.x + red.w + 20, y);
    const cdp = await context.newCDPSession(page);
    const touch = (type, q) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: q ? [{ x: q.x, y: q.y }] : [] });
    await touch('touchStart', from);
    for (let i = 1; i <= 10; ++i) await touch('touchMove', { x: from.x + (to.x - from.x) * i / 10, y: from.y });
    await touch('touchEnd');
    assert.ok((await control(page, 'Красный')).value >= 250, 'a finger 4 pixels below the red thumb drags it');
    assert.equal((await control(page, 'Зелёный')).value, 0);
  }));

  test('a rotation keeps the layout and the state; only the zoom follows the view', () => inView({ dpr: 3, width: 412, height: 915 }, async ({ page, cdp }) => {
    await page.keyboard.press('End');
    const before = await facts(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 915, height: 412, deviceScaleFactor: 0, mobile: false });
    await page.waitForFunction(() => innerWidth === 915);
    await page.waitForTimeout(100);
    const turned = await facts(page);
    assert.deepEqual([turned.ppi, turned.canvas], [before.ppi, before.canvas], 'the layout stays');
    assert.equal(turned.zoom, 2);
    assert.deepEqual(turned.box, [turned.window[0] * turned.zoom, turned.window[1] * turned.zoom]);
    assert.ok(turned.at.every(onWholePixel), `still on whole device pixels: ${turned.at}`);
    assert.equal((await control(page, 'Красный')).value, 255, 'the state stays');
  }));
});

describe('input through the zoom', () => {
  // The mouse at each device pixel of the red slider's edges: the pointing hand appears exactly
  // on the slider's first and last framebuffer pixels, whose device pixels all map to them.
  const ZOOMED = [
    { name: 'zoom 2 at density 2', dpr: 2, width: 800, height: 600, zoom: 2 },
    { name: 'zoom 3 at density 3', dpr: 3, width: 801, height: 601, zoom: 3 },
    { name: 'zoom 2 at density 2.625 (126 ppi)', dpr: 2.625, width: 801, height: 601, zoom: 2 },
    { name: 'zoom 1 at density 1.25', dpr: 1.25, width: 801, height: 601, zoom: 1 },
  ];
  for (const row of ZOOMED) {
    test(row.name, () => inView(row, async ({ page }) => {
      const f = await facts(page);
      assert.equal(f.zoom, row.zoom);
      const red = await control(page, 'Красный');
      const y = Math.round(f.at[1]) + (red.y + Math.floor(red.h / 2)) * f.zoom;
      const left = Math.round(f.at[0]) + red.x * f.zoom;
      const cursorAt = async (deviceX) => {
        await page.mouse.move((deviceX + 0.5) / f.dpr, (y + 0.5) / f.dpr);
        return page.evaluate(() => getComputedStyle(document.getElementById('window-canvas')).cursor);
      };
      const right = left + red.w * f.zoom; // the first device pixel past the slider
      assert.equal(await cursorAt(left - 1), 'default', 'the device pixel left of the slider');
      for (let k = 0; k < f.zoom; ++k) {
        assert.equal(await cursorAt(left + k), 'pointer', `device pixel ${k} of the slider's first`);
        assert.equal(await cursorAt(right - 1 - k), 'pointer', `device pixel ${k} from the right of the slider's last`);
      }
      assert.equal(await cursorAt(right), 'default', 'the device pixel right of the slider');
    }));
  }
});

describe('the pixels at each zoom', () => {
  // The window at 96 ppi: the client area on the screen is the golden image, each pixel z x z.
  const ZOOMS = [
    { name: 'zoom 1 (density 1)', dpr: 1, width: 800, height: 600, zoom: 1 },
    { name: 'zoom 2 (density 2)', dpr: 2, width: 800, height: 600, zoom: 2 },
    { name: 'zoom 3 (density 3)', dpr: 3, width: 800, height: 600, zoom: 3 },
  ];
  for (const row of ZOOMS) {
    test(row.name, () => inView(row, async ({ page }) => {
      await page.evaluate(() => document.activeElement.blur());
      await page.waitForFunction(() => window.rgbPage.active === false);
      const f = await facts(page);
      assert.deepEqual([f.ppi, f.zoom], [96, row.zoom]);
      const { client } = await state(page);
      const shot = await fullScreenshot(page);
      const z = f.zoom;
      const shown = crop(shot, Math.round(f.at[0]) + client.x * z, Math.round(f.at[1]) + client.y * z, client.w * z, client.h * z);
      assert.equal(diff(shown, enlarged(await golden(decoder, server, 'start'), z)).count, 0);
    }));
  }
});

describe('installable and offline', () => {
  test('Chromium reads the manifest without errors: names, standalone, the caption\'s colours, the icons at 192 and 512', () => inView({}, async ({ page, cdp }) => {
    const { url, errors, data } = await cdp.send('Page.getAppManifest');
    assert.ok(url.endsWith('/manifest.webmanifest'), url);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Цветовая модель RGB');
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, manifest.short_name);
    assert.equal(manifest.display, 'standalone');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    const sizes = [];
    const decode = async (address) => {
      const bytes = Buffer.from(await (await fetch(address)).arrayBuffer());
      return golden(decoder, server, 'data:image/png;base64,' + bytes.toString('base64'));
    };
    const program = await decode(new URL('icon.png', url));
    for (const icon of manifest.icons) {
      const img = await decode(new URL(icon.src, url));
      assert.equal(`${img.width}x${img.height}`, icon.sizes, icon.src);
      sizes.push(icon.sizes);
      // The program's icon, each pixel a square of pixels, centred.
      const k = Math.floor(img.width / Math.max(program.width, program.height));
      const [w, h] = [program.width * k, program.height * k];
      const [x0, y0] = [Math.floor((img.width - w) / 2), Math.floor((img.height - h) / 2)];
      assert.equal(diff(crop(img, x0, y0, w, h), enlarged(program, k)).count, 0, `${icon.src} is the icon enlarged ${k} times`);
      assert.equal(img.data[3], 0, 'transparent around it');
    }
    assert.deepEqual(sizes.sort(), ['192x192', '512x512']);
  }));

  test('after one visit the page opens with the network off, through the service worker', () => inView({}, async ({ page, context }) => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker takes the page over once it has cached the site.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await context.setOffline(true);
    const failed = [];
    page.on('requestfailed', (r) => failed.push(r.url()));
    await page.reload();
    await page.waitForFunction(() => window.rgbPage && window.rgbPage.ready && window.rgbPage.running, null, { timeout: 15000 });
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
    assert.deepEqual(failed, []);
    await page.evaluate(() => document.activeElement.blur());
    await page.waitForFunction(() => window.rgbPage.active === false);
    const { client } = await state(page);
    const f = await facts(page);
    const shot = await fullScreenshot(page);
    const shown = crop(shot, Math.round(f.at[0]) + client.x, Math.round(f.at[1]) + client.y, client.w, client.h);
    assert.equal(diff(shown, await golden(decoder, server, 'start')).count, 0);
  }));
});
