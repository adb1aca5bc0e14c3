// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium: its pixels against the renderer's golden images, mouse,
// keyboard, touch and the browser's clock driving the window, the boxes, closing and starting
// again, the accessible tree as a screen reader gets it, and the single file opened from disk.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  clickClient, clientPixels, clientPoint, closeBrowserAndServer, control, diff, golden, newContext,
  openBrowserAndServer, openPage, openView, pixel, singleFile, siteDir, state, waitForFirstFrame,
} from './support.mjs';

// Client-area rectangles of the form description (96 ppi).
const LABEL4 = { x: 78, y: 39, w: 137, h: 105 };
const SHAPE1 = { x: 345, y: 13, w: 33, h: 33 };
const RED_ROW_TEXTS = { x: 247, y: 221, w: 128, h: 20 }; // Label1 to the "16" after Label5
const SCROLLBAR1 = { x: 7, y: 228, w: 228, h: 13 };
const CHECKBOX1 = { x: 376, y: 224, w: 129, h: 17 };
const CHECKBOX2 = { x: 376, y: 256, w: 129, h: 17 };
const BUTTON1 = { x: 8, y: 352, w: 225, h: 25 };

const TAB_ORDER = [
  'Красный', 'Зелёный', 'Синий', 'Автоувеличение красного', 'Автоувеличение зелёного',
  'Автоувеличение синего', 'Оттенки серого цвета', 'Автовозвращение',
];

const focusedName = (page) => page.evaluate(() => document.activeElement && document.activeElement.getAttribute('aria-label'));
const values = async (page) => (await state(page)).controls.filter((c) => c.role === 'slider').map((c) => c.value);
const centre = (r) => [r.x + Math.floor(r.w / 2), r.y + Math.floor(r.h / 2)];
// The page's focus leaves the window, which turns inactive and drops its focus marks.
const deactivate = async (page) => {
  await page.evaluate(() => document.activeElement.blur());
  await page.waitForFunction(() => window.rgbPage.active === false);
};

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndServer()));
after(() => closeBrowserAndServer(browser, server));

// Each test in a fresh browser context, closed whatever the test's outcome.
async function inContext(body) {
  const context = await newContext(browser);
  try {
    await body(context);
  } finally {
    await context.close();
  }
}
async function onPage(options, body) {
  const opened = await openPage(browser, server.url, options);
  try {
    await body(opened);
  } finally {
    await opened.context.close();
  }
}

describe('what the page shows', () => {
  test('the start state is the golden image pixel for pixel; the active window adds only the focus dots on the red thumb', () => onPage({}, async ({ page, errors }) => {
    assert.equal(await page.title(), 'Цветовая модель RGB');
    const expected = await golden(browser, server, 'start');
    const inactive = await golden(browser, server, 'inactive_focus_scroll_bar');
    const active = await clientPixels(page);
    const d = diff(active, expected);
    assert.ok(d.count > 0, 'the focused red slider shows its focus dots');
    assert.ok(d.bounds.l >= SCROLLBAR1.x && d.bounds.r < SCROLLBAR1.x + 40 && d.bounds.t >= SCROLLBAR1.y
      && d.bounds.b < SCROLLBAR1.y + SCROLLBAR1.h, `differences only on the red thumb: ${JSON.stringify(d.bounds)}`);

    await deactivate(page);
    const shown = await clientPixels(page);
    assert.equal(diff(shown, expected).count, 0);
    assert.equal(diff(shown, inactive).count, 0);
    assert.deepEqual(errors, []);
  }));

  test('on a dense screen the layout follows the density rule at the real density, one canvas pixel a device pixel', async () => {
    const { context, page } = await openView(server.url, { dpr: 1.25, width: 800, height: 600 });
    try {
      const s = await state(page);
      assert.deepEqual([s.client.w, s.client.h], [633, 485]);
      await deactivate(page);
      const shown = await clientPixels(page);
      assert.equal(diff(shown, await golden(browser, server, 'n16_start')).count, 0);
      // What reaches the screen is the canvas, pixel for pixel: no stretch, no smoothing.
      const clip = await page.evaluate(() => {
        const p = window.rgbPage;
        const r = document.getElementById('window-canvas').getBoundingClientRect();
        return { x: r.left + p.state.client.x / p.dpr, y: r.top + p.state.client.y / p.dpr, width: p.state.client.w / p.dpr, height: p.state.client.h / p.dpr };
      });
      const screenshot = await page.screenshot({ clip, scale: 'device' });
      const onScreen = await golden(browser, server, 'data:image/png;base64,' + screenshot.toString('base64'));
      assert.equal(diff(onScreen, shown).count, 0);
      // The canvas is the window and nothing more: no columns or rows added to make its CSS size exact.
      const sizes = await page.evaluate(() => {
        const c = document.getElementById('window-canvas');
        return [[c.width, c.height], [window.rgbPage.windowSize.width, window.rgbPage.windowSize.height]];
      });
      assert.deepEqual(sizes[0], sizes[1]);
    } finally {
      await context.close();
    }
  });
});

