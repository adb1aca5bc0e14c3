// SPDX-License-Identifier: GPL-3.0-or-later
// Colour codes on the page in headless Chromium: Ctrl+C and Ctrl+Insert put the mix on the
// browser's clipboard (read back by pasting into another page's text box) without changing a
// pixel, Ctrl+V and Shift+Insert take a code another page copied, a text that is no code changes
// nothing; the address opens the page on a colour and follows the sliders in place; a fragment
// that is no code is left alone; screen readers hear what happened.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import {
  clientPixels, closeBrowserAndServer, diff, golden, openBrowserAndServer, openPage, pixel, singleFile, state,
  waitForFirstFrame,
} from './support.mjs';

const LABEL4_CENTRE = [78 + 68, 39 + 52];

const values = async (page) => (await state(page)).controls.filter((c) => c.role === 'slider').map((c) => c.value);
const announced = (page) => page.waitForFunction(() => document.getElementById('announce').textContent !== '')
  .then(() => page.evaluate(() => document.getElementById('announce').textContent));

let browser;
let server;
before(async () => ({ browser, server } = await openBrowserAndServer()));
after(() => closeBrowserAndServer(browser, server));

async function onPage(url, body) {
  const opened = await openPage(browser, url);
  try {
    await body(opened);
  } finally {
    await opened.context.close();
  }
}

// Another page of the same browser, as another program on the desktop: it copies a text with
// its own keys, or pastes what the clipboard holds into its text box.
async function otherCopies(context, text) {
  const other = await context.newPage();
  await other.setContent('<textarea id="t"></textarea>');
  await other.fill('#t', text);
  await other.focus('#t');
  await other.keyboard.press('Control+a');
  await other.keyboard.press('Control+c');
  await other.close();
}
async function otherPastes(context) {
  const other = await context.newPage();
  await other.setContent('<textarea id="t"></textarea>');
  await other.focus('#t');
  await other.keyboard.press('Control+v');
  const text = await other.inputValue('#t');
  await other.close();
  return text;
}

describe('copy', () => {
  test('Ctrl+C after End on red puts #FF0000 on the clipboard; the window does not change', () => onPage(server.url, async ({ context, page, errors }) => {
    await page.keyboard.press('End');
    const before = await clientPixels(page);
    await page.keyboard.press('Control+c');
    assert.equal(await announced(page), 'Скопировано: #FF0000');
    assert.equal(diff(await clientPixels(page), before).count, 0);
    assert.equal(await otherPastes(context), '#FF0000');
    assert.deepEqual(errors, []);
  }));

  test('Ctrl+Insert copies from whichever control has the focus', () => onPage(server.url, async ({ context, page }) => {
    await page.keyboard.press('Tab');
    await page.keyboard.press('PageDown'); // green 25
    for (let i = 0; i < 6; ++i) await page.keyboard.press('Tab'); // the reset button
    await page.keyboard.press('Control+Insert');
    assert.equal(await otherPastes(context), '#001900');
    assert.deepEqual(await values(page), [0, 25, 0]);
  }));
});

describe('paste', () => {
  test('Ctrl+V of another page\'s code moves all three sliders; the colour screen shows the mix; readers hear the values', () => onPage(server.url, async ({ context, page }) => {
    await otherCopies(context, '  #00ff80 ');
    await page.bringToFront();
    await page.keyboard.press('Control+v');
    assert.deepEqual(await values(page), [0, 255, 128]);
    assert.deepEqual(pixel(await clientPixels(page), ...LABEL4_CENTRE), [0, 255, 128]);
    assert.equal(await announced(page), 'красный 0 = 0, зелёный 255 = FF, синий 128 = 80');
    await otherCopies(context, 'rgb(10, 20, 30)');
    await page.bringToFront();
    await page.keyboard.press('Shift+Insert');
    assert.deepEqual(await values(page), [10, 20, 30]);
  }));

  test('a text that is no code changes nothing and opens no box', () => onPage(server.url, async ({ context, page, errors }) => {
    await page.keyboard.press('End');
    const before = await clientPixels(page);
    for (const text of ['hello', '#12345', 'rgb(300, 0, 0)']) {
      await otherCopies(context, text);
      await page.bringToFront();
      await page.keyboard.press('Control+v');
      assert.deepEqual(await values(page), [255, 0, 0], text);
      assert.equal(diff(await clientPixels(page), before).count, 0, text);
      assert.equal(await page.evaluate(() => window.rgbPage.boxOpen), false, text);
    }
    assert.deepEqual(errors, []);
  }));
});

describe('the address', () => {
  test('index.html#FF8000 opens on the colour; a short code opens on it too and the address shows it whole', () => onPage(server.url + 'index.html#FF8000', async ({ page }) => {
    assert.deepEqual(await values(page), [255, 128, 0]);
    assert.deepEqual(pixel(await clientPixels(page), ...LABEL4_CENTRE), [255, 128, 0]);
    assert.equal(await page.evaluate(() => location.hash), '#FF8000');
    await page.goto(server.url + 'index.html#f80');
    await waitForFirstFrame(page);
    assert.deepEqual(await values(page), [255, 136, 0]);
    assert.equal(await page.evaluate(() => location.hash), '#FF8800');
  }));

  test('the address follows the sliders in place, with no history entry per step', () => onPage(server.url, async ({ page }) => {
    const length = await page.evaluate(() => history.length);
    await page.keyboard.press('End');
    assert.equal(await page.evaluate(() => location.hash), '#FF0000');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Tab');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => location.hash), '#FE0100');
    assert.equal(await page.evaluate(() => history.length), length);
    // An address another tab is given opens on the same colour.
    const again = await page.context().newPage();
    await again.goto(await page.evaluate(() => location.href));
    await waitForFirstFrame(again);
    assert.deepEqual(await values(again), [254, 1, 0]);
  }));

  test('a fragment that is no code is ignored: the start state, the address left as it was', () => onPage(server.url + 'index.html#hello', async ({ page, errors }) => {
    assert.deepEqual(await values(page), [0, 0, 0]);
    await page.evaluate(() => document.activeElement.blur());
    await page.waitForFunction(() => window.rgbPage.active === false);
    assert.equal(diff(await clientPixels(page), await golden(browser, server, 'start')).count, 0);
    assert.equal(await page.evaluate(() => location.hash), '#hello');
    assert.equal(await page.evaluate(() => window.rgbPage.boxOpen), false);
    assert.deepEqual(errors, []);
  }));

  test('the single file opened from disk with a fragment opens on the colour, follows it and copies', () => onPage(pathToFileURL(singleFile).href + '#0080FF', async ({ context, page }) => {
    assert.deepEqual(await values(page), [0, 128, 255]);
    await page.keyboard.press('End');
    assert.equal(await page.evaluate(() => location.hash), '#FF80FF');
    await page.keyboard.press('Control+c');
    assert.equal(await otherPastes(context), '#FF80FF');
  }));

  test('a code typed into the address while the page is open moves the sliders; another text does not', () => onPage(server.url, async ({ page }) => {
    await page.evaluate(() => { location.hash = '#0000FF'; });
    await page.waitForFunction(() => window.rgbPage.state.controls.filter((c) => c.role === 'slider')[2].value === 255);
    assert.deepEqual(await values(page), [0, 0, 255]);
    await page.evaluate(() => { location.hash = '#nothing'; });
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
    assert.deepEqual(await values(page), [0, 0, 255]);
  }));
});
