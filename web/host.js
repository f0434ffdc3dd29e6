// The page's side of tubesort: loads the module and its assets, keeps the data folder in
// IndexedDB, shows the frames on the canvas, turns pointer, touch and key events into the game's
// input, plays its sounds through Web Audio, and runs the frame loop only while something moves.
//
//   index.html          the game
//   index.html?demo=18  the busy demo board, with the frame figures printed on the page
//   index.html?remote-config=URL&ads-placement=URL   the game's outside data from these addresses
//   index.html?analytics-url=URL                     the analytics events posted there as well
//   index.html?lang=es  the captions in that language (else the browser's)
"use strict";

(() => {
  const params = new URLSearchParams(location.search);
  const demoTubes = Math.max(0, Math.min(18, parseInt(params.get("demo") || "0", 10) || 0));
  const canvas = document.getElementById("game");
  const status = document.getElementById("status");
  const benchOut = document.getElementById("bench");
  const ctx = canvas.getContext("2d", { alpha: false });
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  const assetFiles = ["assets/levels/LevelsData.json", "assets/store/IAPProductCatalog.json", "assets/fonts/DejaVuSans.ttf",
    "assets/fonts/DejaVuSans-Bold.ttf", "locale/es/LC_MESSAGES/tubesort.mo"];
  // The browser's language as the desktop's environment would say it ("es-ES" -> LANG=es_ES.UTF-8).
  const environment = [encoder.encode("LANG=" + (params.get("lang") || navigator.language || "en").replace("-", "_") + ".UTF-8\0")];

  let wasm = null;  // the module's exports
  const bytes = () => new Uint8Array(wasm.memory.buffer);
  const text = (ptr, len) => decoder.decode(bytes().subarray(ptr, ptr + len));

  // ---- the data folder: files in memory, each change stored in IndexedDB in one transaction ----
  const files = new Map();   // path -> Uint8Array (the data folder, and /assets read-only)
  let db = null;
  let pendingStores = 0;     // transactions not yet committed
  function openDatabase() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open("tubesort", 1);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore("files");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => {
        console.warn("IndexedDB unavailable: progress lasts until the page closes");
        resolve(null);
      };
    });
  }
  function loadDatabase() {
    return new Promise((resolve) => {
      if (!db) return resolve();
      const tx = db.transaction("files", "readonly");
      const store = tx.objectStore("files");
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        files.set(String(c.key), new Uint8Array(c.value));
        c.continue();
      };
      tx.oncomplete = () => resolve();
      tx.onerror = () => resolve();
    });
  }
  // One transaction: every put and delete in it is stored, or none.
  function store(puts, deletes) {
    if (!db) return;
    pendingStores++;
    const tx = db.transaction("files", "readwrite");
    const s = tx.objectStore("files");
    for (const [path, data] of puts) s.put(data, path);
    for (const path of deletes) s.delete(path);
    const done = () => { pendingStores--; };
    tx.oncomplete = done;
    tx.onerror = tx.onabort = () => { done(); console.warn("IndexedDB: a write failed"); };
  }
  const writable = (path) => !path.startsWith("/assets/") && !path.startsWith("/locale/");

  // ---- sound ----
  let audio = null;
  const clips = new Map();     // id -> AudioBuffer (or the samples until audio starts)
  const channels = new Map();  // channel -> { gain, source, volume }
  let audioPaused = false;
  function startAudio() {
    if (audio) {
      if (audio.state === "suspended" && !audioPaused) audio.resume();
      return;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    audio = new AudioContextClass();
    for (const [id, clip] of clips) if (!(clip instanceof AudioBuffer)) clips.set(id, toBuffer(clip));
    if (audioPaused) audio.suspend();
  }
  function toBuffer(clip) {
    const buffer = audio.createBuffer(1, Math.max(1, clip.samples.length), clip.rate);
    const out = buffer.getChannelData(0);
    for (let i = 0; i < clip.samples.length; i++) out[i] = clip.samples[i] / 32768;
    return buffer;
  }
  function channel(n) {
    let c = channels.get(n);
    if (!c && audio) {
      const gain = audio.createGain();
      gain.connect(audio.destination);
      c = { gain, source: null };
      channels.set(n, c);
    }
    return c;
  }
  function playClip(n, id, loop, volume, main) {
    if (!audio || !clips.has(id)) return;
    const c = channel(n);
    const source = audio.createBufferSource();
    source.buffer = clips.get(id);
    source.loop = !!loop;
    if (main) {
      if (c.source) c.source.stop();
      c.source = source;
      c.gain.gain.value = volume;
      source.onended = () => { if (c.source === source) c.source = null; };
      source.connect(c.gain);
    } else {
      const g = audio.createGain();
      g.gain.value = volume;
      g.connect(audio.destination);
      source.connect(g);
    }
    source.start();
  }

  // ---- the frame loop: an animation frame while something moves, else a timer ----
  let frameRequest = 0, timer = 0, firstFrameMs = 0;
  const stats = { frames: 0, composed: 0, animationFrames: 0 };
  function runFrame(now) {
    frameRequest = 0;
    timer = 0;
    stats.frames++;
    const wait = wasm.tubesort_frame(now);
    if (wait <= 0) {
      frameRequest = requestAnimationFrame((t) => { stats.animationFrames++; runFrame(t); });
    } else {
      timer = setTimeout(() => runFrame(performance.now()), wait);
    }
  }
  // Input or a resize: the next animation frame handles it.
  function wake() {
    if (!wasm || frameRequest) return;
    if (timer) clearTimeout(timer);
    timer = 0;
    frameRequest = requestAnimationFrame((t) => { stats.animationFrames++; runFrame(t); });
  }

  // ---- the module's imports ----
  const wasi = {
    fd_write(fd, iovs, count, written) {
      const view = new DataView(wasm.memory.buffer);
      let out = "", n = 0;
      for (let i = 0; i < count; i++) {
        const ptr = view.getUint32(iovs + i * 8, true), len = view.getUint32(iovs + i * 8 + 4, true);
        out += text(ptr, len);
        n += len;
      }
      view.setUint32(written, n, true);
      for (const line of out.split("\n")) if (line) (fd === 2 ? console.warn : console.log)(line);
      return 0;
    },
    // No files through WASI: the data folder is the page's own (imports "file_*"); no preopened
    // folders, so a stray stat() finds nothing.
    fd_close: () => 8, fd_seek: () => 70, fd_prestat_get: () => 8, fd_prestat_dir_name: () => 8,
    path_filestat_get: () => 44,
    clock_time_get(id, precision, out) {
      const ns = id === 0 ? BigInt(Date.now()) * 1000000n : BigInt(Math.round(performance.now() * 1e6));
      new DataView(wasm.memory.buffer).setBigUint64(out, ns, true);
      return 0;
    },
    random_get(ptr, len) {
      for (let i = 0; i < len; i += 65536) crypto.getRandomValues(bytes().subarray(ptr + i, ptr + Math.min(len, i + 65536)));
      return 0;
    },
    environ_sizes_get(count, size) {
      const view = new DataView(wasm.memory.buffer);
      view.setUint32(count, environment.length, true);
      view.setUint32(size, environment.reduce((n, e) => n + e.length, 0), true);
      return 0;
    },
    environ_get(pointers, buffer) {
      const view = new DataView(wasm.memory.buffer);
      let at = buffer;
      environment.forEach((e, i) => {
        view.setUint32(pointers + i * 4, at, true);
        bytes().set(e, at);
        at += e.length;
      });
      return 0;
    },
    proc_exit(code) { throw new Error("tubesort exited with status " + code); },
  };
  const tubesort = {
    file_size(p, n) { const f = files.get(text(p, n)); return f ? f.length : -1; },
    file_read(p, n, out, cap) {
      const f = files.get(text(p, n));
      if (!f) return -1;
      const k = Math.min(cap, f.length);
      bytes().set(f.subarray(0, k), out);
      return k;
    },
    file_write(p, n, data, size) {
      const path = text(p, n);
      if (!writable(path)) return -1;
      const copy = bytes().slice(data, data + size);
      files.set(path, copy);
      store([[path, copy]], []);
      return 0;
    },
    file_remove(p, n) {
      const path = text(p, n);
      if (!writable(path) || !files.has(path)) return -1;
      files.delete(path);
      store([], [path]);
      return 0;
    },
    file_rename(f, fn, t, tn) {
      const from = text(f, fn), to = text(t, tn);
      const data = files.get(from);
      if (!data || !writable(from) || !writable(to)) return -1;
      files.delete(from);
      files.set(to, data);
      store([[to, data]], [from]);
      return 0;
    },
    file_commit(l, ln, data, size) {
      const lines = text(l, ln).split("\n");
      const puts = [];
      let at = data;
      for (let i = 0; i + 1 < lines.length; i += 2) {
        const path = lines[i], length = parseInt(lines[i + 1], 10);
        if (!writable(path)) return -1;
        puts.push([path, bytes().slice(at, at + length)]);
        at += length;
      }
      for (const [path, copy] of puts) files.set(path, copy);
      store(puts, []);
      return 0;
    },
    file_list(p, n, out, cap) {
      const folder = text(p, n).replace(/\/$/, "") + "/";
      const names = [];
      for (const path of files.keys()) {
        if (path.startsWith(folder) && !path.slice(folder.length).includes("/")) names.push(path.slice(folder.length));
      }
      const list = encoder.encode(names.join("\n"));
      if (list.length <= cap) bytes().set(list, out);
      return list.length;
    },
    present(rgba, width, height, rects, count) {
      const image = new ImageData(new Uint8ClampedArray(wasm.memory.buffer, rgba, width * height * 4), width, height);
      const r = new Int32Array(wasm.memory.buffer, rects, count * 4);
      for (let i = 0; i < count; i++) ctx.putImageData(image, 0, 0, r[i * 4], r[i * 4 + 1], r[i * 4 + 2], r[i * 4 + 3]);
      stats.composed++;
      if (!firstFrameMs) {
        firstFrameMs = performance.now();
        status.remove();
        console.log("first frame " + firstFrameMs.toFixed(1) + " ms after the page's start");
      }
    },
    audio_clip(id, samples, count, rate) {
      const clip = { samples: new Int16Array(wasm.memory.buffer, samples, count).slice(), rate };
      clips.set(id, audio ? toBuffer(clip) : clip);
    },
    audio_play(n, id, loop, volume) { playClip(n, id, loop, volume, true); },
    audio_one_shot(n, id, volume) { playClip(n, id, false, volume, false); },
    audio_stop(n) {
      const c = channels.get(n);
      if (c && c.source) { c.source.stop(); c.source = null; }
    },
    audio_volume(n, volume) { const c = channel(n); if (c) c.gain.gain.value = volume; },
    audio_pause(paused) {
      audioPaused = !!paused;
      if (audio) paused ? audio.suspend() : audio.resume();
    },
    audio_playing(n) { const c = channels.get(n); return c && c.source ? 1 : 0; },
    open_url(p, n) {
      const opened = window.open(text(p, n), "_blank", "noopener");
      return opened !== null || document.hasFocus() ? 1 : 0;
    },
    http_send(id, m, mn, u, un, h, hn, b, bn, timeoutMs) {
      const method = text(m, mn), url = text(u, un), body = bn > 0 ? bytes().slice(b, b + bn) : undefined;
      const headers = {};
      for (const line of text(h, hn).split("\n")) {
        const colon = line.indexOf(":");
        if (colon > 0) headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
      }
      const abort = new AbortController();
      const timeout = setTimeout(() => abort.abort(), Math.max(1, timeoutMs));
      const answer = (error, status, headerText, bodyBytes) => {
        clearTimeout(timeout);
        const h8 = encoder.encode(headerText);
        const hp = wasm.malloc(h8.length + 1), bp = wasm.malloc(bodyBytes.length + 1);
        bytes().set(h8, hp);
        bytes().set(bodyBytes, bp);
        wasm.tubesort_http_answer(id, error, status, hp, h8.length, bp, bodyBytes.length);
        wake();
      };
      fetch(url, { method, headers, body, signal: abort.signal, redirect: "follow" })
        .then(async (r) => {
          let headerText = "";
          r.headers.forEach((v, k) => { headerText += k + ": " + v + "\n"; });
          answer(0, r.status, headerText, new Uint8Array(await r.arrayBuffer()));
        })
        .catch((e) => answer(e && e.name === "AbortError" ? 2 : 1, 0, "", new Uint8Array(0)));
    },
    now_ms: () => performance.now(),
  };

  // ---- input ----
  function devicePixels(e) {
    const r = canvas.getBoundingClientRect();
    const ratio = canvas.width / Math.max(1, r.width);
    return [(e.clientX - r.left) * ratio, (e.clientY - r.top) * ratio];
  }
  function pointer(phase) {
    return (e) => {
      if (phase === 0) {
        startAudio();  // browsers start sound only from a tap
        canvas.setPointerCapture(e.pointerId);
      }
      const [x, y] = devicePixels(e);
      wasm.tubesort_pointer(phase, e.pointerId, x, y);
      e.preventDefault();
      wake();
    };
  }
  const keyCodes = { Escape: 27, Enter: 13, " ": 32, Backspace: 8, Tab: 9, ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276 };
  function onKey(e) {
    if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
    let code = keyCodes[e.key] || 0;
    if (!code && e.key.length === 1) {
      const c = e.key.toLowerCase();
      if ((c >= "0" && c <= "9") || (c >= "a" && c <= "z")) code = c.charCodeAt(0);
    }
    if (!code) return;
    startAudio();
    wasm.tubesort_key(code);
    e.preventDefault();
    wake();
  }
  // The canvas in device pixels: the window's CSS size times the device pixel ratio.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth * ratio)), h = Math.max(1, Math.round(window.innerHeight * ratio));
    if (canvas.width === w && canvas.height === h) return false;
    canvas.width = w;
    canvas.height = h;
    return true;
  }

  // ---- the page's figures (index.html?demo=18) ----
  function benchmark() {
    const totals = [];
    let frames = 0;
    const step = (t) => {
      wasm.tubesort_frame(t);
      if (frames++ > 30) totals.push(wasm.tubesort_timing(3));
      if (totals.length < 600) return requestAnimationFrame(step);
      totals.sort((a, b) => a - b);
      const at = (q) => totals[Math.min(totals.length - 1, Math.floor(q * totals.length))];
      const report = {
        firstFrameMs: +firstFrameMs.toFixed(1),
        busyFrameP50Ms: +at(0.5).toFixed(2),
        busyFrameP99Ms: +at(0.99).toFixed(2),
        frames: totals.length,
      };
      benchOut.textContent = "first frame " + report.firstFrameMs + " ms after the start\n" +
        "busy " + demoTubes + "-tube frame: p50 " + report.busyFrameP50Ms + " ms, p99 " + report.busyFrameP99Ms + " ms (" +
        report.frames + " frames)";
      console.log(benchOut.textContent);
      window.tubesort.bench = report;
    };
    requestAnimationFrame(step);
  }

  async function main() {
    const [module] = await Promise.all([
      // Streaming needs the server to say application/wasm; any other server gets the bytes first.
      WebAssembly.compileStreaming(fetch("tubesort.wasm")).catch(
        () => fetch("tubesort.wasm").then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b))),
      ...assetFiles.map((name) => fetch(name).then((r) => {
        if (!r.ok) throw new Error(name + ": " + r.status);
        return r.arrayBuffer();
      }).then((b) => files.set("/" + name, new Uint8Array(b)))),
      openDatabase().then((d) => { db = d; return loadDatabase(); }),
    ]);
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi, tubesort });
    wasm = instance.exports;
    wasm._initialize();
    fitCanvas();
    window.tubesort = {
      // What the game answers about itself (see app/web/probe.h).
      probe(query) {
        const q = encoder.encode(query);
        const p = wasm.malloc(q.length + 1);
        bytes().set(q, p);
        const answer = wasm.tubesort_probe(p, q.length);
        wasm.free(p);
        const end = bytes().indexOf(0, answer);
        return JSON.parse(text(answer, end - answer));
      },
      stats: () => ({ ...stats, firstFrameMs, pendingStores, ratio: window.devicePixelRatio || 1 }),
      files: () => [...files.keys()].filter(writable),
    };
    // ?remote-config=URL, ?ads-placement=URL and ?analytics-url=URL: the game's outside
    // services at these addresses, as on the desktop.
    const address = (name) => {
      const value = params.get(name);
      const text = encoder.encode(value ? new URL(value, location.href).href : "");
      const p = wasm.malloc(text.length + 1);
      bytes().set(text, p);
      return [p, text.length];
    };
    const [remote, remoteLength] = address("remote-config"), [placement, placementLength] = address("ads-placement");
    const [analytics, analyticsLength] = address("analytics-url");
    const started = wasm.tubesort_start(canvas.width, canvas.height, demoTubes, remote, remoteLength, placement, placementLength,
      analytics, analyticsLength);
    wasm.free(remote);
    wasm.free(placement);
    wasm.free(analytics);
    if (started !== 0) {
      status.textContent = "The game could not start (" + started + "): see the console.";
      return;
    }
    canvas.addEventListener("pointerdown", pointer(0));
    canvas.addEventListener("pointermove", pointer(1));
    canvas.addEventListener("pointerup", pointer(2));
    canvas.addEventListener("pointercancel", pointer(2));
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    window.addEventListener("keydown", onKey);
    window.addEventListener("resize", () => {
      if (fitCanvas()) { wasm.tubesort_resize(canvas.width, canvas.height); wake(); }
    });
    document.addEventListener("visibilitychange", () => { wasm.tubesort_hidden(document.hidden ? 1 : 0); wake(); });
    if (demoTubes > 0) {
      wasm.tubesort_frame(performance.now());
      benchmark();
    } else {
      runFrame(performance.now());
    }
  }
  main().catch((e) => {
    status.textContent = "The game could not start: " + e.message;
    console.error(e);
  });
})();
