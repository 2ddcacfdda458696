// The page's figures in headless Chromium at a phone's viewport, served by scripts/serve-web.sh:
// the page's files (raw and their gzip and brotli copies); the bytes on the wire and the time
// from navigation to the first frame on a first visit (a fresh profile: nothing cached, until
// the service worker has kept the page's files) and on a second one (the browser closed and
// opened again); frames per second in shop area 1 with all eight shelves bought, set up
// through saved state written before the page loads (as bench/AreaBench.cpp does natively).
// Prints JSON. Build the page first (scripts/build-web.sh), then:
//   node bench/web/page-bench.mjs [--seconds S] [--loads N]
import { existsSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { launch, newProfile, openGame, origin, pageDir, quietEvaluate, serve, sleep } from "../../tests/web/harness.mjs";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = arg("--seconds", 10);
const loads = arg("--loads", 3);

function downloads() {
  const files = {};
  const total = { raw: 0, gzip: 0, br: 0 };
  const size = (f) => (existsSync(f) ? statSync(f).size : null);
  for (const name of readdirSync(pageDir).sort()) {
    if (/\.(gz|br)$/.test(name) || !statSync(join(pageDir, name)).isFile()) continue;
    const f = join(pageDir, name);
    const entry = { raw: size(f), gzip: size(`${f}.gz`) ?? size(f), br: size(`${f}.br`) ?? size(f) };
    files[name] = entry;
    for (const k of Object.keys(total)) total[k] += entry[k];
  }
  return { files, total };
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Every request the server answers, while `log` is set.
let log = null;
const heard = (r) => log?.push(r);
const summary = (requests) => ({
  bytes: requests.reduce((n, r) => n + r.bytes, 0),
  bodyBytes: requests.reduce((n, r) => n + r.body, 0),
  requests: requests.map((r) => `${r.line.split(" ")[1]} ${r.status} ${r.coding} ${r.bytes}`),
});

// The service worker has kept every file it keeps (the first visit is over then).
const cacheFilled = (page) =>
  quietEvaluate(page, async () => {
    const keys = await caches.keys();
    if (keys.length !== 1 || !navigator.serviceWorker.controller) return false;
    return (await (await caches.open(keys[0])).keys()).length;
  });

// One visit in a browser started for it (`context` null) or in a new tab of a running one.
async function visit(profile, { first, context = null }) {
  const own = !context;
  if (own) context = await launch(profile.dir);
  const page = own ? context.pages()[0] || (await context.newPage()) : await context.newPage();
  log = [];
  await openGame(page);
  const ms = await page.evaluate(() => shopfloor.firstFrameMs);
  if (first) {
    for (let i = 0; i < 200 && !(await cacheFilled(page)); ++i) await sleep(50);
  }
  await sleep(1000);  // anything late (icons, the service worker's own checks)
  const requests = log;
  log = null;
  if (own) await context.close();
  else await page.close();
  return { ms, ...summary(requests) };
}

// Per load: a first visit in a fresh profile, a second after the browser was closed and
// started again, a third in a new tab of that browser still running (as on a phone, where the
// browser stays up and its GPU process with it).
async function visits() {
  const first = [], second = [], tab = [];
  for (let i = 0; i < loads; ++i) {
    const profile = newProfile();
    first.push(await visit(profile, { first: true }));
    second.push(await visit(profile, { first: false }));
    const running = await launch(profile.dir);
    await visit(profile, { first: false, context: running });  // warms the new browser up
    tab.push(await visit(profile, { first: false, context: running }));
    await running.close();
    profile.remove();
  }
  const figures = (v) => ({
    firstFrameMs: v.map((x) => Math.round(x.ms)), medianFirstFrameMs: Math.round(median(v.map((x) => x.ms))),
    wireBytes: median(v.map((x) => x.bytes)), bodyBytes: median(v.map((x) => x.bodyBytes)), requests: v[0].requests,
  });
  return { firstVisit: figures(first), secondVisit: figures(second), secondVisitBrowserRunning: figures(tab) };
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

const stop = await serve(pageDir, { onRequest: heard });
try {
  const report = { downloads: downloads(), ...(await visits()), fullShop: await fullShopFps() };
  console.log(JSON.stringify(report, null, 2));
} finally {
  stop();
}
