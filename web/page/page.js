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

  class Surface {
    constructor(page, kind, element, canvas) {
      this.page = page;
      this.kind = kind;
      this.element = element;
      this.canvas = canvas;
      this.context2d = null;    // made when first drawn on (the box's canvas may never be)
      this.pointer = null;      // the pointer that pressed, while it is down
      canvas.addEventListener('pointerdown', (e) => this.onPointerDown(e));
      canvas.addEventListener('pointermove', (e) => this.onPointerMove(e));
      canvas.addEventListener('pointerup', (e) => this.onPointerUp(e));
      canvas.addEventListener('pointercancel', (e) => this.onPointerLost(e));
      canvas.addEventListener('lostpointercapture', (e) => this.onPointerLost(e));
      // The canvas keeps the page's focus where it is (on the window's focused control).
      canvas.addEventListener('mousedown', (e) => e.preventDefault());
      canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    }

    get context() {
      if (!this.context2d) this.context2d = this.canvas.getContext('2d', { alpha: false });
      return this.context2d;
    }

    // Sizes the canvas in device pixels (0 hides it); its CSS size shows each one as one. The
    // browser lays boxes out in 1/64 of a CSS pixel: the canvas grows by a few columns and
    // rows of the page's colour until its CSS size is exact there, else it would be scaled by
    // a hair and show one column twice. The program presents every pixel of its own size
    // before the next frame, so only those added columns and rows are filled here.
    resize(width, height) {
      this.element.hidden = width === 0;
      if (width === 0) return;
      const dpr = this.page.dpr;
      const exact = (n) => {
        for (let m = n; m < n + 256; ++m) if (Math.abs(m / dpr * 64 - Math.round(m / dpr * 64)) < 1e-6) return m;
        return n;
      };
      this.canvas.width = exact(width);
      this.canvas.height = exact(height);
      if (this.canvas.width > width || this.canvas.height > height) {
        const c = this.context;
        c.fillStyle = getComputedStyle(document.body).backgroundColor || '#fff';
        c.fillRect(width, 0, this.canvas.width - width, this.canvas.height);
        c.fillRect(0, height, width, this.canvas.height - height);
      }
      this.canvas.style.width = this.canvas.width / dpr + 'px';
      this.canvas.style.height = this.canvas.height / dpr + 'px';
      // Placed on whole device pixels before the frame that shows it: there the browser lays the
      // page out for the frame anyway, where now it would lay it out once more just for this.
      requestAnimationFrame(() => this.page.snapToDevicePixels(this.element));
    }

    // `rgba` views the module's memory: the canvas copies it, no copy is made before.
    present(x, y, w, h, rgba) {
      this.context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), w, h), x, y);
    }

    at(e) {
      const r = this.canvas.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * this.canvas.width / r.width),
        Math.floor((e.clientY - r.top) * this.canvas.height / r.height)];
    }

    send(kind, e) {
      const [x, y] = this.at(e);
      const cursor = this.page.call('_rgb_pointer', this.kind, kind, x, y);
      this.canvas.style.cursor = cursor === 1 ? 'pointer' : 'default';
    }

    onPointerDown(e) {
      if (e.button !== 0 || this.pointer !== null || !this.page.running) return;
      e.preventDefault();
      this.page.activateFromPointer();
      this.pointer = e.pointerId;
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
    }

    onPointerLost(e) {
      if (e.pointerId !== this.pointer) return;
      this.pointer = null;
      if (this.page.running) this.page.call('_rgb_pointer', this.kind, 3, 0, 0);
    }
  }

  class Page {
    constructor() {
      this.dpr = Math.max(1, window.devicePixelRatio || 1);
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
      window.addEventListener('resize', () => {
        this.snapToDevicePixels(this.window.element);
        this.snapToDevicePixels(this.box.element);
      });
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
      this.syncControls();
      this.updateActive();
      this.ready = true;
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
          const ok = $('box-ok');
          ok.style.left = '0px';
          ok.style.top = '0px';
          ok.style.width = width / this.dpr + 'px';
          ok.style.height = height / this.dpr + 'px';
          ok.focus({ preventScroll: true });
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

    syncControls() {
      if (!this.running) return;
      for (const item of this.state.controls) {
        if (item.role === 'img') this.syncScreen(item);
        else this.syncControl(item);
      }
      const focused = this.state.controls.find((c) => c.focused && c.role !== 'img');
      if (focused && !this.boxOpen) {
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
      const d = this.dpr;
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
      // The clipboard's keys keep their default: the browser's copy or paste event follows.
      const clipboardKey = key === KEY.C || key === KEY.V || key === KEY.Insert;
      if (down) this.copied = null;
      if (key !== KEY.Other && key !== KEY.Letter && !clipboardKey) e.preventDefault();
      this.call('_rgb_key', surface, down ? 1 : 0, key, shiftState(e));
    }

    // ------------------------------------------------------------- the page's focus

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

    // Places a surface on whole device pixels, so that each canvas pixel is one screen pixel.
    snapToDevicePixels(element) {
      if (element.hidden) return;
      element.style.transform = '';
      const r = element.getBoundingClientRect();
      const d = this.dpr;
      const dx = (Math.round(r.left * d) - r.left * d) / d;
      const dy = (Math.round(r.top * d) - r.top * d) / d;
      if (dx || dy) element.style.transform = `translate(${dx}px, ${dy}px)`;
    }
  }

  const page = new Page();
  window.rgbPage = page;
  page.start().catch((error) => {
    $('ended-text').textContent = 'Программу не удалось загрузить: ' + error.message;
    $('ended').hidden = false;
  });
})();