describe('keyboard', () => {
  test('End on the red slider: colour screen and red dot pure red, the labels read 255 and FF', () => onPage({}, async ({ page }) => {
    assert.equal(await focusedName(page), 'Красный');
    await page.keyboard.press('End');
    const shown = await clientPixels(page);
    assert.deepEqual(pixel(shown, ...centre(LABEL4)), [255, 0, 0]);
    assert.deepEqual(pixel(shown, ...centre(SHAPE1)), [255, 0, 0]);
    // The red row's texts as the renderer draws "255" and "FF" (the golden with red at 255).
    assert.equal(diff(shown, await golden(browser, server, 'mix_255_0_128'), RED_ROW_TEXTS).count, 0);
    const red = await control(page, 'Красный');
    assert.equal(red.value, 255);
    assert.equal(await page.getAttribute('input[aria-label="Красный"]', 'aria-valuetext'), '255 = FF');
  }));

  test('Tab walks the eight controls in the window\'s order, leaves the window after the last and comes back on the first; Shift+Tab the other way', () => onPage({}, async ({ page }) => {
    const seen = [await focusedName(page)];
    for (let i = 1; i < TAB_ORDER.length; ++i) {
      await page.keyboard.press('Tab');
      seen.push(await focusedName(page));
    }
    assert.deepEqual(seen, TAB_ORDER);
    // Past the last control the focus is the page's and the browser's, and the window inactive;
    // the next Tab into the page lands on the first control.
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), null);
    await page.waitForFunction(() => window.rgbPage.active === false);
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Красный');
    await page.waitForFunction(() => window.rgbPage.active === true);
    assert.equal((await state(page)).controls.find((c) => c.focused).name, 'Красный');

    // On a page with more to it, the focus goes on to the rest of the page both ways and comes
    // back where it left.
    await page.evaluate(() => {
      const link = (id) => Object.assign(document.createElement('a'), { href: '#' + id, textContent: id });
      document.body.prepend(link('before'));
      document.body.append(link('after'));
    });
    const at = () => page.evaluate(() => document.activeElement.getAttribute('aria-label') || document.activeElement.textContent);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await at(), 'before');
    await page.keyboard.press('Tab');
    assert.equal(await at(), 'Красный');
    for (let i = 1; i < TAB_ORDER.length; ++i) await page.keyboard.press('Tab');
    assert.equal(await at(), 'Автовозвращение');
    await page.keyboard.press('Tab');
    assert.equal(await at(), 'after');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await at(), 'Автовозвращение');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await at(), 'Оттенки серого цвета');
    // The window's focus is the page's: the focused control is the one the window marks.
    assert.equal((await state(page)).controls.find((c) => c.focused).name, 'Оттенки серого цвета');
  }));

  test('Space toggles the focused switch once a press (the HTML check box does not toggle on its own) and clicks the button', () => onPage({}, async ({ page }) => {
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Автоувеличение красного');
    const checked = async () => [(await control(page, 'Автоувеличение красного')).checked,
      await page.isChecked('input[aria-label="Автоувеличение красного"]')];
    await page.keyboard.press('Space');
    assert.deepEqual(await checked(), [true, true]);
    await page.keyboard.press('Space');
    assert.deepEqual(await checked(), [false, false]);
    await page.keyboard.press('Enter'); // does nothing on a check box
    assert.deepEqual(await checked(), [false, false]);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('End'); // the blue slider
    assert.deepEqual(await values(page), [0, 0, 255]);
    for (let i = 0; i < 5; ++i) await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Автовозвращение');
    await page.keyboard.press('Space');
    assert.deepEqual(await values(page), [0, 0, 0]);
  }));

  test('each kind of key the window knows reaches it as that key; letters and other keys stay the browser\'s', () => onPage({}, async ({ page }) => {
    // The codes the page sends with each key press, in order.
    await page.evaluate(() => {
      const p = window.rgbPage;
      const call = p.call.bind(p);
      p.keysSent = [];
      p.call = (name, ...args) => {
        if (name === '_rgb_key' && args[1] === 1) p.keysSent.push(args[2]);
        return call(name, ...args);
      };
    });
    // Playwright presses only the keys of its US layout; a letter beyond it (a Cyrillic one) goes
    // to the focused element as the browser's own keydown and keyup would.
    const sent = async (key) => {
      await page.evaluate(() => { window.rgbPage.keysSent = []; });
      if (/^[\x20-\x7e]$/.test(key) || key.length > 1) {
        await page.keyboard.press(key);
      } else {
        await page.evaluate((k) => {
          for (const type of ['keydown', 'keyup'])
            document.activeElement.dispatchEvent(new KeyboardEvent(type, { key: k, bubbles: true, cancelable: true }));
        }, key);
      }
      return page.evaluate(() => window.rgbPage.keysSent);
    };
    const codes = {};
    // On the red slider, each key's step.
    for (const [key, red] of [['ArrowRight', 1], ['ArrowDown', 2], ['ArrowUp', 1], ['ArrowLeft', 0], ['PageDown', 25],
      ['PageUp', 0], ['End', 255], ['Home', 0], ['End', 255]]) {
      [codes[key]] = await sent(key);
      assert.deepEqual(await values(page), [red, 0, 0], `after ${key}`);
    }
    // Keys the window does not use change nothing and keep their default action in the browser.
    const defaultKept = await page.evaluate(() => {
      const e = new KeyboardEvent('keydown', { key: 'q', bubbles: true, cancelable: true });
      document.activeElement.dispatchEvent(e);
      return !e.defaultPrevented;
    });
    assert.equal(defaultKept, true, 'a letter keeps its default action');
    // C, V and Insert are keys of their own (the clipboard's, with Ctrl or Shift); alone they
    // do nothing either. The Cyrillic С on the C key is a letter like any other without Ctrl.
    for (const key of ['a', 'ж', 'с', 'F2', '7', 'Insert', 'c', 'v']) [codes[key]] = await sent(key);
    assert.deepEqual(await values(page), [255, 0, 0]);
    assert.equal(await focusedName(page), 'Красный');
    assert.ok(codes.a === codes['ж'] && codes.a === codes['с'], 'every other letter is one kind');
    assert.equal(codes.F2, codes['7'], 'every other key is one kind');
    assert.notEqual(codes.a, codes.F2);

    [codes.Tab] = await sent('Tab');
    assert.equal(await focusedName(page), 'Зелёный');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Автоувеличение красного');
    [codes.Space] = await sent('Space');
    assert.equal((await control(page, 'Автоувеличение красного')).checked, true);
    await page.keyboard.press('Space');
    for (let i = 0; i < 4; ++i) await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Автовозвращение');
    [codes.Enter] = await sent('Enter');
    assert.deepEqual(await values(page), [0, 0, 0]);

    // Escape closes the exception box.
    await page.evaluate(() => window.rgbPage.call('_rgb_refuse_timers', 1));
    await clickClient(page, ...centre(CHECKBOX1));
    await page.waitForSelector('#box-layer:not([hidden])');
    [codes.Escape] = await sent('Escape');
    assert.equal(await page.isHidden('#box-layer'), true);

    // Seventeen keys of their own kinds, seventeen codes: none of the window's keys shares another's.
    const kinds = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End', 'Tab', 'Space',
      'Enter', 'Escape', 'a', 'F2', 'Insert', 'c', 'v'];
    assert.ok(kinds.every((k) => Number.isInteger(codes[k])), JSON.stringify(codes));
    assert.equal(new Set(kinds.map((k) => codes[k])).size, kinds.length, JSON.stringify(codes));

    // With Ctrl, the Cyrillic С and М a Russian layout writes on the C and V keys are C and V.
    const byPlace = await page.evaluate(() => {
      window.rgbPage.keysSent = [];
      for (const [key, code] of [['с', 'KeyC'], ['м', 'KeyV'], ['ж', 'Semicolon']]) {
        document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key, code, ctrlKey: true, bubbles: true, cancelable: true }));
        document.activeElement.dispatchEvent(new KeyboardEvent('keyup', { key, code, ctrlKey: true, bubbles: true, cancelable: true }));
      }
      return window.rgbPage.keysSent;
    });
    assert.deepEqual(byPlace, [codes.c, codes.v, codes.a]);
  }));

  test('the reset button returns all three sliders to 0', () => onPage({}, async ({ page }) => {
    await page.keyboard.press('End');
    await page.keyboard.press('Tab');
    await page.keyboard.press('PageDown');
    assert.deepEqual(await values(page), [255, 25, 0]);
    await clickClient(page, ...centre(BUTTON1));
    assert.deepEqual(await values(page), [0, 0, 0]);
    assert.equal(await focusedName(page), 'Автовозвращение', 'a press gives the button the focus');
    await page.keyboard.press('ArrowDown'); // to the red slider, then End, then Tab on to the button and Enter
    await page.keyboard.press('End');
    for (let i = 1; i < TAB_ORDER.length; ++i) await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Автовозвращение');
    await page.keyboard.press('Enter');
    assert.deepEqual(await values(page), [0, 0, 0]);
    assert.deepEqual(pixel(await clientPixels(page), ...centre(LABEL4)), [0, 0, 0]);
  }));
});

