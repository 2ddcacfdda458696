// The browser build in headless Chromium at a phone's viewport (360×640 CSS pixels, device
// pixel ratio 2, touch): the page comes up and draws the shop, a touch drag moves the player,
// and money earned is still there after a reload and after the browser is closed and opened
// again. Build the page first (scripts/build-web.sh); scripts/test.sh does both.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { join } from "node:path";
import { changedShare, colourCount, decodePng, pixel } from "./png.mjs";
import {
  Finger, audioStates, dismissTutorial, drag, launch, newProfile, openGame, pageDir, recordVibrations,
  serve, sleep, state, walkTo, waitForShop,
} from "./harness.mjs";

const shots = process.env.SHOPFLOOR_WEB_SHOTS || join(pageDir, "../page-test");
mkdirSync(shots, { recursive: true });

async function screenshot(page, name) {
  const png = await page.screenshot();
  writeFileSync(join(shots, `${name}.png`), png);
  return decodePng(png);
}

describe("the page in a phone's browser", { timeout: 240000 }, () => {
  let stop, profile, context, page, finger, lines;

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

  test("a touch drag up the screen walks the player up the shop, and sound starts with it", async () => {
    assert.ok((await audioStates(page)).length > 0, "the game opened its sound");
    assert.ok((await audioStates(page)).every((s) => s !== "running"), "sound waits for a gesture");
    const before = (await state(page)).player;
    const shotBefore = await screenshot(page, "before-drag");
    await drag(finger, [180, 460], [180, 400], 300, 900);
    await sleep(300);  // the character stops
    const after = (await state(page)).player;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    assert.ok(moved > 1, `the player moved ${moved.toFixed(2)} m`);
    assert.ok(after[2] - before[2] > Math.abs(after[0] - before[0]), "mostly up the screen (+z)");
    assert.ok((await audioStates(page)).every((s) => s === "running"), "sound runs after the touch");
    const shotAfter = await screenshot(page, "after-drag");
    const share = changedShare(shotBefore, shotAfter);
    assert.ok(share > 0.05, `the view followed the player (${(share * 100).toFixed(1)} % of pixels changed)`);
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

  test("money earned at the counter vibrates, and is still there after a reload and a new browser", async () => {
    await walkTo(page, finger, "Inventories/AppleInventory");
    await sleep(1500);  // apples onto the stack, one every 0.3 s
    await walkTo(page, finger, "Shelves/AppleShelf");
    await sleep(1000);
    await walkTo(page, finger, "Checkout/CashCounter/CashierPos");
    await page.waitForFunction(() => shopfloor.money > 0, null, { timeout: 90000, polling: 100 });
    await sleep(500);
    const earned = (await state(page)).money;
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
