// The web page in headless Chromium, driven through the DevTools protocol (over a pipe) with
// real pointer events: a fresh player accepts the agreement, plays the tutorial, wins level 1 by
// the solver's plan, reloads the page and finds level 2 and the gems earned; the menu's panels
// open (PRIVACY through window.open), the store's video, a simulated purchase, the chest and the
// gift box pay, and the analytics events reach their server. Screenshots of the
// menu, a level and the level-complete card are checked by what they must show and written to
// OUT_DIR (and to docs/screenshots/web_*.png with TUBESORT_UPDATE_SCREENSHOTS=1). Then the
// page's figures: first frame, idle cost, the busy demo board.
//
//   node tests/web/browser_test.mjs SOURCE_DIR OUT_DIR
// Exit status 77 (skipped) when no chromium is installed or the page is not built.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

const [sourceDir, outDir] = process.argv.slice(2);
const page = path.join(sourceDir, "build", "web");
const SKIP = 77;
const width = 540, height = 960;

function findChromium() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name], { encoding: "utf8" }).trim();
    } catch {}
  }
  return "";
}
const chromium = findChromium();
if (!chromium) {
  console.log("SKIP: no chromium on PATH (scripts/setup test installs it); the web page was not tested");
  process.exit(SKIP);
}
if (!fs.existsSync(path.join(page, "tubesort.wasm"))) {
  console.log("SKIP: build/web is not built (make web); the web page was not tested");
  process.exit(SKIP);
}
fs.mkdirSync(outDir, { recursive: true });