describe('pointer', () => {
  test('a click on the right arrow steps by one, a click in the track right of the thumb by a page', () => onPage({}, async ({ page }) => {
    await clickClient(page, SCROLLBAR1.x + SCROLLBAR1.w - 5, SCROLLBAR1.y + 6);
    assert.deepEqual(await values(page), [1, 0, 0]);
    await clickClient(page, SCROLLBAR1.x + 180, SCROLLBAR1.y + 6);
    assert.deepEqual(await values(page), [26, 0, 0]);
    await clickClient(page, SCROLLBAR1.x + 5, SCROLLBAR1.y + 6);
    assert.deepEqual(await values(page), [25, 0, 0]);
    const cursor = await page.evaluate(() => getComputedStyle(document.getElementById('window-canvas')).cursor);
    assert.equal(cursor, 'pointer', 'the pointing hand over a slider');
  }));

  test('touch: a tap toggles a switch, a finger drags the thumb to the end', () => onPage({ touch: true }, async ({ context, page }) => {
    const tap = await clientPoint(page, ...centre(CHECKBOX2));
    await page.touchscreen.tap(tap.x, tap.y);
    assert.equal((await control(page, 'Автоувеличение зелёного')).checked, true);
    assert.equal(await focusedName(page), 'Автоувеличение зелёного');

    const cdp = await context.newCDPSession(page);
    const from = await clientPoint(page, SCROLLBAR1.x + 19, SCROLLBAR1.y + 6);
    const to = await clientPoint(page, SCROLLBAR1.x + SCROLLBAR1.w + 40, SCROLLBAR1.y + 6);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y }] : [] });
    await touch('touchStart', from);
    for (let i = 1; i <= 10; ++i) await touch('touchMove', { x: from.x + (to.x - from.x) * i / 10, y: from.y });
    await touch('touchEnd');
    assert.deepEqual(await values(page), [255, 0, 0]);
  }));
});

