// The browser build in headless Chromium at a phone's viewport (360×640 CSS pixels, device
// pixel ratio 2, touch), served by scripts/serve-web.sh: the page comes up and asks for
// consent over the shop, a tap on accept lets the game start, a touch drag moves the player, money earned is still there after a reload, after the
// browser is closed and opened again, and offline; the service worker keeps the page's files
// and a new build replaces them without touching the saves; the manifest makes an
// installable app; a rewarded ad watched to the end pays, and ?fps shows the frame-time
// readout. Then the server's headers. Build the page first (scripts/build-web.sh);
// scripts/test.sh does both.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, mkdirSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { after, before, describe, test } from "node:test";
import { join } from "node:path";
import { changedShare, colourCount, decodePng, pixel } from "./png.mjs";
import {
  Finger, audioStates, dismissAd, dismissTutorial, drag, launch, newProfile, openGame, origin,
  pageDir, pageUrl, port, quietEvaluate, recordVibrations, serve, sleep, state, tapOn, walkTo,
  waitForShop,
} from "./harness.mjs";

const shots = process.env.SHOPFLOOR_WEB_SHOTS || join(pageDir, "../page-test");
mkdirSync(shots, { recursive: true });

// The page's own files (not the compressed copies), and the version in its service worker.
const pageFiles = () => readdirSync(pageDir).filter((f) => !/\.(gz|br)$/.test(f)).sort();
const versionIn = (dir) => /const VERSION = "([^"]+)"/.exec(readFileSync(join(dir, "sw.js"), "utf8"))[1];

// What the service worker has: its state, the caches, the files in the page's cache.
const serviceWorker = (page) =>
  quietEvaluate(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const keys = await caches.keys();
    const files = [];
    for (const key of keys)
      for (const r of await (await caches.open(key)).keys()) files.push(new URL(r.url).pathname.slice(1));
    return {
      active: registration?.active?.state ?? null, controlled: Boolean(navigator.serviceWorker.controller),
      keys, files: files.sort(),
    };
  });

async function until(what, fn, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error(`not within ${timeout} ms: ${what}`);
    await sleep(100);
  }
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  writeFileSync(join(shots, `${name}.png`), png);
  return decodePng(png);
}

