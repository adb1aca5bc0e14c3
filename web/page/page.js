// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's side of the web edition. The program (rgbmodel.wasm, started by createRgbModel)
// owns every pixel and every rule of the window; this file gives it the page: it shows the
// rectangles the program presents on the canvases, forwards pointer and key input and the
// page's focus, runs the program's timers on the browser's clock, and keeps real HTML controls
// (range inputs, check boxes, a button, an image) in step with the window's controls, so that
// keyboard focus and the screen-reader tree are the browser's own.
(function () {
  'use strict';

  // The window's keys (comp::TKey) by their enumerators' names: the build writes the enum's
  // values in from its header (web/app/PageKeys.cmake), and refuses a KEY.<name> here that the
  // enum does not have.
  const KEY = /*@TKey@*/{};
  // The browser's names of the keys the window knows.
  const KEY_OF_NAME = {
    ArrowLeft: KEY.Left, ArrowRight: KEY.Right, ArrowUp: KEY.Up, ArrowDown: KEY.Down,
    PageUp: KEY.PageUp, PageDown: KEY.PageDown, Home: KEY.Home, End: KEY.End, Tab: KEY.Tab,
    ' ': KEY.Space, Spacebar: KEY.Space, Enter: KEY.Enter, Escape: KEY.Escape, Insert: KEY.Insert,
    c: KEY.C, C: KEY.C, v: KEY.V, V: KEY.V,
  };
  // The clipboard's letters where the layout writes another script's letter on their keys
  // (С and М on a Russian keyboard): Ctrl+C and Ctrl+V by the key's place.
  const KEY_OF_PLACE = { KeyC: KEY.C, KeyV: KEY.V };
  const WINDOW = 0, BOX = 1;
  // A fingertip's width in CSS pixels (about 7 mm), which a control's touch zone reaches for.
  const FINGER_CSS_PX = 28;

  const $ = (id) => document.getElementById(id);
  // The module lies beside this script (an inline script has no address of its own: the page's).
  const scriptUrl = (document.currentScript && document.currentScript.src) || location.href;
  const wasmUrl = () => new URL('rgbmodel.wasm', scriptUrl);

  function keyCode(e) {
    if (Object.prototype.hasOwnProperty.call(KEY_OF_NAME, e.key)) return KEY_OF_NAME[e.key];
    if (e.key && e.key.length === 1 && /\p{L}/u.test(e.key)) {
      if (e.ctrlKey && !/[A-Za-z]/.test(e.key) && Object.prototype.hasOwnProperty.call(KEY_OF_PLACE, e.code)) return KEY_OF_PLACE[e.code];
      return KEY.Letter;
    }
    return KEY.Other;
  }
  const shiftState = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);

  function base64Bytes(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The compiled module is kept: starting the program again makes a fresh instance of it.
  let compiled = null;
  // Without the streaming compile, or after it failed (a server sending the wrong type).
  const fetchAndCompile = () => fetch(wasmUrl()).then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
  function compileModule() {
    if (compiled) return compiled;
    if (typeof window.RGB_WASM_BASE64 === 'string') {
      compiled = WebAssembly.compile(base64Bytes(window.RGB_WASM_BASE64));
    } else if (window.RGB_WASM_COMPILE) {
      // Begun in the page's head.
      compiled = window.RGB_WASM_COMPILE.catch(fetchAndCompile);
      window.RGB_WASM_COMPILE = null;
    } else {
      compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(wasmUrl())).catch(fetchAndCompile) : fetchAndCompile();
    }
    compiled.catch(() => { compiled = null; });
    return compiled;
  }

  // The view's size in CSS pixels (without a classic scroll bar).
  const viewSize = () => ({ w: document.documentElement.clientWidth || window.innerWidth, h: window.innerHeight });

  // Of the window's sizes (`layouts`: { ppi, width, height } in its pixels), the one to show and
  // its integer zoom: the largest whole window that fits the view's width, one that fits the
  // height too where there is one; where none fits, the smallest (the page scrolls). A zoom of z
  // shows each framebuffer pixel as z x z device pixels, which then have a z-th of the screen's
  // density: the layout may follow at most that density (so a desktop at density 1 keeps the
  // window at its natural size). Of equal sizes the higher density wins (the face's larger
  // strikes), then the smaller zoom.
  function bestFit(layouts, dpr, view) {
    const screenPpi = Math.round(96 * dpr);
    const roomW = Math.floor(view.w * dpr + 1e-6), roomH = Math.floor(view.h * dpr + 1e-6);
    let best = null;
    let bestRank = null;
    for (const layout of layouts) {
      for (let zoom = 1; zoom === 1 || layout.ppi * zoom <= screenPpi; ++zoom) {
        const w = layout.width * zoom, h = layout.height * zoom;
        const fitsW = w <= roomW;
        const rank = [fitsW ? 1 : 0, fitsW && h <= roomH ? 1 : 0, fitsW ? w : -w, layout.ppi, -zoom];
        const i = bestRank ? rank.findIndex((v, k) => v !== bestRank[k]) : 0;
        if (!bestRank || (i >= 0 && rank[i] > bestRank[i])) {
          best = { layout, zoom };
          bestRank = rank;
        }
      }
    }
    return best;
  }

  // Installable and offline: after the first visit a service worker serves the site's files.
  // The single file carries everything itself and needs none.
  let workerAsked = false;
  function registerServiceWorker() {
    if (workerAsked || typeof window.RGB_WASM_BASE64 === 'string' || !('serviceWorker' in navigator)
      || !/^https?:$/.test(location.protocol)) return;
    workerAsked = true;
    navigator.serviceWorker.register(new URL('sw.js', scriptUrl)).catch(() => {});
  }

  class Surface {
    constructor(page, kind, element, canvas) {
      this.page = page;
      this.kind = kind;
      this.element = element;
      this.canvas = canvas;
      this.context2d = null;    // made when first drawn on (the box's canvas may never be)
      this.pointer = null;      // the pointer that pressed, while it is down
      this.touchZone = null;    // the control's touch zone a touch began in, while it is down
      this.width = 0;           // the framebuffer's size, in its pixels
      this.height = 0;
      this.cssSize = null;      // the CSS size that shows it at the zoom, once checked
      // On the element, so that the touch zones over the canvas (touch-zones below) forward
      // their presses too.
      element.addEventListener('pointerdown', (e) => this.onPointerDown(e));
      element.addEventListener('pointermove', (e) => this.onPointerMove(e));
      element.addEventListener('pointerup', (e) => this.onPointerUp(e));
      element.addEventListener('pointercancel', (e) => this.onPointerLost(e));
      element.addEventListener('lostpointercapture', (e) => this.onPointerLost(e));
      // The canvas keeps the page's focus where it is (on the window's focused control).
      element.addEventListener('mousedown', (e) => { if (e.target === canvas || e.target.classList.contains('zone')) e.preventDefault(); });
      element.addEventListener('contextmenu', (e) => e.preventDefault());
      // The browser tells the size it really shows the canvas at, in device pixels.
      this.observer = typeof ResizeObserver === 'function' ? new ResizeObserver((entries) => this.checkSize(entries[0])) : null;
      this.observer?.observe(canvas, { box: 'device-pixel-content-box' });
    }

    get context() {
      if (!this.context2d) this.context2d = this.canvas.getContext('2d', { alpha: false });
      return this.context2d;
    }

    // Sizes the canvas in framebuffer pixels (0 hides it); its CSS size shows each one as
    // zoom x zoom device pixels.
    resize(width, height) {
      this.element.hidden = width === 0;
      this.width = width;
      this.height = height;
      if (width === 0) return;
      this.canvas.width = width;
      this.canvas.height = height;
      this.fit();
    }

    // The CSS size for the page's zoom and density. Chromium lays the page out in device pixels
    // and puts the box on whole ones, so this size shows the canvas pixel for pixel; should it
    // still come out a device pixel off (a browser rounding another way), checkSize corrects it
    // from the size the browser reports.
    fit() {
      if (this.width === 0) return;
      const { dpr, zoom } = this.page;
      this.cssSize = { w: this.width * zoom / dpr, h: this.height * zoom / dpr, tries: 0 };
      this.canvas.style.width = this.cssSize.w + 'px';
      this.canvas.style.height = this.cssSize.h + 'px';
    }

    checkSize(entry) {
      this.snap();
      const box = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      const size = this.cssSize;
      if (!box || !size || this.width === 0 || size.tries >= 4) return;
      const { dpr, zoom } = this.page;
      const dw = this.width * zoom - box.inlineSize, dh = this.height * zoom - box.blockSize;
      // Only a rounding is corrected: a browser that scales its own layout afterwards (an
      // emulated density) reports sizes of another kind.
      if ((dw === 0 && dh === 0) || Math.abs(dw) > 2 || Math.abs(dh) > 2) return;
      ++size.tries;
      size.w += dw / dpr;
      size.h += dh / dpr;
      this.canvas.style.width = size.w + 'px';
      this.canvas.style.height = size.h + 'px';
    }

    // Puts the surface on whole device pixels. The page centres it, which leaves it half a
    // device pixel off in half the views; Chromium then paints it rounded one way while the
    // pointer would be mapped from the unrounded place. A relative offset moves the box itself
    // (a fractional transform would blend its edges instead). Called after the layout and before
    // the paint (from the resize observers), so no frame shows it off the grid.
    snap() {
      const el = this.element;
      if (el.hidden || this.width === 0) return;
      const dpr = this.page.dpr;
      const r = this.canvas.getBoundingClientRect();
      // The offset from the place the page gives it, so that it stays within half a pixel.
      const offset = (v, now) => { const d = (v - now) * dpr; return (Math.round(d) - d) / dpr; };
      const nowX = parseFloat(el.style.left) || 0, nowY = parseFloat(el.style.top) || 0;
      const x = offset(r.left + window.scrollX, nowX), y = offset(r.top + window.scrollY, nowY);
      if (Math.abs(x - nowX) * dpr < 1 / 128 && Math.abs(y - nowY) * dpr < 1 / 128) return;
      el.style.left = x + 'px';
      el.style.top = y + 'px';
    }

    // `rgba` views the module's memory: the canvas copies it, no copy is made before.
    present(x, y, w, h, rgba) {
      this.context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), w, h), x, y);
    }

    // The framebuffer pixel under the pointer: each is zoom x zoom device pixels.
    at(e) {
      const r = this.canvas.getBoundingClientRect();
      const { dpr, zoom } = this.page;
      // In device pixels from the canvas's edge, which lies on a whole one (snap); the pointer
      // is rounded to the browser's 1/64 of a pixel first, so that a float a hair below a
      // pixel's edge does not fall into the pixel before.
      const to = (client, edge) => Math.floor((Math.round(client * dpr * 64) / 64 - Math.round(edge * dpr)) / zoom);
      return [to(e.clientX, r.left), to(e.clientY, r.top)];
    }

    send(kind, e) {
      const [x, y0] = this.at(e);
      // A touch that began in a control's zone: inside the zone it is on the control's nearest
      // row; past the zone it is where it is (a finger sliding off still leaves the control).
      const zone = this.touchZone;
      const inZone = zone && zone.control && y0 >= zone.y && y0 < zone.y + zone.h;
      const y = inZone ? Math.min(Math.max(y0, zone.control.y), zone.control.y + zone.control.h - 1) : y0;
      const cursor = this.page.call('_rgb_pointer', this.kind, kind, x, y);
      this.element.style.cursor = cursor === 1 ? 'pointer' : 'default';
    }

    onPointerDown(e) {
      if (e.button !== 0 || this.pointer !== null || !this.page.running) return;
      e.preventDefault();
      this.page.activateFromPointer();
      this.pointer = e.pointerId;
      this.touchZone = e.pointerType === 'touch' && e.target.rgbZone ? e.target.rgbZone : null;
      try { this.canvas.setPointerCapture(e.pointerId); } catch (_) { /* the pointer is gone already */ }
      this.send(0, e);
    }

    onPointerMove(e) {
      if (!this.page.running) return;
      if (this.pointer !== null && e.pointerId !== this.pointer) return;
      if (this.pointer === null && e.pointerType !== 'mouse') return;
      this.send(1, e);
    }

    onPointerUp(e) {
      if (e.pointerId !== this.pointer) return;
      this.pointer = null;
      if (this.page.running) this.send(2, e);
      this.touchZone = null;
    }

    onPointerLost(e) {
      if (e.pointerId !== this.pointer) return;
      this.pointer = null;
      this.touchZone = null;
      if (this.page.running) this.page.call('_rgb_pointer', this.kind, 3, 0, 0);
    }
  }

  class Page {
    constructor() {
      this.dpr = Math.max(1, window.devicePixelRatio || 1);
      this.zoom = 1;            // each framebuffer pixel is zoom x zoom device pixels
      this.layout = null;       // the window's size and density, chosen once at the start
      this.module = null;
      this.running = false;
      this.timers = new Map();
      this.controls = [];       // the accessible controls, by their index in the tab order
      this.screen = null;       // the colour screen's image
      this.state = { controls: [] };
      this.active = null;
      this.firstFrame = null;   // when the first complete frame was shown (the benchmark's mark)
      this.ready = false;       // started, and the accessible controls built
      this.window = new Surface(this, WINDOW, $('window'), $('window-canvas'));
      this.box = new Surface(this, BOX, $('box'), $('box-canvas'));
      this.boxOpen = false;
      this.copied = null;       // what the copy keys copied, for the copy event that follows them
      this.code = null;         // the mix's code once it changed: the address shows it

      // The clipboard is the browser's copy and paste events (no permission asked, and they work
      // from disk): the program's copy waits here for the event the browser fires after the keys.
      document.addEventListener('copy', (e) => this.onCopy(e));
      document.addEventListener('paste', (e) => this.onPaste(e));
      window.addEventListener('hashchange', () => this.openCode());

      $('restart').addEventListener('click', () => this.start());
      const ok = $('box-ok');
      ok.addEventListener('keydown', (e) => this.onKey(e, true, BOX));
      ok.addEventListener('keyup', (e) => this.onKey(e, false, BOX));
      ok.addEventListener('click', (e) => {
        e.preventDefault();
        // A screen reader's activation: OK as Enter would press it.
        if (e.detail === 0 && this.running) this.call('_rgb_key', BOX, 1, KEY.Enter, 0);
      });
      window.addEventListener('focus', () => this.updateActive());
      window.addEventListener('blur', () => this.updateActive());
      document.addEventListener('focusin', () => this.updateActive());
      document.addEventListener('focusout', () => setTimeout(() => this.updateActive(), 0));
      // A rotation or the browser's zoom: the layout stays, only the zoom may change.
      window.addEventListener('resize', () => this.refit());
      // The surfaces' places follow the view (and a scroll bar coming or going) without their
      // sizes changing: they are put back on the grid then too.
      if (typeof ResizeObserver === 'function') {
        const observer = new ResizeObserver(() => { this.window.snap(); this.box.snap(); });
        observer.observe($('desk'));
        observer.observe($('box-layer'));
      }
    }

    // Starts the program (again); `options.formText` stands in for the embedded form description.
    async start(options = {}) {
      this.stop();
      $('ended').hidden = true;
      const page = this;
      // The module's script sets its runtime up while the module is still being fetched and
      // compiled; the instance is made the moment the compile is done.
      const compiling = compileModule();
      let failed = null;
      const failure = new Promise((resolve, reject) => { failed = reject; });
      const module = await Promise.race([failure, window.createRgbModel({
        page: this,
        instantiateWasm(imports, done) {
          compiling.then((wasm) => done(new WebAssembly.Instance(wasm, imports), wasm)).catch(failed);
          return {};
        },
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
      })]);
      this.module = module;
      this.running = true;
      let formText = 0;
      if (typeof options.formText === 'string') {
        const size = module.lengthBytesUTF8(options.formText) + 1;
        formText = module._malloc(size);
        module.stringToUTF8(options.formText, formText, size);
      }
      this.ready = false;
      this.deferSync = true;
      this.layout = null;
      this.zoom = 1;
      performance.mark('rgb-start');
      const code = this.call('_rgb_start', Math.round(96 * this.dpr), formText);
      performance.mark('rgb-started');
      if (formText) module._free(formText);
      // The page's address may name a colour to start from (index.html#FF8000).
      this.openCode();
      await new Promise((resolve) => requestAnimationFrame(() => {
        if (page.firstFrame === null) page.firstFrame = performance.now();
        resolve();
      }));
      // The accessible controls once that frame is out: the program describes them only now
      // that the page asks (they would hold the first frame back by several milliseconds).
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (this.module !== module) return code;
      this.state = JSON.parse(module.UTF8ToString(this.call('_rgb_controls')) || '{"controls":[]}');
      this.deferSync = false;
      this.syncControls(true);
      this.updateActive();
      this.ready = true;
      registerServiceWorker();
      return code;
    }

    // Everything of the running program leaves the page: its timers, its surfaces and its
    // accessible controls.
    stop() {
      for (const t of this.timers.values()) clearTimeout(t.handle);
      this.timers.clear();
      this.module = null;
      this.running = false;
      this.ready = false;
      this.window.resize(0, 0);
      this.box.resize(0, 0);
      $('box-layer').hidden = true;
      $('window').inert = false;
      this.boxOpen = false;
      this.active = null;
      $('controls').replaceChildren();
      $('touch-zones').replaceChildren();
      this.controls = [];
      this.screen = null;
      this.copied = null;
      this.code = null;
    }

    // Every call into the program. An error that escapes it (a trap in the module: the program
    // cannot go on) ends the program on the page with a message, never silently.
    call(name, ...args) {
      if (!this.module) return 0;
      try {
        return this.module[name](...args);
      } catch (error) {
        console.error(error);
        this.ended(-1, error);
        return 0;
      }
    }

    // ------------------------------------------------------------- called by the program

    present(surface, x, y, w, h, rgba) {
      (surface === BOX ? this.box : this.window).present(x, y, w, h, rgba);
    }

    surface(surface, width, height, caption, text) {
      if (surface === BOX) {
        this.boxOpen = width > 0;
        $('box-layer').hidden = !this.boxOpen;
        $('box-caption').textContent = caption;
        $('box-text').textContent = text;
        this.box.resize(width, height);
        $('window').inert = this.boxOpen;
        if (this.boxOpen) {
          this.placeBoxOk();
          $('box-ok').focus({ preventScroll: true });
        }
        return;
      }
      this.windowSize = { width, height };
      if (width > 0) {
        document.title = caption;
        $('window').setAttribute('aria-label', caption);
      }
      this.window.resize(width, height);
    }

    // The box's OK lies over the whole box (its keys and a screen reader's activation).
    placeBoxOk() {
      const ok = $('box-ok');
      ok.style.left = '0px';
      ok.style.top = '0px';
      ok.style.width = this.box.width * this.zoom / this.dpr + 'px';
      ok.style.height = this.box.height * this.zoom / this.dpr + 'px';
    }

    timerStart(id, ms) {
      const timer = { ms, due: performance.now() + ms, handle: 0 };
      timer.handle = setTimeout(() => this.tick(id, timer), ms);
      this.timers.set(id, timer);
    }

    timerStop(id) {
      const timer = this.timers.get(id);
      if (timer) clearTimeout(timer.handle);
      this.timers.delete(id);
    }

    // One tick, then the next on the timer's rhythm: a tick that came late (the page was busy or
    // hidden) is not made up for, so ticks never pile up.
    tick(id, timer) {
      if (this.timers.get(id) !== timer) return;
      this.call('_rgb_timer', id);
      if (this.timers.get(id) !== timer) return;
      const now = performance.now();
      let next = timer.due + timer.ms;
      if (next <= now) next += Math.ceil((now - next) / timer.ms) * timer.ms;
      if (next <= now) next += timer.ms;
      timer.due = next;
      timer.handle = setTimeout(() => this.tick(id, timer), next - now);
    }

    ended(code, error) {
      this.stop();
      this.exitCode = code;
      $('ended-text').textContent = code === 0 ? 'Программа завершена.'
        : error ? 'Программа остановлена из-за внутренней ошибки: ' + (error.message || error) + '.'
          : 'Программа завершена из-за ошибки при запуске.';
      $('ended').hidden = false;
      $('restart').focus({ preventScroll: true });
    }

    clipboardOut(text) {
      this.copied = text;
    }

    announce(text) {
      // Emptied first, so that the same words said twice are heard twice.
      const live = $('announce');
      live.textContent = '';
      setTimeout(() => { live.textContent = text; }, 50);
    }

    // The address follows the mix, replaced in place: no history entry per step.
    codeChanged(code) {
      this.code = code;
      try {
        history.replaceState(history.state, '', '#' + code.slice(1));
      } catch (_) { /* a page whose address cannot change (a sandboxed frame) keeps it */ }
    }

    openCode() {
      if (!this.running || !location.hash) return;
      let text;
      try { text = decodeURIComponent(location.hash); } catch (_) { return; }
      if (this.code !== null && text.toUpperCase() === this.code) return;
      this.callText('_rgb_open_code', text);
    }

    onCopy(e) {
      if (!this.running || this.boxOpen || !$('window').contains(document.activeElement)) return;
      // A copy without the keys (the browser's own menu) asks the program now.
      if (this.copied === null) this.call('_rgb_clipboard', 0, 0);
      const text = this.copied;
      this.copied = null;
      if (text === null || !e.clipboardData) return;
      e.clipboardData.setData('text/plain', text);
      e.preventDefault();
    }

    onPaste(e) {
      if (!this.running || this.boxOpen || !$('window').contains(document.activeElement)) return;
      e.preventDefault();
      const data = e.clipboardData;
      const text = data && data.types.includes('text/plain') ? data.getData('text/plain') : null;
      if (text === null) this.call('_rgb_clipboard', 1, 0);
      else this.callText('_rgb_clipboard', 1, text);
    }

    // A call with a text as its last argument, in the module's memory for the call's time.
    callText(name, ...args) {
      if (!this.module) return 0;
      const text = args.pop();
      const size = this.module.lengthBytesUTF8(text) + 1;
      const at = this.module._malloc(size);
      this.module.stringToUTF8(text, at, size);
      try {
        return this.call(name, ...args, at);
      } finally {
        if (this.module) this.module._free(at);
      }
    }

    controlsChanged(json) {
      this.state = JSON.parse(json);
      if (!this.deferSync) this.syncControls();
    }

    syncControls(starting = false) {
      if (!this.running) return;
      for (const item of this.state.controls) {
        if (item.role === 'img') this.syncScreen(item);
        else this.syncControl(item);
      }
      this.syncTouchZones();
      // The page's focus follows the window's at the start and while the window has it: once
      // the learner has left it (Tab out, a click elsewhere), a change inside (a switch's tick,
      // the window losing its own activation) does not pull the focus back.
      const focused = this.state.controls.find((c) => c.focused && c.role !== 'img');
      if (focused && !this.boxOpen && (starting || this.active !== false)) {
        const element = this.controls[focused.index];
        if (element && document.activeElement !== element) {
          this.syncingFocus = true;
          element.focus({ preventScroll: true });
          this.syncingFocus = false;
        }
      }
    }

    // ------------------------------------------------------------- the accessible controls

    place(element, item) {
      const d = this.dpr / this.zoom;
      element.style.left = item.x / d + 'px';
      element.style.top = item.y / d + 'px';
      element.style.width = item.w / d + 'px';
      element.style.height = item.h / d + 'px';
    }

    syncScreen(item) {
      if (!this.screen) {
        this.screen = document.createElement('div');
        this.screen.setAttribute('role', 'img');
        $('controls').prepend(this.screen);
      }
      this.screen.setAttribute('aria-label', item.description ? item.name + ': ' + item.description : item.name);
      this.place(this.screen, item);
    }

    syncControl(item) {
      let element = this.controls[item.index];
      if (!element) {
        element = this.makeControl(item);
        this.controls[item.index] = element;
        $('controls').append(element);
      }
      element.setAttribute('aria-label', item.name);
      if (item.role === 'slider') {
        element.min = String(item.min);
        element.max = String(item.max);
        element.value = String(item.value);
        element.setAttribute('aria-valuetext', item.text);
      } else if (item.role === 'checkbox') {
        element.checked = item.checked;
      } else if (item.role === 'button') {
        element.textContent = item.name;
      }
      element.disabled = !item.enabled;
      this.place(element, item);
    }

    makeControl(item) {
      let element;
      if (item.role === 'slider') {
        element = document.createElement('input');
        element.type = 'range';
        element.step = '1';
        // A screen reader's own change of the value: the slider moves there as a drag would.
        element.addEventListener('input', () => {
          this.call('_rgb_control_action', item.index, 2, Number(element.value));
        });
      } else if (item.role === 'checkbox') {
        element = document.createElement('input');
        element.type = 'checkbox';
      } else {
        element = document.createElement('button');
        element.type = 'button';
      }
      if (item.role !== 'slider') {
        // Keys reach the window through keydown and keyup (their default actions are held
        // back), so a click that comes here is a screen reader's activation. The check box's own
        // toggle is left alone: the window's state, synchronised during the call, decides.
        element.addEventListener('click', () => this.call('_rgb_control_action', item.index, 1, 0));
      }
      element.addEventListener('keydown', (e) => this.onKey(e, true, WINDOW));
      element.addEventListener('keyup', (e) => this.onKey(e, false, WINDOW));
      element.addEventListener('focus', () => {
        if (this.syncingFocus) return;
        const state = this.state.controls.find((c) => c.index === item.index);
        if (!state || !state.focused) this.call('_rgb_control_action', item.index, 0, 0);
      });
      return element;
    }

    onKey(e, down, surface) {
      if (!this.running || e.metaKey) return;
      const key = keyCode(e);
      // Ctrl+Tab and Alt+Tab belong to the browser; so do the keys the window does not use.
      if (key === KEY.Tab && (e.ctrlKey || e.altKey)) return;
      // Tab from the window's last control, Shift+Tab from its first: the focus leaves the
      // window for the rest of the page and the browser, which go round back to the first.
      if (key === KEY.Tab && surface === WINDOW && down && this.atEndOfTabOrder(e.shiftKey)) return;
      // The clipboard's keys keep their default: the browser's copy or paste event follows.
      const clipboardKey = key === KEY.C || key === KEY.V || key === KEY.Insert;
      if (down) this.copied = null;
      if (key !== KEY.Other && key !== KEY.Letter && !clipboardKey) e.preventDefault();
      this.call('_rgb_key', surface, down ? 1 : 0, key, shiftState(e));
    }

    // ------------------------------------------------------------- the page's focus

    atEndOfTabOrder(backward) {
      const stops = this.state.controls.filter((c) => c.role !== 'img' && c.focusable && c.enabled);
      const focused = stops.find((c) => c.focused);
      return !!focused && focused === (backward ? stops[0] : stops[stops.length - 1]);
    }

    // The window is active while the page has the focus on one of its controls (or its box).
    updateActive() {
      if (!this.running) return;
      const a = document.activeElement;
      const active = document.hasFocus() && !!a && ($('window').contains(a) || $('box').contains(a));
      if (active === this.active) return;
      this.active = active;
      this.call('_rgb_page_active', active ? 1 : 0);
    }

    // A press on an inactive window activates it, with the focus where it was.
    activateFromPointer() {
      if (this.active) return;
      const target = this.boxOpen ? $('box-ok') : this.controls[(this.state.controls.find((c) => c.focused && c.role !== 'img') || {}).index];
      if (target) target.focus({ preventScroll: true });
      else window.focus();
      this.updateActive();
    }

    // ------------------------------------------------------------- the fit to the view

    // Called by the program once it has read its form, with the sizes its window can take
    // ([[ppi, width, height], ...]); answers the density it is to be laid out for.
    chooseLayout(json) {
      const layouts = JSON.parse(json).map(([ppi, width, height]) => ({ ppi, width, height }));
      const best = bestFit(layouts, this.dpr, viewSize());
      this.layout = best.layout;
      this.zoom = best.zoom;
      return best.layout.ppi;
    }

    // The view changed (a rotation, the browser's zoom): the layout stays, the zoom follows.
    refit() {
      this.dpr = Math.max(1, window.devicePixelRatio || 1);
      if (!this.running || !this.layout) return;
      const zoom = bestFit([this.layout], this.dpr, viewSize()).zoom;
      this.zoom = zoom;
      this.window.fit();
      this.box.fit();
      if (!this.deferSync) this.syncControls();
      if (this.boxOpen) this.placeBoxOk();
    }

    // Touches that begin on a control work it; the rest of the window lets the page scroll
    // (its canvas allows panning). A zone that allows none lies over each control and over the
    // caption bar with its close box. A finger is wider than the classic controls: a control's
    // zone reaches above and below it, towards a finger's width but at most half way to the
    // next control, and a touch in it counts as on the control's nearest row (Surface.send).
    syncTouchZones() {
      const zones = $('touch-zones');
      const all = this.state.controls;
      const client = this.state.client || { x: 0, y: 0, w: this.window.width, h: this.window.height };
      const reach = Math.ceil(FINGER_CSS_PX * this.dpr / this.zoom); // in framebuffer pixels
      const rects = all.filter((c) => c.role !== 'img').map((c) => {
        const grow = Math.max(0, Math.floor((reach - c.h) / 2));
        let top = Math.max(client.y, c.y - grow), bottom = Math.min(client.y + client.h, c.y + c.h + grow);
        for (const o of all) {
          if (o === c || o.x >= c.x + c.w || o.x + o.w <= c.x) continue;
          if (o.y >= c.y + c.h) bottom = Math.min(bottom, c.y + c.h + Math.floor((o.y - c.y - c.h) / 2));
          else if (o.y + o.h <= c.y) top = Math.max(top, c.y - Math.floor((c.y - o.y - o.h) / 2));
        }
        return { x: c.x, y: top, w: c.w, h: bottom - top, control: { y: c.y, h: c.h } };
      });
      if (this.state.client) rects.push({ x: 0, y: 0, w: this.window.width, h: this.state.client.y, control: null });
      while (zones.children.length < rects.length) {
        const zone = document.createElement('div');
        zone.className = 'zone';
        zones.append(zone);
      }
      while (zones.children.length > rects.length) zones.lastChild.remove();
      rects.forEach((r, i) => {
        const zone = zones.children[i];
        zone.rgbZone = r;
        this.place(zone, r);
      });
    }
  }

  const page = new Page();
  window.rgbPage = page;
  page.start().catch((error) => {
    $('ended-text').textContent = 'Программу не удалось загрузить: ' + error.message;
    $('ended').hidden = false;
  });
})();