describe('timers on the browser\'s clock', () => {
  test('a checked switch climbs by 10 once a second; time the page missed brings one tick, not a burst', () => onPage({ clock: true }, async ({ page }) => {
    await page.clock.pauseAt(Date.now() + 60_000);
    await clickClient(page, ...centre(CHECKBOX1));
    assert.equal((await control(page, 'Автоувеличение красного')).checked, true);
    await page.clock.runFor(999);
    assert.deepEqual(await values(page), [0, 0, 0]);
    await page.clock.runFor(1);
    assert.deepEqual(await values(page), [10, 0, 0]);
    await page.clock.runFor(2000);
    assert.deepEqual(await values(page), [30, 0, 0]);
    // A jump of five seconds (the machine slept): one late tick, and the rhythm goes on.
    await page.clock.fastForward(5000);
    assert.deepEqual(await values(page), [40, 0, 0]);
    await page.clock.runFor(1000);
    assert.deepEqual(await values(page), [50, 0, 0]);
    // Unchecked, it stops.
    await clickClient(page, ...centre(CHECKBOX1));
    await page.clock.runFor(3000);
    assert.deepEqual(await values(page), [50, 0, 0]);
  }));

  test('a climbing switch leaves the page\'s focus where the learner put it outside the window, and the window inactive', () => onPage({ clock: true }, async ({ page }) => {
    await page.clock.pauseAt(Date.now() + 60_000);
    await clickClient(page, ...centre(CHECKBOX1));
    await page.evaluate(() => {
      const link = Object.assign(document.createElement('a'), { href: '#elsewhere', textContent: 'elsewhere' });
      document.body.append(link);
      link.focus();
    });
    await page.waitForFunction(() => window.rgbPage.active === false);
    await page.clock.runFor(3000);
    assert.deepEqual(await values(page), [30, 0, 0]);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'elsewhere');
    assert.equal(await page.evaluate(() => window.rgbPage.active), false);
    // The window keeps its own focus on the switch, for when the learner comes back.
    assert.equal((await state(page)).controls.find((c) => c.focused).name, 'Автоувеличение красного');
  }));
});