describe("the page in a phone's browser", { timeout: 240000 }, () => {
  let stop, profile, context, page, finger, lines, earned;

  before(async () => {
    stop = await serve();
    profile = newProfile();
    context = await launch(profile.dir);
    await recordVibrations(context);
    page = context.pages()[0] || (await context.newPage());
    finger = new Finger(await context.newCDPSession(page));
  });

  after(async () => {
    await context?.close();
    profile?.remove();
    stop?.();
  });

  test("loads and draws its first frame over the whole phone screen", async () => {
    lines = await openGame(page);
    assert.ok(lines.sawLoadingScreen, "the first start goes through the loading screen");
    const s = await state(page);
    assert.ok(s.firstFrameMs > 0, "the first frame's time is known");
    const image = await screenshot(page, "first-frame");
    assert.equal(image.width, 720);
    assert.equal(image.height, 1280);
    // The canvas covers the screen: no page background (#1b2333) shows at the corners.
    for (const [x, y] of [[2, 2], [717, 2], [2, 1277], [717, 1277]])
      assert.notDeepEqual(pixel(image, x, y).slice(0, 3), [0x1b, 0x23, 0x33], `corner ${x},${y}`);
    assert.ok(colourCount(image) > 40, `a drawn shop has many colours, saw ${colourCount(image)}`);
    assert.ok(!lines.some((l) => l.startsWith("page error")), lines.join("\n"));
  });

  test("a first start asks for consent; a tap on accept lets the game start, and its sound", async () => {
    const asking = () => quietEvaluate(page, () => shopfloor.screenRectOf("ConsentCanvas/GDPRPanel/Card/AcceptButton"));
    const end = Date.now() + 10000;
    while (!(await asking()) && Date.now() < end) await sleep(50);
    assert.ok(await asking(), "the consent panel is up");
    await screenshot(page, "consent");
    assert.ok((await audioStates(page)).length > 0, "the game opened its sound");
    assert.ok((await audioStates(page)).every((s) => s !== "running"), "sound waits for a gesture");
    const stillBefore = (await state(page)).player;
    await drag(finger, [180, 460], [180, 400], 300, 300);  // on the panel: the player stays
    const stillAfter = (await state(page)).player;
    assert.ok(Math.hypot(stillAfter[0] - stillBefore[0], stillAfter[2] - stillBefore[2]) < 0.01,
              "nothing moves before consent");
    assert.ok(await tapOn(page, finger, "ConsentCanvas/GDPRPanel/Card/AcceptButton"));
    await sleep(200);
    assert.equal(await asking(), null, "the panel is gone");
    assert.ok((await audioStates(page)).every((s) => s === "running"), "sound runs after the tap");
    const started = await page.evaluate(() => shopfloor.events.map((e) => e.start).filter(Boolean));
    assert.ok(started.includes("analytics") && started.includes("attribution"), started.join(", "));
    await waitForShop(page);  // the rest of the loading screen
  });

  test("a fresh game's first tutorial step covers the shop until its OK is tapped", async () => {
    await page.waitForFunction(() => shopfloor.tutorialStep === 0 && shopfloor.tutorialOk, null,
                               { timeout: 20000, polling: 50 });
    await sleep(350);  // OK has popped up
    const image = await screenshot(page, "tutorial-step");
    // The instruction panel's cream face in the upper third, the OK button's green below.
    const face = pixel(image, 50, 300);
    assert.ok(face[0] > 230 && face[1] > 225 && face[2] > 205, `panel face ${face}`);
    const ok = pixel(image, 300, 1280 - 250);
    assert.ok(ok[1] > ok[0] + 60 && ok[1] > ok[2] + 60, `OK button ${ok}`);
    assert.ok(await dismissTutorial(page, finger), "the step was up");
    assert.equal((await state(page)).player !== null, true);
    assert.equal(await page.evaluate(() => shopfloor.tutorialStep), -1);
  });

  test("a touch drag up the screen walks the player up the shop", async () => {
    const before = (await state(page)).player;
    const shotBefore = await screenshot(page, "before-drag");
    await drag(finger, [180, 460], [180, 400], 300, 900);
    await sleep(300);  // the character stops
    const after = (await state(page)).player;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    assert.ok(moved > 1, `the player moved ${moved.toFixed(2)} m`);
    assert.ok(after[2] - before[2] > Math.abs(after[0] - before[0]), "mostly up the screen (+z)");
    const shotAfter = await screenshot(page, "after-drag");
    const share = changedShare(shotBefore, shotAfter);
    assert.ok(share > 0.05, `the view followed the player (${(share * 100).toFixed(1)} % of pixels changed)`);
  });

  test("the page installs its service worker, which keeps the files a start needs", async () => {
    const sw = await until("the service worker is active and controls the page", async () => {
      const s = await serviceWorker(page);
      return s.active === "activated" && s.controlled && s.files.length > 0 ? s : null;
    });
    assert.deepEqual(sw.keys, [`shopfloor-${versionIn(pageDir)}`], "one cache, named after this build");
    const needed = pageFiles().filter((f) => !/^(icon-512|icon-maskable|apple-touch-icon)|^sw\.js$/.test(f));
    assert.deepEqual(sw.files, needed);
    assert.ok(needed.some((f) => /^shopfloor\.[0-9a-f]{10}\.wasm$/.test(f)), needed.join(" "));
  });

  test("a mouse drag walks the player too", async () => {
    const before = (await state(page)).player;
    await page.mouse.move(180, 460);
    await page.mouse.down();
    await sleep(60);
    for (let i = 1; i <= 10; ++i) {
      await page.mouse.move(180 - 4 * i, 460);
      await sleep(16);
    }
    await sleep(600);
    await page.mouse.up();
    await sleep(300);
    const after = (await state(page)).player;
    assert.ok(before[0] - after[0] > 0.5, `left by ${(before[0] - after[0]).toFixed(2)} m`);
  });

  test("money earned at the counter vibrates, and is still there after a reload and a new browser", async () => {
    await walkTo(page, finger, "Inventories/AppleInventory");
    await sleep(1500);  // apples onto the stack, one every 0.3 s
    await walkTo(page, finger, "Shelves/AppleShelf");
    await sleep(1000);
    await walkTo(page, finger, "Checkout/CashCounter/CashierPos");
    await page.waitForFunction(() => shopfloor.money > 0, null, { timeout: 90000, polling: 100 });
    await sleep(500);
    earned = (await state(page)).money;
    await screenshot(page, "earned");
    const vibrations = await page.evaluate(() => window.vibrations);
    assert.ok(vibrations.length > 0, "serving and collecting vibrate");
    for (const v of vibrations)
      assert.ok(Array.isArray(v) && v.length % 2 === 1 && v.every((ms) => ms > 0 && ms <= 100), JSON.stringify(v));

    await page.reload();
    await waitForShop(page);
    const reloaded = (await state(page)).money;
    assert.ok(reloaded >= earned, `after a reload: ${reloaded}, earned ${earned}`);

    await context.close();
    context = await launch(profile.dir);
    page = context.pages()[0] || (await context.newPage());
    await openGame(page);
    const reopened = (await state(page)).money;
    assert.ok(reopened >= earned, `in a new browser: ${reopened}, earned ${earned}`);
    await screenshot(page, "reopened");
  });

  test("a rewarded ad watched to the end pays, one closed early does not", async () => {
    finger = new Finger(await context.newCDPSession(page));  // the browser was opened again
    await dismissAd(page, finger);
    const ready = () => page.evaluate(() => shopfloor.requestRewardedCash());
    const askUntilShown = async () => {
      const end = Date.now() + 15000;
      while (!(await ready())) {
        assert.ok(Date.now() < end, "a rewarded ad loads");
        await sleep(200);
      }
    };
    const before = (await state(page)).money;
    await askUntilShown();
    await sleep(1000);
    assert.equal((await page.evaluate(() => shopfloor.houseAd)).format, "rewarded");
    await screenshot(page, "rewarded-running");
    assert.ok(await tapOn(page, finger, "HouseAds/Ad/Close"), "left after a second");
    await sleep(300);
    assert.equal((await state(page)).money, before, "closed early: nothing");

    await askUntilShown();
    await page.waitForFunction(() => shopfloor.houseAd && shopfloor.houseAd.rewarded, null, { timeout: 15000, polling: 100 });
    await screenshot(page, "rewarded-done");
    assert.ok(await tapOn(page, finger, "HouseAds/Ad/Close"));
    await sleep(300);
    assert.equal(await page.evaluate(() => shopfloor.houseAd), null, "the ad is gone");
    const paid = (await state(page)).money - before;
    assert.equal(paid, 100, "the cash reward of a new game: 50 × 1, at least 100");
    const watched = await page.evaluate(() => shopfloor.events.filter((e) => e.event === "video_ads_watch").map((e) => e.params.result));
    assert.deepEqual(watched.slice(-2), ["watched", "watched"]);
  });

  test("?fps shows the frame-time readout in the upper right, and nothing shows it without", async () => {
    const cyan = (image, x0, y0, x1, y1) => {
      let n = 0;
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x) {
          const [r, g, b] = pixel(image, x, y);
          n += r < 60 && g > 200 && b > 200;
        }
      return n;
    };
    const withFps = await context.newPage();
    await withFps.goto(`${pageUrl}?fps`);
    await waitForShop(withFps);
    await sleep(500);
    const shown = decodePng(await withFps.screenshot());
    await withFps.close();
    const plain = await screenshot(page, "no-readout");
    assert.ok(cyan(shown, 360, 0, 720, 80) > 50, "the readout's cyan text in the upper right");
    assert.equal(cyan(plain, 360, 0, 720, 80), 0, "no readout in normal play");
  });

  test("when local storage refuses to store, the page says progress is not being saved until a write lasts", async () => {
    // A full quota for the save's entries, and a private window with no local storage at all.
    const refusals = [
      ["storage full", () => {
        const real = Storage.prototype.setItem;
        window.refuseStorage = true;
        Storage.prototype.setItem = function (key, value) {
          if (window.refuseStorage && key.startsWith("shopfloor/save/"))
            throw new DOMException("quota exceeded", "QuotaExceededError");
          return real.call(this, key, value);
        };
      }],
      ["no storage", () => {
        Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
      }],
    ];
    for (const [word, refuse] of refusals) {
      const own = newProfile();
      const browser = await launch(own.dir);
      try {
        await browser.addInitScript(refuse);
        const tab = browser.pages()[0] || (await browser.newPage());
        await openGame(tab);
        await tab.waitForFunction((w) => shopfloor.saveTrouble === w, word, { timeout: 10000, polling: 100 });
        await screenshot(tab, `save-${word.replace(" ", "-")}`);
        if (word === "storage full") {
          // Room again, and the page hidden and shown: saving on hide writes what did not last.
          await tab.evaluate(() => {
            window.refuseStorage = false;
            for (const hidden of [true, false]) {
              Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
              Object.defineProperty(document, "visibilityState", {
                configurable: true, get: () => (hidden ? "hidden" : "visible"),
              });
              document.dispatchEvent(new Event("visibilitychange"));
            }
          });
          await tab.waitForFunction(() => shopfloor.saveTrouble === null, null, { timeout: 10000, polling: 100 });
          const saved = await tab.evaluate(() => localStorage.getItem("shopfloor/save/TutorialIndex"));
          assert.ok(saved !== null, "what could not be stored is stored now");
        }
      } finally {
        await browser.close();
        own.remove();
      }
    }
  });

  test("with the browser offline, a reload starts the game and the saved money is there", async () => {
    await context.setOffline(true);
    try {
      assert.equal(await quietEvaluate(page, () => navigator.onLine), false);
      await page.reload();
      await waitForShop(page);
      const offline = (await state(page)).money;
      assert.ok(offline >= earned, `offline: ${offline}, earned ${earned}`);
      await screenshot(page, "offline");
    } finally {
      await context.setOffline(false);
    }
  });

  test("a new build replaces the cache, drops the old one and keeps the saves", async () => {
    const saves = () => quietEvaluate(page, () =>
      JSON.stringify(Object.keys(localStorage).filter((k) => k.startsWith("shopfloor/")).sort().map((k) => [k, localStorage.getItem(k)])));
    // Leave the game first (it saves on pagehide), so the saves stand still while we look.
    await page.goto(`${origin}/robots.txt`);
    const before = await saves();
    assert.ok(before.includes("shopfloor/save/"), "the game has saved");
    // The "new build": the same files with another version in the service worker.
    const next = mkdtempSync(join(tmpdir(), "shopfloor-next-"));
    cpSync(pageDir, next, { recursive: true });
    const version = versionIn(pageDir);
    writeFileSync(join(next, "sw.js"), readFileSync(join(next, "sw.js"), "utf8").replace(version, `${version}b`));
    rmSync(join(next, "sw.js.gz"));
    rmSync(join(next, "sw.js.br"));
    await stop();
    stop = await serve(next);
    try {
      // The update runs with the game left, so nothing but the update could change the saves.
      await quietEvaluate(page, async () => (await navigator.serviceWorker.getRegistration()).update());
      const sw = await until("the new build's cache is the only one", async () => {
        const s = await serviceWorker(page);
        return s.keys.length === 1 && s.keys[0] === `shopfloor-${version}b` && s.active === "activated" ? s : null;
      });
      assert.ok(sw.files.includes("index.html"));
      assert.equal(await saves(), before, "the saves are as they were");
      await page.goto(pageUrl);
      await waitForShop(page);
      assert.ok((await state(page)).money >= earned, "the money is still there");
    } finally {
      await stop();
      stop = await serve();
      rmSync(next, { recursive: true, force: true });
    }
  });

  test("the manifest is valid, the app installable, and its icons load", async () => {
    await openGame(page);
    const cdp = await context.newCDPSession(page);
    const { url, errors, data } = await cdp.send("Page.getAppManifest");
    assert.equal(url, `${origin}/manifest.webmanifest`);
    assert.deepEqual(errors, [], "Chromium reads the manifest without a complaint");
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, "Shopfloor");
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, manifest.short_name);
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.orientation, "portrait");
    for (const colour of [manifest.theme_color, manifest.background_color]) assert.match(colour, /^#[0-9a-f]{6}$/);
    assert.ok(new URL(manifest.start_url, url).href.startsWith(new URL(manifest.scope, url).href));
    const { installabilityErrors } = await until("the installability check", () =>
      cdp.send("Page.getInstallabilityErrors").catch(() => null));
    assert.deepEqual(installabilityErrors, [], "Chromium would install it");
    const purposes = new Set();
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, url));
      assert.equal(response.status, 200, icon.src);
      assert.equal(response.headers.get("content-type"), "image/png");
      const image = decodePng(Buffer.from(await response.arrayBuffer()));
      assert.equal(`${image.width}x${image.height}`, icon.sizes, icon.src);
      const corner = pixel(image, 0, 0)[3], middle = pixel(image, image.width >> 1, image.height >> 1)[3];
      assert.equal(middle, 255, `${icon.src}: drawn in the middle`);
      // A maskable icon fills its square (the phone cuts the shape); the other is rounded.
      assert.equal(corner, icon.purpose === "maskable" ? 255 : 0, `${icon.src}: corner alpha`);
      purposes.add(`${icon.purpose} ${icon.sizes}`);
    }
    for (const want of ["any 192x192", "any 512x512", "maskable 512x512"]) assert.ok(purposes.has(want), want);
  });

  test("on a landscape screen the game keeps a centred portrait column", async () => {
    const wide = await context.newPage();
    await wide.setViewportSize({ width: 1280, height: 720 });
    await openGame(wide);
    const box = await wide.evaluate(() => {
      const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
      return { left: r.left, width: r.width, height: r.height, pixels: [c.width, c.height] };
    });
    assert.equal(Math.round(box.height), 720);
    assert.equal(Math.round(box.width), 405);  // 9:16
    assert.equal(Math.round(box.left), Math.round((1280 - 405) / 2));
    assert.deepEqual(box.pixels, [810, 1440]);  // drawn at the device pixel ratio
    await wide.screenshot({ path: join(shots, "landscape.png") });
    await wide.close();
  });
});