// ---- a static server for build/web ----
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json" };
const requests = [];
const analyticsEvents = [];
const server = http.createServer((req, res) => {
  requests.push(req.method + " " + req.url);
  if (req.method === "POST" && req.url === "/analytics") {
    let body = "";
    req.on("data", (d) => { body += d; });
    req.on("end", () => {
      try { for (const e of JSON.parse(body).events) analyticsEvents.push(e.name); } catch {}
      res.writeHead(200, { "Content-Type": "application/json" });
      res.end("{}");
    });
    return;
  }
  if (req.url === "/remote-config.json") {
    res.writeHead(200, { "Content-Type": "application/json" });
    return res.end(JSON.stringify({ from_the_test_server: "1" }));
  }
  const rel = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(page, path.normalize(rel));
  if (!file.startsWith(page) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    return res.end();
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = "http://127.0.0.1:" + server.address().port + "/";

// ---- Chromium and the protocol over its pipe ----
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tubesort-chromium-"));
const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--remote-debugging-pipe", "--user-data-dir=" + profile,
  "--window-size=" + width + "," + height, "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
const browser = spawn(chromium, [...flags, "about:blank"], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
let browserLog = "";
browser.stderr.on("data", (d) => { browserLog += d; });
const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
let nextId = 0, buffered = "";
const waiting = new Map();
const consoleLines = [];
fromBrowser.on("data", (chunk) => {
  buffered += chunk.toString("utf8");
  let end;
  while ((end = buffered.indexOf("\0")) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id !== undefined && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      message.error ? reject(new Error(JSON.stringify(message.error))) : resolve(message.result);
    } else if (message.method === "Runtime.consoleAPICalled") {
      consoleLines.push(message.params.args.map((a) => a.value).join(" "));
    } else if (message.method === "Runtime.exceptionThrown") {
      consoleLines.push("exception: " + JSON.stringify(message.params.exceptionDetails.exception?.description));
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = ++nextId;
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok: " : "FAILED: ") + what);
  if (!ok) failures++;
  return ok;
}
async function finish(code) {
  const ended = new Promise((resolve) => browser.once("exit", resolve));
  try { browser.kill(); } catch {}
  await Promise.race([ended, sleep(3000)]);
  server.close();
  try { fs.rmSync(profile, { recursive: true, force: true }); } catch {}
  process.exit(code);
}
const timer = setTimeout(() => {
  console.log("FAILED: the test ran out of time\n" + consoleLines.slice(-30).join("\n") + "\n" + browserLog.slice(-2000));
  finish(1);
}, 150000);

const { targetId } = await send("Target.createTarget", { url: "about:blank" });
const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
const cdp = (method, params) => send(method, params, sessionId);
await cdp("Runtime.enable");
await cdp("Page.enable");
await cdp("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });

async function evaluate(expression) {
  const r = await cdp("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(expression + ": " + JSON.stringify(r.exceptionDetails));
  return r.result.value;
}
const probe = (q) => evaluate("window.tubesort ? window.tubesort.probe(" + JSON.stringify(q) + ") : null");
async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error("timed out waiting for " + what + " (" + JSON.stringify(await probe("state")) + ")");
    await sleep(100);
  }
}
// A real click: the mouse pressed and released at a point of the canvas (device pixels = CSS
// pixels here).
async function click(at) {
  const p = { x: at.x, y: at.y, button: "left", clickCount: 1, pointerType: "mouse" };
  await cdp("Input.dispatchMouseEvent", { type: "mouseMoved", ...p, button: "none" });
  await cdp("Input.dispatchMouseEvent", { type: "mousePressed", ...p });
  await cdp("Input.dispatchMouseEvent", { type: "mouseReleased", ...p });
}
async function clickNamed(name) {
  const o = await probe("object " + name);
  if (!o || !o.shown || o.x === undefined) throw new Error("no " + name + " on screen");
  await click(o);
}
// Taps where the tutorial's hand points until the tutorial is over; the taps made.
async function playTutorial() {
  let steps = 0;
  for (let i = 0; i < 200; i++) {
    const s = await probe("state");
    if (s.screen !== "tutorial") break;
    if (s.tap) {
      await click(s.tap);
      steps++;
      await sleep(400);
    } else {
      await sleep(150);
    }
  }
  return steps;
}
async function screenshot(name) {
  const { data } = await cdp("Page.captureScreenshot", { format: "png" });
  const png = Buffer.from(data, "base64");
  fs.writeFileSync(path.join(outDir, name + ".png"), png);
  if (process.env.TUBESORT_UPDATE_SCREENSHOTS === "1") {
    fs.writeFileSync(path.join(sourceDir, "docs", "screenshots", name + ".png"), png);
  }
}
// Of a rectangle of the canvas: the share of pixels far (in brightness) from its median: a
// caption drawn on a button.
const inkIn = (rect) => evaluate(`(() => {
  const [x, y, w, h] = ${JSON.stringify(rect)};
  const d = document.getElementById("game").getContext("2d").getImageData(x, y, w, h).data;
  const l = [];
  for (let i = 0; i < d.length; i += 4) l.push(0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2]);
  const median = [...l].sort((a, b) => a - b)[l.length >> 1];
  return l.filter((v) => Math.abs(v - median) > 60).length / Math.max(1, l.length);
})()`);
// The average colour of the canvas in a small disc.
const colourAt = (x, y) => evaluate(`(() => {
  const d = document.getElementById("game").getContext("2d").getImageData(${x} - 3, ${y} - 3, 7, 7).data;
  let r = 0, g = 0, b = 0, n = 0;
  for (let i = 0; i < d.length; i += 4) { r += d[i]; g += d[i + 1]; b += d[i + 2]; n++; }
  return { r: r / n, g: g / n, b: b / n };
})()`);
const distance = (a, b) => Math.hypot(a.r - b.r, a.g - b.g, a.b - b.b);

try {
  // A fresh player: the agreement, then the tutorial's steps where the hand points.
  await cdp("Page.navigate", { url: base });
  await until("the agreement", async () => (await probe("object AcceptBtn"))?.shown, 20);
  const stats0 = await evaluate("window.tubesort.stats()");
  console.log("first frame " + stats0.firstFrameMs.toFixed(1) + " ms after the page's start (a cold cache)");
  await clickNamed("AcceptBtn");
  await until("the tutorial", async () => (await probe("state"))?.screen === "tutorial", 15);
  const steps = await playTutorial();
  check(steps >= 2, "the tutorial took " + steps + " taps where its hand pointed");
  const onLevel1 = await until("level 1 after the tutorial", async () => {
    const s = await probe("state");
    return s.screen === "game" && s.level === 1 && s.atRest ? s : null;
  }, 15);
  check(onLevel1.level === 1, "the tutorial's end opens level 1");
  // At rest twice, a second apart: the drop-in may start a moment after the board is shown.
  for (let still = 0; still < 2;) {
    await sleep(1000);
    still = (await probe("state")).atRest ? still + 1 : 0;
  }

  // The board of level 1: every ball drawn in its colour.
  await screenshot("web_level");
  const balls = await probe("balls");
  let matched = 0;
  for (const b of balls) if (distance(await colourAt(b.x, b.y), b) < 90) matched++;
  check(balls.length > 0 && matched === balls.length, matched + " of " + balls.length + " balls drawn in their colours");
  const levelText = await probe("object LevelText");
  if (levelText.shown) check(await inkIn(levelText.rect) > 0.02, "the HUD shows the level's caption");

  // The exact search (in slices of the main loop: no threads) finds level 1's least moves.
  const optimum = (await until("the exact search's optimum", async () => {
    const s = await probe("state");
    return s.optimum > 0 ? s : null;
  }, 10)).optimum;
  check(optimum === 3, "the exact search, in slices, finds level 1's least moves: " + optimum);

  // Level 1 won by tapping the tubes of the solver's plan.
  const gemsBefore = onLevel1.gems;
  let moves = 0;
  for (; moves < 40; moves++) {
    const s = await probe("state");
    if (s.completed) break;
    if (!s.next) throw new Error("no plan to follow");
    await click(s.next[0]);
    await until("the tap to lift a ball", async () => (await probe("state")).selected, 3);
    await click(s.next[1]);
    await until("the move to end", async () => {
      const t = await probe("state");
      return (t.atRest && !t.selected) || t.completed;
    }, 5);
  }
  const won = await until("the level-complete card", async () => {
    const s = await probe("state");
    const collect = await probe("object CollectBtn");
    return s.screen === "complete" && collect.shown ? collect : null;
  }, 15);
  check(true, "level 1 won in " + moves + " moves");
  await sleep(600);
  await screenshot("web_level_complete");
  check(await inkIn((await probe("object CollectBtn")).rect) > 0.03, "COLLECT shows its caption");
  await click(won);
  const afterCollect = await until("the gems to be counted", async () => {
    const s = await probe("state");
    return s.gems > gemsBefore ? s : null;
  }, 10);
  check(afterCollect.gems > gemsBefore, "the win earned gems: " + gemsBefore + " -> " + afterCollect.gems);
  await sleep(1500);
  const gemsEarned = (await probe("state")).gems;
  await until("the saves to be stored", async () => (await evaluate("window.tubesort.stats()")).pendingStores === 0, 5);

  // A reload: a returning player, on level 2 with the gems kept.
  await cdp("Page.reload", {});
  const menu = await until("the main menu on level 2 after the reload", async () => {
    const s = await probe("state");
    return s && s.screen === "menu" && s.level === 2 ? s : null;
  }, 20);
  check(menu.level === 2, "after the reload the next level is level " + menu.level);
  check(menu.gems === gemsEarned, "after the reload the gems are " + menu.gems + " (" + gemsEarned + " before)");
  await sleep(1200);
  await screenshot("web_menu");
  const play = await probe("object PlayBtn");
  check(play.shown && play.text === "PLAY LEVEL 2", "PLAY names level 2: \"" + play.text + "\"");
  check(await inkIn(play.rect) > 0.03, "the PLAY button shows its caption");

  // The menu's panels and pages open with a tap: settings (closed by the Escape key), the store
  // and the spin wheel (the HOME tab leads back). On the canvas: its tap point inside the canvas.
  const onCanvas = async (name) => {
    const o = await probe("object " + name);
    return o.shown && o.x >= 0 && o.x < width && o.y >= 0 && o.y < height;
  };
  for (const [button, inside] of [["SettingsBtn", "SoundBtn"], ["StoreTab", "BallStoreBtn"], ["SpinBtn", "spinNowBtn"]]) {
    await clickNamed(button);
    const opened = await until(inside + " after " + button, () => onCanvas(inside), 5).catch(() => false);
    check(!!opened, button + " opens its panel (" + inside + " on screen)");
    await sleep(600);
    if (button === "SettingsBtn") {
      // The language switch: Spanish captions from the shipped catalogue, then back to AUTO.
      for (let i = 0; i < 3 && (await probe("object LanguageBtn")).shownText !== "Español"; i++) {
        await clickNamed("LanguageBtn");
        await sleep(400);
      }
      const caption = (await probe("object LanguageBtnCaption")).shownText;
      check(caption === "Idioma", "the language switch shows the settings in Spanish: \"" + caption + "\"");
      for (let i = 0; i < 3 && (await probe("object LanguageBtn")).shownText !== "AUTO"; i++) {
        await clickNamed("LanguageBtn");
        await sleep(400);
      }
      // PRIVACY opens the policy page through the browser's window.open (caught here).
      await evaluate("window.openedPages = []; window.open = (url) => { window.openedPages.push(url); return null; }");
      await clickNamed("PrivacyPolicyBtn");
      const policy = await until("the policy page", async () => (await evaluate("window.openedPages"))[0], 5).catch(() => "");
      check(!!policy, "PRIVACY opens the policy page through window.open: " + policy);
    }
    await cdp("Input.dispatchKeyEvent", { type: "keyDown", key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
    await cdp("Input.dispatchKeyEvent", { type: "keyUp", key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
    await sleep(600);
    if (button === "SettingsBtn") check(!(await onCanvas(inside)), "Escape closes the settings");
    for (let i = 0; i < 4; i++) {
      for (const close of ["close", "CloseBtn", "closeBtn"]) if (await onCanvas(close)) await clickNamed(close);
      await sleep(400);
    }
    if (!(await onCanvas("PlayBtn"))) await clickNamed("HomeTab");
    await until("the menu's PLAY again", () => onCanvas("PlayBtn"), 5);
  }

  // What the menu sells and gives pays on the page as on the desktop: the store's rewarded video
  // (+50 gems), a gem pack from the simulated store (+800), the chest's video (+1 key) and the
  // gift box's video (filled, its CLAIM shown).
  const stateNow = () => probe("state");
  const paysOff = async (what, button, field, amount) => {
    const start = (await stateNow())[field];
    await until(button, () => onCanvas(button), 5);
    const paid = async () => {
      const v = (await stateNow())[field];
      return v >= start + amount ? v : null;
    };
    // A tap while the panel still comes in, or before its video is loaded again, does nothing:
    // tapped once more if nothing came.
    let got = start;
    for (let i = 0; i < 2 && got === start; i++) {
      await sleep(1500);
      await clickNamed(button);
      got = await until(what, paid, 8).catch(() => start);
    }
    check(got === start + amount, what + ": " + field + " " + start + " -> " + got);
  };
  // A tap while the page strip still slides may miss: tapped again until the panel shows.
  const openPanel = async (button, inside) => {
    for (let i = 0; i < 3; i++) {
      await sleep(800);
      if (await onCanvas(inside)) return;
      await clickNamed(button);
      if (await until(inside, () => onCanvas(inside), 4).catch(() => false)) return;
    }
  };
  await openPanel("StoreTab", "ballWatchAdBtn");
  await paysOff("the store's video pays +50 gems", "ballWatchAdBtn", "gems", 50);
  await openPanel("PowerUpStoreBtn", "gems1/BuyBtn");
  await paysOff("a gem pack bought from the simulated store pays +800 gems", "gems1/BuyBtn", "gems", 800);
  await clickNamed("HomeTab");
  await until("the menu's PLAY again", () => onCanvas("PlayBtn"), 5);
  await openPanel("ChestBtn", "ChestPanel/panel/watchAdBtn");
  await paysOff("the chest's video pays +1 key", "ChestPanel/panel/watchAdBtn", "keys", 1);
  const closePanel = async (close) => {
    if (await onCanvas(close)) await clickNamed(close);
    await until("the menu's PLAY again", () => onCanvas("PlayBtn"), 5);
    await sleep(600);
  };
  await closePanel("ChestPanel/panel/closeBtn");
  await openPanel("GiftBoxBtn", "GiftBoxPanel/Box/watchAdBtn");
  await sleep(1500);
  await clickNamed("GiftBoxPanel/Box/watchAdBtn");
  const giftFull = await until("the gift box's CLAIM", () => onCanvas("GiftBoxPanel/Box/claimBtn"), 20).catch(() => false);
  check(!!giftFull, "the gift box's video fills it and its CLAIM shows");
  await closePanel("GiftBoxPanel/Box/closeBtn");

  // Level 2 from the menu; at rest nothing moves, so nothing is composed and no animation frame
  // runs.
  await clickNamed("PlayBtn");
  await until("level 2's board at rest", async () => {
    const s = await probe("state");
    return s.screen === "game" && s.level === 2 && s.atRest;
  }, 15);
  // A move by the plan, then the UNDO booster: the board is as it was.
  const before = JSON.stringify(await probe("balls"));
  const plan = (await probe("state")).next;
  await click(plan[0]);
  await until("the tap to lift a ball", async () => (await probe("state")).selected, 3);
  await click(plan[1]);
  await until("the move to end", async () => {
    const t = await probe("state");
    return t.atRest && !t.selected;
  }, 5);
  check(JSON.stringify(await probe("balls")) !== before, "the move changed the board");
  await clickNamed("UndoBtn");
  const undone = await until("the undo", async () => {
    const t = await probe("state");
    return t.atRest && JSON.stringify(await probe("balls")) === before;
  }, 5).catch(() => false);
  check(!!undone, "UNDO puts the board back as it was");

  await sleep(4000);  // the booster's count and the hint's glow settle
  const idle0 = await evaluate("window.tubesort.stats()");
  await sleep(3000);
  const idle1 = await evaluate("window.tubesort.stats()");
  const composed = idle1.composed - idle0.composed, animationFrames = idle1.animationFrames - idle0.animationFrames;
  console.log("idle level 2 at rest over 3 s: " + composed + " frames composed, " + animationFrames +
    " animation frames, " + (idle1.frames - idle0.frames) + " frames run in all");
  check(composed === 0 && animationFrames <= 2, "an idle page composes nothing and asks for no animation frames");

  // Turned to landscape on a screen of twice the pixel density: the canvas takes the device
  // pixels and the board is laid out again, every ball drawn where the game puts it.
  await cdp("Emulation.setDeviceMetricsOverride", { width: height, height: width, deviceScaleFactor: 2, mobile: false });
  const canvasSize = await until("the canvas at the new size", async () => {
    const size = await evaluate("[document.getElementById('game').width, document.getElementById('game').height]");
    return size[0] === height * 2 && size[1] === width * 2 ? size : null;
  }, 10);
  check(canvasSize[0] === height * 2, "the canvas is " + canvasSize.join(" x ") + " device pixels");
  await sleep(1500);
  const wideBalls = await probe("balls");
  let wideMatched = 0;
  for (const b of wideBalls) if (distance(await colourAt(b.x, b.y), b) < 90) wideMatched++;
  check(wideBalls.length > 0 && wideMatched === wideBalls.length,
    "landscape: " + wideMatched + " of " + wideBalls.length + " balls drawn in their colours");
  await screenshot("web_landscape");
  await cdp("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });

  // A warm start of the game, its remote tuning fetched from an address of the page's server and
  // its analytics events posted to another.
  await cdp("Page.navigate", { url: base + "?remote-config=remote-config.json&analytics-url=analytics" });
  const warm = await until("the warm start's first frame", async () => {
    const s = await evaluate("window.tubesort ? window.tubesort.stats() : null");
    return s && s.firstFrameMs > 0 ? s : null;
  }, 20);
  console.log("first frame " + warm.firstFrameMs.toFixed(1) + " ms after the page's start (a warm cache)");
  const fetched = await until("the remote tuning's request", async () => requests.includes("GET /remote-config.json"), 10)
    .catch(() => false);
  check(!!fetched, "the game fetched its remote tuning through the page's fetch");
  const posted = await until("the analytics events' post", async () => analyticsEvents.includes("app_open"), 10)
    .catch(() => false);
  check(!!posted, "the analytics events reach their server through the page's fetch: " + analyticsEvents.join(", "));
  await cdp("Page.navigate", { url: base + "?demo=18" });
  const bench = await until("the demo board's figures", () => evaluate("window.tubesort && window.tubesort.bench"), 60);
  console.log("busy 18-tube frame: p50 " + bench.busyFrameP50Ms + " ms, p99 " + bench.busyFrameP99Ms + " ms");
} catch (e) {
  check(false, e.message);
  const pageStatus = await evaluate("document.getElementById('status') ? document.getElementById('status').textContent : ''")
    .catch(() => "");
  if (pageStatus) console.log("the page says: " + pageStatus);
  console.log(consoleLines.slice(-40).join("\n"));
}
clearTimeout(timer);
finish(failures === 0 ? 0 : 1);
