// The page around the game: downloads and checks the code and the asset pack with a loading
// bar, loads the saved progress from IndexedDB, fits the canvas, turns touches and the mouse
// into the game's touches, steps the game 60 times a game second and plays its sounds.
'use strict';
(function () {
  const DESIGN_W = 960, DESIGN_H = 640;
  const STEP_MS = 1000 / 60;
  // After a stall longer than this (a hidden tab, a debugger) the clock starts afresh
  // instead of racing through the game time it missed.
  const MAX_GAP_MS = 250;
  const MAX_STEPS_PER_PAINT = 4;
  const params = new URLSearchParams(location.search);
  const el = (id) => document.getElementById(id);
  const canvas = el('canvas');
  const touchDevice = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  if (touchDevice) document.body.classList.add('touch');

  // What the page and the tests can see of the game.
  const state = {
    phase: 'loading', error: '', launched: false, running: false, hidden: false,
    persistent: true, savesPending: 0, savesKept: 0, savesFailed: 0,
    timings: { navigationToLaunch: 0, firstFrame: 0 }, download: {},
  };

  function notice(text) {
    const n = el('notice');
    n.textContent = text;
    n.classList.toggle('hidden', !text);
  }

  function fail(text) {
    state.phase = 'failed';
    state.error = text;
    state.running = false;
    el('loading').classList.remove('hidden');
    el('loading').classList.add('failed');
    el('loading-text').textContent = text;
    console.warn('tradavoro: ' + text);
  }

  // ---- download: every file's size and SHA-256 come from files.json ----
  const loaded = {};
  function showProgress(files) {
    if (state.phase === 'failed') return;  // the message stays
    let total = 0, got = 0;
    for (const f of files) { total += f.size; got += loaded[f.name] || 0; }
    el('progress').style.width = (total ? (100 * got / total) : 0).toFixed(1) + '%';
    el('loading-text').textContent = 'Loading… ' + (got / 1048576).toFixed(1) + ' / ' + (total / 1048576).toFixed(1) + ' MB';
  }

  async function download(file, files) {
    let response;
    try {
      response = await fetch(file.name + '?v=' + file.sha256.slice(0, 16));
    } catch (e) {
      throw new Error('The game could not be downloaded (' + file.name + '): check the connection and reload.');
    }
    if (!response.ok) throw new Error('The game could not be downloaded (' + file.name + ': ' + response.status + '). Reload to try again.');
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      size += value.length;
      loaded[file.name] = size;
      showProgress(files);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    const damaged = 'The download of ' + file.name + ' is damaged. Reload to try again.';
    if (size !== file.size) throw new Error(damaged);
    const hash = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)))
      .map((b) => b.toString(16).padStart(2, '0')).join('');
    if (hash !== file.sha256) throw new Error(damaged);
    return bytes;
  }

  // ---- saved progress: /data on IndexedDB ----
  // A write that IndexedDB refuses (quota, a failing database) is the game's failed save:
  // it shows its "Not Saved" box and tries again, and every write after it syncs again.
  const REFUSED = 'Progress is not being kept: the browser refuses to store it';
  let syncing = false, syncAgain = false, waiting = 0;
  function sync() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    const batch = waiting;
    waiting = 0;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      state.savesPending -= batch;
      if (err) {
        state.savesFailed += batch;
        notice(REFUSED + ' (' + (err.message || err.name || err) + ').');
        Module._webKeepFailed();
      } else {
        state.savesKept += batch;
        if (el('notice').textContent.startsWith(REFUSED)) notice('');
        Module._webKept();
      }
      if (syncAgain) { syncAgain = false; if (waiting) sync(); }
    });
  }
  // No IndexedDB, or one that cannot be read: nothing is kept, and the game is told so.
  let keepsNothing = false;
  function lostPersistence(text) {
    state.persistent = false;
    keepsNothing = true;
    notice(text);
  }

  function showBox(title, text, buttons) {
    el('message-title').textContent = title;
    el('message-text').textContent = text;
    const row = el('message-buttons');
    row.replaceChildren();
    for (const [label, then] of buttons) {
      const b = document.createElement('button');
      b.textContent = label;
      b.addEventListener('click', () => { el('message').classList.add('hidden'); if (then) then(); });
      row.appendChild(b);
    }
    el('message').classList.remove('hidden');
  }

  const page = {
    // A save, a removal or a file set aside is durable in the virtual file system; it is
    // kept only once IndexedDB has it.
    writeThrough(path) {
      if (!state.persistent) { state.savesFailed++; return; }
      state.savesPending++;
      waiting++;
      sync();
    },
    rendererFailed(why) { fail('The game cannot draw in this browser: ' + why + '.'); },
    messageBox(title, text) { showBox(title, text, [['OK']]); },
    // The demo store's question; the game plays on until it is answered.
    askPurchase(pack, title, text) {
      showBox(title, text, [['Cancel', () => Module._webStoreAnswer(pack, 0)], ['Buy', () => Module._webStoreAnswer(pack, 1)]]);
    },
  };

  function mountData() {
    const FS = Module.FS;
    FS.mkdir('/data');
    // A replay plays from the record's own files and keeps nothing.
    if (params.has('replay')) { state.persistent = false; return; }
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      lostPersistence('Progress will not be kept: this browser gives the page no storage (private mode?).');
      return;
    }
    FS.mount(Module.IDBFS, {}, '/data');
    Module.addRunDependency('saved progress');
    FS.syncfs(true, (err) => {
      if (err) lostPersistence('Progress will not be kept: the saved progress cannot be read (' + (err.message || err) + ').');
      Module.removeRunDependency('saved progress');
    });
  }

  // ---- canvas fit ----
  // A phone held sideways is filled exactly; any other window shows the 3:2 design screen
  // letterboxed, so nothing is stretched.
  function fit() {
    const w = window.innerWidth, h = window.innerHeight;
    const fill = params.has('fill') || (touchDevice && w >= h && !params.has('letterbox'));
    let cw = w, ch = h;
    if (!fill) {
      if (w * DESIGN_H > h * DESIGN_W) cw = h * DESIGN_W / DESIGN_H;
      else ch = w * DESIGN_H / DESIGN_W;
    }
    cw = Math.floor(cw); ch = Math.floor(ch);
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    placeFullscreenButton((w - cw) / 2, (h - ch) / 2);
    const dpr = window.devicePixelRatio || 1;
    const pw = Math.max(1, Math.round(cw * dpr)), ph = Math.max(1, Math.round(ch * dpr));
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;
      canvas.height = ph;
      if (state.launched) Module._webResize(pw, ph);
    }
  }
  window.addEventListener('resize', fit);

  // ---- input: the first finger or the mouse, in design coordinates ----
  const PHASE = { began: 0, moved: 1, ended: 2, cancelled: 3 };
  let finger = null;  // the identifier of the touch the game follows, 'mouse', or null
  function toDesign(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) / r.width * DESIGN_W, (1 - (clientY - r.top) / r.height) * DESIGN_H];
  }
  function send(phase, clientX, clientY) {
    if (!state.launched || state.hidden) return;
    const [x, y] = toDesign(clientX, clientY);
    Module._webTouch(phase, x, y);
  }
  function onTouch(e) {
    e.preventDefault();
    sound.unlock();
    for (const t of e.changedTouches) {
      if (e.type === 'touchstart') {
        if (finger !== null) continue;
        finger = t.identifier;
        send(PHASE.began, t.clientX, t.clientY);
      } else if (t.identifier === finger) {
        if (e.type === 'touchmove') { send(PHASE.moved, t.clientX, t.clientY); continue; }
        send(e.type === 'touchend' ? PHASE.ended : PHASE.cancelled, t.clientX, t.clientY);
        finger = null;
      }
    }
  }
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    canvas.addEventListener(type, onTouch, { passive: false });
  canvas.addEventListener('mousedown', (e) => {
    if (e.button !== 0 || finger !== null) return;
    sound.unlock();
    finger = 'mouse';
    send(PHASE.began, e.clientX, e.clientY);
  });
  window.addEventListener('mousemove', (e) => { if (finger === 'mouse') send(PHASE.moved, e.clientX, e.clientY); });
  window.addEventListener('mouseup', (e) => {
    if (finger !== 'mouse' || e.button !== 0) return;
    finger = null;
    send(PHASE.ended, e.clientX, e.clientY);
  });
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
    document.addEventListener(type, (e) => e.preventDefault());

  // ---- full screen: the button or the F key ----
  // The game draws buttons and figures into every corner of its picture, so the button
  // only sits in a letterbox bar wide enough for it (the window's top-right corner, or the
  // right end of the bar above); where the canvas fills the window there is no button.
  const BUTTON_ROOM = 40;
  function placeFullscreenButton(sideBar, topBar) {
    const b = el('fullscreen');
    b.classList.toggle('no-room', sideBar < BUTTON_ROOM && topBar < BUTTON_ROOM);
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }
  el('fullscreen').addEventListener('click', toggleFullscreen);
  window.addEventListener('keydown', (e) => { if (e.key === 'f' || e.key === 'F') toggleFullscreen(); });

  // ---- sound: Web Audio, started by the first tap ----
  const sound = {
    ctx: null, buffers: new Map(), effects: new Set(), track: null, effectsAsked: 0,
    unlock() {
      if (!this.ctx) {
        const AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return;
        this.ctx = new AC();
      }
      if (this.ctx.state === 'suspended' && !state.hidden) this.ctx.resume();
      if (this.track && this.track.wanted && !this.track.source && !this.track.paused) this.startTrack();
    },
    buffer(path) {
      if (!this.ctx) return null;
      let entry = this.buffers.get(path);
      if (!entry) {
        entry = { buffer: null, waiters: [] };
        this.buffers.set(path, entry);
        const bytes = Module.FS.readFile(path);
        this.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length),
          (b) => { entry.buffer = b; entry.waiters.splice(0).forEach((f) => f()); },
          () => console.warn('tradavoro: cannot decode ' + path));
      }
      return entry;
    },
    effect(path) {
      this.effectsAsked++;
      const entry = this.buffer(path);
      if (!entry) return;
      const play = () => {
        const s = this.ctx.createBufferSource();
        s.buffer = entry.buffer;
        s.connect(this.ctx.destination);
        s.onended = () => this.effects.delete(s);
        this.effects.add(s);
        s.start();
      };
      if (entry.buffer) play(); else entry.waiters.push(play);
    },
    stopEffects() {
      for (const s of this.effects) { try { s.stop(); } catch (e) { /* already ended */ } }
      this.effects.clear();
    },
    // One track: its offset is kept across a pause.
    music(path, loop) {
      this.stopMusic();
      this.track = { path, loop, wanted: true, paused: false, source: null, offset: 0, startedAt: 0 };
      this.startTrack();
    },
    startTrack() {
      const t = this.track;
      const entry = this.buffer(t.path);
      if (!entry) return;
      if (!entry.buffer) { entry.waiters.push(() => { if (this.track === t && !t.paused && !t.source) this.startTrack(); }); return; }
      const s = this.ctx.createBufferSource();
      s.buffer = entry.buffer;
      s.loop = t.loop;
      s.connect(this.ctx.destination);
      t.source = s;
      t.startedAt = this.ctx.currentTime - t.offset;
      s.start(0, t.offset % entry.buffer.duration);
    },
    stopMusic() {
      if (this.track && this.track.source) { try { this.track.source.stop(); } catch (e) { /* ended */ } }
      this.track = null;
    },
    pauseMusic() {
      const t = this.track;
      if (!t || t.paused) return;
      t.paused = true;
      if (t.source) {
        t.offset = this.ctx.currentTime - t.startedAt;
        try { t.source.stop(); } catch (e) { /* ended */ }
        t.source = null;
      }
    },
    resumeMusic() {
      const t = this.track;
      if (!t || !t.paused) return;
      t.paused = false;
      if (this.ctx) this.startTrack();
    },
    // For the page's tests: what is playing.
    status() {
      return { context: this.ctx ? this.ctx.state : 'none', music: this.track ? this.track.path : '',
               musicPlaying: !!(this.track && this.track.source && !this.track.paused), effects: this.effects.size,
               effectsAsked: this.effectsAsked };
    },
  };

  // ---- the clock: 60 game frames a second on the display's own refresh ----
  let last = 0, owed = 0;
  function paint(now) {
    if (!state.running) return;
    requestAnimationFrame(paint);
    clockStep(now);
  }
  function clockStep(now) {
    if (last === 0 || now - last > MAX_GAP_MS) { last = now; owed = STEP_MS; }
    owed += now - last;
    last = now;
    let steps = 0;
    while (owed >= STEP_MS - 0.5 && steps < MAX_STEPS_PER_PAINT) {
      if (Module._webFrame(1) && !state.timings.firstFrame) state.timings.firstFrame = performance.now();
      owed -= STEP_MS;
      steps++;
    }
    if (owed >= STEP_MS - 0.5) owed = 0;  // behind even so: drop the rest
  }
  let manualClock = params.has('manual-clock');
  function startClock() {
    if (state.running || manualClock) return;
    state.running = true;
    last = 0;
    requestAnimationFrame(paint);
  }
  function stopClock() { state.running = false; }

  // ---- background and foreground ----
  function background() {
    if (state.hidden) return;
    state.hidden = true;
    if (!state.launched) return;
    Module._webBackground();
    stopClock();
    if (sound.ctx) sound.ctx.suspend();
  }
  function foreground() {
    if (!state.hidden) return;
    state.hidden = false;
    if (!state.launched) return;
    if (sound.ctx) sound.ctx.resume();
    Module._webForeground();
    startClock();
  }
  document.addEventListener('visibilitychange', () => (document.hidden ? background() : foreground()));
  window.addEventListener('pagehide', background);
  window.addEventListener('pageshow', (e) => { if (e.persisted && !document.hidden) foreground(); });

  // ---- start ----
  function launch() {
    if (params.has('replay')) {
      // The game starts once the record is handed over (tradavoro.replay).
      state.phase = 'awaiting-replay';
      el('loading').classList.add('hidden');
      return;
    }
    startGame();
  }
  function startGame() {
    fit();
    if (params.has('seed')) Module._webSetSeed(Number(params.get('seed')));
    if (params.has('demo-store')) Module._webSetDemoStore(1);
    if (keepsNothing) Module._webNoStorage();
    if (!Module._webLaunch(canvas.width, canvas.height)) {
      if (state.phase !== 'failed') fail('The game cannot draw in this browser.');
      return;
    }
    state.launched = true;
    state.phase = 'running';
    state.timings.navigationToLaunch = performance.now();
    el('loading').classList.add('hidden');
    if (document.hidden) { state.hidden = false; background(); return; }
    startClock();
  }

  window.Module = {
    canvas,
    page,
    sound,
    preRun: [mountData],
    postRun: [launch],
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onAbort: (what) => fail('The game stopped with an error (' + what + '). Reload to start again.'),
  };

  // The tests' handle on the running game.
  window.tradavoro = {
    state,
    dump: () => JSON.parse(Module.UTF8ToString(Module._webStateDump())),
    frames: () => Module._webFrames(),
    // n frames at once; only the last is drawn unless drawAll.
    step(n, drawAll) { for (let i = 0; i < n; i++) Module._webFrame(drawAll || i === n - 1 ? 1 : 0); return Module._webFrames(); },
    touch: (phase, x, y) => Module._webTouch(phase, x, y),
    sound: () => sound.status(),
    // Plays a desktop record to its end on the manual clock, drawing only the last frame
    // unless drawAll; returns the frames run.
    replay(text, drawAll) {
      const bytes = new TextEncoder().encode(text);
      const ptr = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, ptr);
      Module.HEAPU8[ptr + bytes.length] = 0;
      const ok = Module._webReplay(ptr);
      Module._free(ptr);
      if (!ok) throw new Error('not a record: ' + Module.UTF8ToString(Module._webError()));
      startGame();
      const end = Module._webReplayFrames();
      while (Module._webFrames() < end) Module._webFrame(drawAll || Module._webFrames() === end - 1 ? 1 : 0);
      return Module._webFrames();
    },
    // The canvas as it is now: call in the same task as the frame that drew it.
    picture: () => canvas.toDataURL('image/png'),
    // Hands the frames back to the display's clock after a test stepped them.
    runClock() { manualClock = false; if (!state.hidden) startClock(); },
    // For a test of the clock: one display refresh at time `now` (milliseconds).
    paint(now) { const before = Module._webFrames(); clockStep(now); return Module._webFrames() - before; },
  };

  async function start() {
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      // Registered early so that even a first visit that fails half way leaves the files for later.
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('tradavoro: no offline copy: ' + e));
    }
    let list;
    try {
      const r = await fetch('files.json', { cache: 'no-cache' });
      if (!r.ok) throw new Error(String(r.status));
      list = await r.json();
    } catch (e) {
      fail('The game could not be downloaded: check the connection and reload.');
      return;
    }
    const files = list.files;
    const get = (name) => files.find((f) => f.name === name);
    state.download = { files };
    try {
      const [code, wasm, data] = await Promise.all([get('tradavoro.js'), get('tradavoro.wasm'), get('tradavoro.data')].map((f) => download(f, files)));
      Module.wasmBinary = wasm.buffer;
      Module.getPreloadedPackage = () => data.buffer;
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
      script.onerror = () => fail('The game code could not be started. Reload to try again.');
      document.body.appendChild(script);
    } catch (e) {
      fail(e.message);
    }
  }
  fit();
  start();
})();
