// What the browser test and the page benchmark share: the page served on 127.0.0.1 at one
// port for the whole run (local storage belongs to the origin, port included, so a reload
// finds its saves), a free one unless SHOPFLOOR_WEB_PORT names it, so two runs on one machine
// never talk to each other's server,
// Debian's Chromium headless through Playwright at a phone's viewport, touches sent through
// the DevTools protocol, and a finger that walks the player along the walkable path.
// Environment: SHOPFLOOR_PAGE_DIR (the built page), SHOPFLOOR_WEB_PORT, SHOPFLOOR_CHROMIUM (the
// browser, e.g. a wrapper that pins it to two cores), SHOPFLOOR_WEB_DPR (device pixel ratio).
import { spawn } from "node:child_process";
import { once } from "node:events";
import { createServer } from "node:net";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
export const pageDir = resolve(process.env.SHOPFLOOR_PAGE_DIR || join(here, "../../build/web/page"));
async function freePort() {
  const probe = createServer();
  probe.listen(0, "127.0.0.1");
  await once(probe, "listening");
  const { port: free } = probe.address();
  probe.close();
  await once(probe, "close");
  return free;
}
export const port = Number(process.env.SHOPFLOOR_WEB_PORT) || (await freePort());
export const origin = `http://127.0.0.1:${port}`;
export const pageUrl = `${origin}/index.html`;

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The page's own server (scripts/serve-web.sh: compressed copies, wasm type, cache headers);
// stopped by the returned function. `dir` serves another copy of the page; `onRequest` hears
// of every request: { line, status, coding, bytes, body } (bytes on the wire, headers
// included, and the body's).
export async function serve(dir = pageDir, { onRequest } = {}) {
  if (!existsSync(join(dir, "index.html"))) throw new Error(`no page in ${dir}: build it first`);
  const args = ["--port", String(port), "--bind", "127.0.0.1", "--dir", dir];
  if (!onRequest) args.push("--quiet");
  const server = spawn(join(here, "../../scripts/serve-web.sh"), args, { stdio: ["ignore", "ignore", "pipe"] });
  let errors = "", partial = "";
  server.stderr.on("data", (d) => {
    errors = (errors + d).slice(-2000);
    if (!onRequest) return;
    const lines = (partial + d).split("\n");
    partial = lines.pop();
    for (const l of lines) {
      const m = /"([^"]*)" (\d+) (\S+) (\d+) (\d+)$/.exec(l);
      if (m) onRequest({ line: m[1], status: Number(m[2]), coding: m[3], bytes: Number(m[4]), body: Number(m[5]) });
    }
  });
  for (let i = 0; i < 100; ++i) {
    if (server.exitCode !== null) throw new Error(`the page server stopped: ${errors}`);
    try {
      if ((await fetch(pageUrl)).ok) return () => { server.kill(); return once(server, "exit"); };
    } catch {
      // not listening yet
    }
    await sleep(50);
  }
  server.kill();
  throw new Error(`the page server did not answer on ${origin}`);
}

const chromiumArgs = [
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-first-run", "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
];

export const phone = {
  viewport: { width: 360, height: 640 }, deviceScaleFactor: Number(process.env.SHOPFLOOR_WEB_DPR || 2), hasTouch: true, isMobile: true,
};

// A browser whose profile (and so local storage) lives in `profileDir` across launches.
export async function launch(profileDir) {
  return chromium.launchPersistentContext(profileDir, {
    executablePath: process.env.SHOPFLOOR_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: chromiumArgs,
    chromiumSandbox: process.getuid?.() !== 0,  // root cannot use the sandbox
    ...phone,
  });
}

export function newProfile() {
  const dir = mkdtempSync(join(tmpdir(), "shopfloor-web-"));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// Opens the page and waits until the game has drawn a frame of a shop area with its player.
export async function openGame(page, { timeout = 30000 } = {}) {
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push(`page error: ${e.message}`));
  await page.goto(pageUrl);
  await waitForShop(page, timeout, lines);
  return lines;
}