// A GET with exactly the headers given (node's fetch would add and undo its own encoding).
function get(path, headers = {}) {
  return new Promise((done, fail) => {
    const req = request({ host: "127.0.0.1", port, path, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", fail);
    req.end();
  });
}

describe("the page's server", { timeout: 30000 }, () => {
  let stop;
  before(async () => { stop = await serve(); });
  after(async () => { await stop?.(); });

  const wasm = () => pageFiles().find((f) => f.endsWith(".wasm"));
  const raw = (name) => readFileSync(join(pageDir, name));

  test("sends the copy the browser accepts, decoding to the file itself", async () => {
    const cases = [
      { accept: "gzip, deflate, br", coding: "br" },
      { accept: "gzip", coding: "gzip" },
      { accept: "br;q=0, gzip;q=0.5", coding: "gzip" },
      { accept: "identity", coding: undefined },
      { accept: undefined, coding: undefined },
    ];
    for (const name of [wasm(), "index.html", "sw.js"]) {
      for (const c of cases) {
        const r = await get(`/${name}`, c.accept === undefined ? {} : { "Accept-Encoding": c.accept });
        const what = `${name} with ${c.accept}`;
        assert.equal(r.status, 200, what);
        assert.equal(r.headers["content-encoding"], c.coding, what);
        assert.equal(r.headers.vary, "Accept-Encoding", what);
        assert.equal(Number(r.headers["content-length"]), r.body.length, what);
        const decoded = c.coding === "br" ? brotliDecompressSync(r.body) : c.coding === "gzip" ? gunzipSync(r.body) : r.body;
        assert.ok(decoded.equals(raw(name)), `${what}: the copy is of this build`);
      }
    }
  });

  test("types and cache headers: hashed files for a year, the rest asked again", async () => {
    const cases = [
      { path: `/${wasm()}`, type: "application/wasm", cache: "public, max-age=31536000, immutable" },
      { path: `/${pageFiles().find((f) => f.endsWith(".js") && f !== "sw.js")}`, type: "text/javascript; charset=utf-8", cache: "public, max-age=31536000, immutable" },
      { path: "/", type: "text/html; charset=utf-8", cache: "no-cache" },
      { path: "/sw.js", type: "text/javascript; charset=utf-8", cache: "no-cache" },
      { path: "/manifest.webmanifest", type: "application/manifest+json", cache: "no-cache" },
      { path: `/${pageFiles().find((f) => f.startsWith("icon-512"))}`, type: "image/png", cache: "public, max-age=31536000, immutable" },
    ];
    for (const c of cases) {
      const r = await get(c.path, { "Accept-Encoding": "br" });
      assert.equal(r.status, 200, c.path);
      assert.equal(r.headers["content-type"], c.type, c.path);
      assert.equal(r.headers["cache-control"], c.cache, c.path);
      const again = await get(c.path, { "Accept-Encoding": "br", "If-None-Match": r.headers.etag });
      assert.equal(again.status, 304, `${c.path}: unchanged costs no body`);
      assert.equal(again.body.length, 0);
    }
  });

  test("answers 404 outside the page and for the compressed copies' own names", async () => {
    for (const path of ["/nothing.js", "/index.html.gz", "/sw.js.br", "/../CMakeLists.txt", "/%2e%2e/CMakeLists.txt"]) {
      const r = await get(path);
      assert.equal(r.status, 404, path);
    }
  });
});
