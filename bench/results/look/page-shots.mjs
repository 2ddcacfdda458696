// The page at a phone's 360 x 640 (device pixel ratio 2) in headless Chromium: a fresh start
// past consent, then the player walked to the apples, to their shelf and to the counter, a
// screenshot at each. Build the page first (scripts/build-web.sh), then from the tree's root:
//   node bench/results/look/page-shots.mjs DIR
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  Finger, dismissTutorial, launch, newProfile, pageUrl, serve, sleep, tapOn, waitForShop, walkTo,
} from "../../../tests/web/harness.mjs";

const out = process.argv[2] || "bench/results/look/after";
mkdirSync(out, { recursive: true });
const stop = await serve();
const profile = newProfile();
const context = await launch(profile.dir);
try {
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(pageUrl);
  const finger = new Finger(await context.newCDPSession(page));
  await page.waitForFunction(() => window.shopfloor && shopfloor.screenRectOf("ConsentCanvas/GDPRPanel/Card/AcceptButton"),
                             null, { timeout: 30000, polling: 100 });
  await page.screenshot({ path: join(out, "page-consent.png") });
  await tapOn(page, finger, "ConsentCanvas/GDPRPanel/Card/AcceptButton");
  await waitForShop(page, 60000);
  await sleep(1500);
  await dismissTutorial(page, finger);
  await page.screenshot({ path: join(out, "page-first-frame.png") });
  for (const [path, name] of [["Inventories/AppleInventory", "page-apple-pile"],
                              ["Shelves/AppleShelf", "page-apple-shelf"],
                              ["Checkout/CashCounter/CashierPos", "page-counter"]]) {
    await walkTo(page, finger, path, { limitMs: 40000 }).catch((e) => console.error(String(e)));
    await sleep(2500);
    await dismissTutorial(page, finger).catch(() => {});
    await page.screenshot({ path: join(out, `${name}.png`) });
  }
} finally {
  await context.close();
  profile.remove();
  await stop();
}