// Reads a value from the page without counting as a user gesture. Playwright's page.evaluate
// runs as one, and the page's sound may start from it (an audio context made after a gesture
// starts running), so what a test reads before its first touch goes through here.
const quietSessions = new WeakMap();
export async function quietEvaluate(page, fn) {
  let cdp = quietSessions.get(page);
  if (!cdp) {
    cdp = await page.context().newCDPSession(page);
    quietSessions.set(page, cdp);
  }
  const r = await cdp.send("Runtime.evaluate", {
    expression: `(${fn})()`, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (r.exceptionDetails) throw new Error(`the page threw: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}

// Past the first loading screen (7 s), which takes every touch while it shows; a first start
// also counts as up once it asks for consent over that screen (the screen waits for the answer).
export async function waitForShop(page, timeout = 30000, lines = []) {
  const ready = () => Boolean(window.shopfloor && shopfloor.frames > 2 && shopfloor.scene >= 1 &&
                              shopfloor.playerPosition &&
                              (!shopfloor.loading ||
                               shopfloor.screenRectOf("ConsentCanvas/GDPRPanel/Card/AcceptButton")));
  const covered = () => Boolean(window.shopfloor && shopfloor.frames > 0 && shopfloor.loading);
  const end = Date.now() + timeout;
  while (!(await quietEvaluate(page, ready).catch(() => false))) {
    if (!lines.sawLoadingScreen && (await quietEvaluate(page, covered).catch(() => false)))
      lines.sawLoadingScreen = true;
    if (Date.now() > end)
      throw new Error(`the game did not come up within ${timeout} ms\npage said:\n${lines.join("\n")}`);
    await sleep(50);
  }
}

// The state of the page's audio contexts (emscripten's OpenAL keeps them in AL.contexts).
export const audioStates = (page) =>
  quietEvaluate(page, () =>
    typeof AL === "undefined" ? [] : Object.values(AL.contexts || {}).filter(Boolean).map((c) => c.audioCtx.state));

// Records every navigator.vibrate pattern into window.vibrations, before the page's scripts run.
export function recordVibrations(context) {
  return context.addInitScript(() => {
    window.vibrations = [];
    const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return real ? real(pattern) : true;
    };
  });
}

export const state = (page) =>
  quietEvaluate(page, () => ({
    frames: shopfloor.frames, firstFrameMs: shopfloor.firstFrameMs, fps: shopfloor.fps,
    scene: shopfloor.scene, player: shopfloor.playerPosition, money: shopfloor.money,
  }));

// One finger through the DevTools protocol, in CSS pixels of the viewport.
export class Finger {
  constructor(cdp) { this.cdp = cdp; }
  down(x, y) { return this.send("touchStart", [{ x, y, id: 1 }]); }
  move(x, y) { return this.send("touchMove", [{ x, y, id: 1 }]); }
  up() { return this.send("touchEnd", []); }
  send(type, touchPoints) { return this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints }); }
}

// A straight drag from (x1, y1) to (x2, y2) over `ms`, then held for `holdMs`, then lifted.
export async function drag(finger, [x1, y1], [x2, y2], ms, holdMs = 0) {
  await finger.down(x1, y1);
  await sleep(60);  // the joystick takes its anchor at a physics step
  const steps = Math.max(1, Math.round(ms / 16));
  for (let i = 1; i <= steps; ++i) {
    await finger.move(x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps);
    await sleep(16);
  }
  if (holdMs > 0) await sleep(holdMs);
  await finger.up();
}

// A tap of the finger on the middle of the interface object at `path`; false when it is not
// on screen.
export async function tapOn(page, finger, path) {
  const rect = await page.evaluate((p) => shopfloor.screenRectOf(p), path);
  if (!rect) return false;
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return [r.left, r.top];
  });
  const x = box[0] + rect[0] + rect[2] / 2, y = box[1] + rect[1] + rect[3] / 2;
  await finger.down(x, y);
  await sleep(80);
  await finger.up();
  await sleep(80);
  return true;
}

// Closes the full-screen ad on screen as a player does: an interstitial once its close button
// is there, a rewarded ad once it has paid. True when there was one.
export async function dismissAd(page, finger, { limitMs = 10000 } = {}) {
  const end = Date.now() + limitMs;
  let seen = false;
  for (;;) {
    const ad = await page.evaluate(() => shopfloor.houseAd);
    if (!ad) return seen;
    seen = true;
    if (ad.canClose && (ad.format === "interstitial" || ad.rewarded)) await tapOn(page, finger, "HouseAds/Ad/Close");
    if (Date.now() > end) throw new Error(`the ad is still up after ${limitMs} ms`);
    await sleep(100);
  }
}

// Where the tutorial's OK button sits on the phone's 360 x 640 screen: 250 of the layout's
// 1280 units above the bottom edge, in the middle.
export const okButton = [180, 640 - 125];

// If a tutorial step is up, waits for its OK button and taps it, as a player would.
export async function dismissTutorial(page, finger) {
  if ((await page.evaluate(() => shopfloor.tutorialStep)) < 0) return false;
  await page.waitForFunction(() => shopfloor.tutorialOk, null, { timeout: 10000, polling: 50 });
  await sleep(350);  // the button pops up over 0.25 s
  await finger.down(...okButton);
  await sleep(60);
  await finger.up();
  await page.waitForFunction(() => shopfloor.tutorialStep < 0, null, { timeout: 5000, polling: 50 });
  return true;
}

// Steers the joystick like a finger towards each corner of the walkable path to the object at
// `path` (screen right is the shop's +x, screen up its +z), until the player is there.
export async function walkTo(page, finger, path, { limitMs = 30000 } = {}) {
  const anchor = [180, 448];  // low on the screen, where a thumb rests
  const reach = 40;           // CSS pixels between the press and the finger
  const arrive = 0.35;        // metres from a corner that count as there
  const plan = async () => {
    const corners = await page.evaluate((p) => shopfloor.pathTo(p), path);
    if (!corners) throw new Error(`no walkable path to ${path}`);
    return corners;
  };
  let corners = await plan();
  let next = 0;
  await finger.down(...anchor);
  await sleep(60);
  const start = Date.now();
  let lastPlace = null, lastProgress = Date.now();
  try {
    while (Date.now() - start < limitMs) {
      if (await page.evaluate(() => shopfloor.houseAd)) {  // an interstitial: close it, go on
        await finger.up();
        await dismissAd(page, finger);
      } else if ((await page.evaluate(() => shopfloor.tutorialStep)) >= 0) {  // a step stops the player
        await finger.up();
        await dismissTutorial(page, finger);
        await finger.down(...anchor);
        await sleep(60);
        lastProgress = Date.now();
      }
      const p = await page.evaluate(() => shopfloor.playerPosition);
      if (!p) throw new Error("the player is gone");
      const far = (c) => Math.hypot(c[0] - p[0], c[2] - p[2]);
      while (next < corners.length && far(corners[next]) < arrive) ++next;
      if (next === corners.length) return p;
      const c = corners[next];
      const d = Math.hypot(c[0] - p[0], c[2] - p[2]);
      await finger.move(anchor[0] + ((c[0] - p[0]) / d) * reach, anchor[1] - ((c[2] - p[2]) / d) * reach);
      if (!lastPlace || Math.hypot(p[0] - lastPlace[0], p[2] - lastPlace[2]) > 0.05) {
        lastPlace = p;
        lastProgress = Date.now();
      } else if (Date.now() - lastProgress > 700) {  // held up (a customer, the door): plan again
        corners = await plan();
        next = 0;
        lastProgress = Date.now();
      }
      await sleep(30);
    }
  } finally {
    await finger.up();
  }
  throw new Error(`walk to ${path}: not there after ${limitMs} ms`);
}
