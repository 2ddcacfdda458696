// The page's figures in headless Chromium at a phone's viewport: what a phone downloads (raw
// and gzip), the time from navigation to the first frame (fresh profiles, so nothing is
// cached), and frames per second in shop area 1 with all eight shelves bought, set up through
// saved state written before the page loads (as bench/AreaBench.cpp does natively). Prints
// JSON. Build the page first (scripts/build-web.sh), then:
//   node bench/web/page-bench.mjs [--seconds S] [--loads N]
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launch, newProfile, openGame, origin, pageDir, serve, sleep } from "../../tests/web/harness.mjs";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = arg("--seconds", 10);
const loads = arg("--loads", 3);

function downloads() {
  const files = {};
  let raw = 0, gzip = 0;
  for (const name of readdirSync(pageDir).sort()) {
    const bytes = readFileSync(join(pageDir, name));
    if (!statSync(join(pageDir, name)).isFile()) continue;
    const packed = gzipSync(bytes, { level: 9 }).length;
    files[name] = { raw: bytes.length, gzip: packed };
    raw += bytes.length;
    gzip += packed;
  }
  return { files, total: { raw, gzip } };
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function firstFrames() {
  const times = [], started = [];
  for (let i = 0; i < loads; ++i) {
    const profile = newProfile();
    const context = await launch(profile.dir);
    const page = context.pages()[0] || (await context.newPage());
    const lines = await openGame(page);
    times.push(await page.evaluate(() => shopfloor.firstFrameMs));
    started.push(...lines.filter((l) => l.includes("started")));
    await context.close();
    profile.remove();
  }
  return { ms: times.map((t) => Math.round(t)), medianMs: Math.round(median(times)), started };
}

// All eight shelves and their assistants, spawners at 3 s, the cashier hired, area 2 open.
const fullShop = {
  save: { unlockNum1: "i:7", c11: "f:3", c21: "f:3" },
  prefs: { FirstCustomer: "i:1", Cashier1: "i:1", Area2: "i:1" },
};
for (const p of ["apple", "milk", "water", "cereal", "banana", "egg", "fish", "meat"]) {
  fullShop.save[`${p}1`] = "b:1";
  fullShop.save[`${p}d1`] = "b:1";
}

async function fullShopFps() {
  const profile = newProfile();
  const context = await launch(profile.dir);
  const page = context.pages()[0] || (await context.newPage());
  await openGame(page);  // a fresh game: area 1 is prepared and saved
  await sleep(500);
  // Leave the game first (it saves on pagehide), then write the full shop over its saves.
  await page.goto(`${origin}/robots.txt`);
  await page.evaluate((shop) => {
    for (const [store, keys] of Object.entries(shop))
      for (const [key, value] of Object.entries(keys)) localStorage.setItem(`shopfloor/${store}/${key}`, value);
  }, fullShop);
  await openGame(page);
  await sleep(3000);  // warm-up: meshes made, buffers grown, first customers in
  const samples = [], cpu = [];
  const start = await page.evaluate(() => ({ frames: shopfloor.frames, t: performance.now() }));
  for (let s = 0; s < seconds * 10; ++s) {
    await sleep(100);
    cpu.push(await page.evaluate(() => [shopfloor.worldMs, shopfloor.drawMs]));
    if (s % 10 === 9) samples.push(await page.evaluate(() => shopfloor.fps));
  }
  const end = await page.evaluate(() => ({ frames: shopfloor.frames, t: performance.now() }));
  // The game kept the saved shop (a first-run reset would have written the shelves off).
  const shelves = await page.evaluate((keys) =>
    keys.filter((k) => localStorage.getItem(`shopfloor/save/${k}`) === "b:1").length,
    ["apple1", "milk1", "water1", "cereal1", "banana1", "egg1", "fish1", "meat1"]);
  await page.screenshot({ path: join(pageDir, "../page-bench.png") });
  await context.close();
  profile.remove();
  return {
    seconds,
    fps: Math.round(((end.frames - start.frames) * 10000) / (end.t - start.t)) / 10,
    perSecond: samples.map((f) => Math.round(f * 10) / 10),
    // CPU time of the main thread's parts of a frame (the GPU's share is not in these).
    medianWorldMs: Math.round(median(cpu.map((c) => c[0])) * 100) / 100,
    medianDrawMs: Math.round(median(cpu.map((c) => c[1])) * 100) / 100,
    shelvesBought: shelves,
    screenshot: join(pageDir, "../page-bench.png"),
  };
}

const stop = await serve();
try {
  const report = { downloads: downloads(), firstFrame: await firstFrames(), fullShop: await fullShopFps() };
  console.log(JSON.stringify(report, null, 2));
} finally {
  stop();
}