describe('boxes and the end of the program', () => {
  test('an error in a handler opens the exception box; OK gives the focus back and the window goes on', () => onPage({}, async ({ page }) => {
    await page.evaluate(() => window.rgbPage.call('_rgb_refuse_timers', 1));
    await clickClient(page, ...centre(CHECKBOX1));
    await page.waitForSelector('#box-layer:not([hidden])');
    assert.equal(await page.textContent('#box-caption'), 'rgbmodel', 'the application title: the program file\'s name');
    assert.equal(await page.textContent('#box-text'), 'Not enough timers available.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'box-ok');
    // Modal: the window takes no input while the box is open.
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await values(page), [0, 0, 0]);
    await page.keyboard.press('Enter');
    assert.equal(await page.isHidden('#box-layer'), true);
    assert.equal(await focusedName(page), 'Автоувеличение красного');
    assert.equal((await control(page, 'Автоувеличение красного')).checked, true);
  }));

  test('an error while starting shows the start-up error box; closing it ends the program', () => onPage({}, async ({ page }) => {
    await page.evaluate(() => window.rgbPage.start({ formText: 'object Form1: TNoSuchForm\nend\n' }));
    await page.waitForSelector('#box-layer:not([hidden])');
    assert.equal(await page.textContent('#box-caption'), 'Application Error');
    assert.match(await page.textContent('#box-text'), /^Exception EReadError in module rgbmodel\.wasm\.\n/);
    assert.equal(await page.isHidden('#window'), true);
    await page.keyboard.press('Enter');
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await page.evaluate(() => window.rgbPage.exitCode), 1);
  }));

  test('an error escaping the module ends the program on the page with a message, timers stopped', () => onPage({}, async ({ page, errors }) => {
    await clickClient(page, ...centre(CHECKBOX1));
    await page.evaluate(() => window.rgbPage.call('_no_such_entry'));
    await page.waitForSelector('#ended:not([hidden])');
    assert.match(await page.textContent('#ended-text'), /^Программа остановлена из-за внутренней ошибки: /);
    assert.equal(await page.evaluate(() => window.rgbPage.timers.size), 0);
    assert.equal(errors.length, 1, 'the error is also in the console');
  }));

  test('a module that cannot be compiled (a damaged download) ends in a message on the page, not in a hang', () => inContext(async (context) => {
    const damaged = readFileSync(join(siteDir, 'rgbmodel.wasm')).subarray(0, 1000);
    await context.route('**/rgbmodel.wasm', (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: damaged }));
    const page = await context.newPage();
    const uncaught = [];
    page.on('pageerror', (e) => uncaught.push(e.message));
    await page.goto(server.url);
    await page.waitForSelector('#ended:not([hidden])', { timeout: 15000 });
    assert.match(await page.textContent('#ended-text'), /^Программу не удалось загрузить: /);
    assert.equal(await page.isHidden('#window'), true);
    assert.deepEqual(uncaught, []);
  }));

  test('the close box ends the program; starting it again shows the start state', () => onPage({ clock: true }, async ({ page }) => {
    await clickClient(page, ...centre(CHECKBOX1));
    const box = await page.evaluate(() => {
      const p = window.rgbPage;
      const r = document.getElementById('window-canvas').getBoundingClientRect();
      // The close box (16 x 14) ends two pixels before the frame (3) at the right of the
      // caption bar (18 high, below the frame's top).
      const width = p.windowSize.width;
      return { x: r.left + (width - 3 - 2 - 8 + 0.5) / p.dpr, y: r.top + (3 + 2 + 7 + 0.5) / p.dpr };
    });
    await page.mouse.click(box.x, box.y);
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await page.evaluate(() => window.rgbPage.exitCode), 0);
    assert.equal(await page.evaluate(() => window.rgbPage.timers.size), 0, 'no timer outlives the window');
    await page.click('#restart');
    await waitForFirstFrame(page);
    assert.deepEqual(await values(page), [0, 0, 0]);
    assert.equal((await control(page, 'Автоувеличение красного')).checked, false);
    assert.equal(await focusedName(page), 'Красный');
  }));
});

