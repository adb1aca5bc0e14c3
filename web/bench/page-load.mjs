// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up measurements share: a fresh context for each load, the wait for the page's
// first frame and the median of the loads.
import { newContext } from '../browser/support.mjs';

// The program page's first frame (performance.now() when it was shown; null until then).
export const APP_FIRST_FRAME = '(window.rgbPage && window.rgbPage.firstFrame)';

// A page in a fresh context, with a DevTools session on it.
export async function freshPage(browser) {
  const context = await newContext(browser);
  const page = await context.newPage();
  const devtools = await context.newCDPSession(page);
  return { context, page, devtools };
}

// Waits until `expression` is truthy on the page and returns its value, or fails after 20 s.
// It polls through a one-line expression of the DevTools protocol: playwright's waitForFunction
// would first evaluate its own large script on the page's thread, and when that lands between
// the window's start and its first frame it holds the frame back by its 10 to 15 ms.
export async function waitForValue(devtools, expression, label) {
  const poller = `new Promise((done, fail) => {
    const until = performance.now() + 20000;
    const poll = () => { const v = ${expression}; if (v) done(v); else if (performance.now() > until) fail(new Error('no first frame')); else setTimeout(poll, 5); };
    poll();
  })`;
  const answer = await devtools.send('Runtime.evaluate', { expression: poller, awaitPromise: true, returnByValue: true });
  if (answer.exceptionDetails) throw new Error(`${label}: ${answer.exceptionDetails.exception?.description || answer.exceptionDetails.text}`);
  return answer.result.value;
}

export const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