describe('screen reader', () => {
  test('the accessible tree: names, roles and value texts, kept in step with the window', () => onPage({}, async ({ context, page }) => {
    await page.keyboard.press('End');
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const visible = nodes.filter((n) => !n.ignored);
    const prop = (n, name) => (n.properties || []).find((p) => p.name === name)?.value.value;
    // The tree's own value text of a slider is its number; what a screen reader speaks is
    // the node's aria-valuetext, read here from the node the tree points at.
    const valueText = async (n) => {
      const { node } = await cdp.send('DOM.describeNode', { backendNodeId: n.backendDOMNodeId });
      const a = node.attributes || [];
      const i = a.indexOf('aria-valuetext');
      return i >= 0 ? a[i + 1] : null;
    };
    const described = [];
    for (const n of visible.filter((v) => ['slider', 'checkbox', 'button', 'image'].includes(v.role?.value))) {
      const extra = n.role.value === 'slider' ? [n.value?.value, await valueText(n)]
        : n.role.value === 'checkbox' ? [prop(n, 'checked')] : [];
      described.push([n.role.value, n.name?.value, ...extra]);
    }
    assert.deepEqual(described, [
      ['image', 'Смешанный цвет: красный 255, зелёный 0, синий 0'],
      ['slider', 'Красный', 255, '255 = FF'],
      ['slider', 'Зелёный', 0, '0 = 0'],
      ['slider', 'Синий', 0, '0 = 0'],
      ['checkbox', 'Автоувеличение красного', 'false'],
      ['checkbox', 'Автоувеличение зелёного', 'false'],
      ['checkbox', 'Автоувеличение синего', 'false'],
      ['checkbox', 'Оттенки серого цвета', 'false'],
      ['button', 'Автовозвращение'],
    ]);
    const focused = visible.find((n) => prop(n, 'focused') && n.role?.value !== 'RootWebArea');
    assert.equal(focused?.name?.value, 'Красный');
  }));

  test('a screen reader\'s own actions reach the window: a value set on a slider, a click on a switch', () => onPage({}, async ({ page }) => {
    await page.fill('input[aria-label="Синий"]', '200');
    assert.deepEqual(await values(page), [0, 0, 200]);
    await page.evaluate(() => document.querySelector('input[aria-label="Автоувеличение синего"]').click());
    assert.equal((await control(page, 'Автоувеличение синего')).checked, true);
    assert.equal(await page.isChecked('input[aria-label="Автоувеличение синего"]'), true);
  }));
});

describe('the single file', () => {
  test('opened from disk it shows the same window without any network', () => inContext(async (context) => {
    const requests = [];
    context.on('request', (r) => requests.push(r.url()));
    const page = await context.newPage();
    await page.goto(pathToFileURL(singleFile).href);
    await waitForFirstFrame(page);
    await deactivate(page);
    assert.equal(diff(await clientPixels(page), await golden(browser, server, 'start')).count, 0);
    assert.deepEqual(requests.filter((u) => !u.startsWith('file:') && !u.startsWith('data:')), []);
  }));
});

