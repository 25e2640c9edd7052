#!/usr/bin/env node
// Plays the web build by finger on phone, landscape and tablet pages: every press lands on the
// centre of a button as the page draws it, and each must change what that button changes.
//
//   node tests/web/fingers.mjs --site <folder with tarvolin.html> [--out <folder>]
//                              [--timeout <seconds>] [--browser /usr/bin/chromium] [--headful]
//
// Where a button shows comes from the game itself (tarvolin_probe, in canvas pixels); the test
// places it on the page through the letterbox of the canvas element, and touches it there through
// Chromium's touch emulation, so the whole way of a finger from the page to the control is tried.
import path from "node:path";

import { runGameTest } from "./gamepage.mjs";
import { Failure, TAP_GATE_MS, parseTestArgs, toPage } from "./harness.mjs";

// The page shapes players hold: a phone at 3x, the same shape on its side at 1x, a tablet at 2x,
// a tall phone at 2.6x.
const SHAPES = [
  { name: "phone 390x844 @3", width: 390, height: 844, deviceScaleFactor: 3 },
  { name: "landscape 844x390 @1", width: 844, height: 390, deviceScaleFactor: 1 },
  { name: "tablet 768x1024 @2", width: 768, height: 1024, deviceScaleFactor: 2 },
  { name: "phone 412x915 @2.6", width: 412, height: 915, deviceScaleFactor: 2.6 },
];

// One shape's walk through every screen, on its own fresh storage.
class FingerWalk {
  constructor(game, shape, out) {
    this.game = game;
    this.page = game.page;
    this.shape = shape;
    this.out = out;
    this.pressed = [];
  }

  async part(partPath) {
    const seen = await this.game.probe(partPath);
    if (!seen.found) throw new Failure(`${this.shape.name}: no part ${partPath} on the screens`);
    return seen;
  }

  // A finger down on the centre of `partPath` as the page shows it, held for a few frames.
  async touch(partPath) {
    const at = await this.game.partOnPage(partPath);
    await this.page.touchscreen.touchStart(at.x, at.y);
    await new Promise((resolve) => setTimeout(resolve, 60));
    await this.page.touchscreen.touchEnd();
  }

  // Touches `partPath` until `changed(page state, probe of watchPath)` holds: a screen may still
  // be sliding in, so a first touch may come early. A touch that lands elsewhere never does it.
  async press(partPath, what, changed, watchPath = "", seconds = 10) {
    this.game.step = `${this.shape.name}: ${what}`;
    const end = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < end) {
      await this.touch(partPath);
      for (let look = 0; look < 8; look++) {
        const state = (await this.game.state()).state;
        last = { state, watched: await this.game.probe(watchPath) };
        if (changed(last.state, last.watched)) {
          this.pressed.push(partPath);
          return last;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    await this.page.screenshot({ path: path.join(this.out, `${this.shape.name.replace(/\W+/g, "-")}-missed.png`) });
    throw new Failure(`${this.shape.name}: a finger on ${partPath} did not ${what}; last seen ${JSON.stringify(last)}`);
  }

  async screen(name, seconds = 10) {
    return this.game.waitFor(`${this.shape.name}: ${name} in front`, (n) => window.tarvolin.state.screen === n, name,
                             seconds);
  }

  async tutorial() {
    let t = await this.game.waitFor(`${this.shape.name}: the tutorial`, () => window.tarvolin.state.tutorial === 0,
                                    null, 60);
    const steel = BigInt(t.state.steel);
    // "발사!" fires the demonstration shot, which pays steel when it lands.
    await this.press("TutorialView/Tuto (0)/ButtonTouch", "fire the demonstration shot",
                     (s) => BigInt(s.steel) > steel);
    for (let page = 0; page < 4; page++) {
      await this.press(`TutorialView/Tuto (${page})/ButtonNext`, `leave tutorial page ${page}`,
                       (s) => s.tutorial !== page);
    }
    t = await this.screen("GameView");
    return t;
  }

  // Field taps by finger until the first bullet level is affordable.
  async earnSteel(wanted) {
    this.game.step = `${this.shape.name}: earning ${wanted} steel`;
    const field = { x: 0, y: 100 };
    const end = Date.now() + 60000;
    while (BigInt((await this.game.state()).state.steel) < wanted) {
      if (Date.now() > end) throw new Failure(`${this.shape.name}: field taps earned no ${wanted} steel`);
      const at = await toPage(this.page, field);
      await this.page.touchscreen.touchStart(at.x, at.y);
      await new Promise((resolve) => setTimeout(resolve, 40));
      await this.page.touchscreen.touchEnd();
      await new Promise((resolve) => setTimeout(resolve, TAP_GATE_MS));
    }
  }

  async upgradeScreen() {
    await this.press("GameView/ButtonUpgrade", "open the upgrade screen", (s) => s.screen === "UpgradeView");
    // Each tab shows its own list; the first last, as it is the one shown on opening.
    for (const tab of [1, 2, 3, 4, 5, 0]) {
      await this.press(`UpgradeView/ButtonTap${tab}`, `show tab ${tab}`, (s, list) => list.shown,
                       `UpgradeView/ScrollView${tab}`);
    }
    const before = BigInt((await this.game.state()).state.steel);
    await this.press("UpgradeView/ScrollView0/UpgradeRoot/ButtonBuy", "buy a bullet level",
                     (s, popup) => popup.shown && BigInt(s.steel) < before, "UpgradeView/HeroBulletCostumeResultPopup");
    await this.press("UpgradeView/HeroBulletCostumeResultPopup/ButtonClose", "close the result popup",
                     (s, popup) => !popup.shown, "UpgradeView/HeroBulletCostumeResultPopup");
    await this.press("UpgradeView/ButtonClose", "close the upgrade screen", (s) => s.screen === "GameView");
  }

  async gameScreenButtons() {
    const face = (await this.part("GameView/ButtonAutoUseItem")).sprite;
    await this.press("GameView/ButtonAutoUseItem", "switch automatic items", (s, button) => button.sprite !== face,
                     "GameView/ButtonAutoUseItem");
    await this.press("GameView/ButtonAutoUseItem", "switch automatic items back",
                     (s, button) => button.sprite === face, "GameView/ButtonAutoUseItem");
    await this.press("GameView/ButtonAchievements", "open the achievements", (s) => s.screen === "AchievementsView");
    await this.press("AchievementsView/ButtonClose", "close the achievements", (s) => s.screen === "GameView");
    await this.press("GameView/ButtonMenu", "open the menu", (s) => s.screen === "MenuView");
    const label = (await this.part("MenuView/ButtonSound/Text")).text;
    await this.press("MenuView/ButtonSound", "switch the sound", (s, text) => text.text !== label,
                     "MenuView/ButtonSound/Text");
    await this.press("MenuView/ButtonSound", "switch the sound back", (s, text) => text.text === label,
                     "MenuView/ButtonSound/Text");
    await this.press("MenuView/ButtonClose", "close the menu", (s) => s.screen === "GameView");
  }
}

async function main() {
  const args = parseTestArgs("fingers", process.argv.slice(2), { timeout: 600 });
  return runGameTest("fingers", args, async ({ origin, browser, game }) => {
    const walked = [];
    for (const shape of SHAPES) {
      // A storage of its own for each shape: each starts as a new player.
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        page.on("pageerror", (e) => { throw new Failure(`${shape.name}: error on the page: ${e}`); });
        await page.setViewport({ width: shape.width, height: shape.height, deviceScaleFactor: shape.deviceScaleFactor,
                                 hasTouch: true, isMobile: true });
        game.page = page;
        game.step = `${shape.name}: loading the page`;
        await page.goto(`${origin}/tarvolin.html`, { waitUntil: "domcontentloaded" });
        await game.firstState(shape.name);
        const walk = new FingerWalk(game, shape, args.out);
        await walk.tutorial();
        await walk.earnSteel(40n);
        await walk.upgradeScreen();
        await walk.gameScreenButtons();
        await page.screenshot({ path: path.join(args.out, `${shape.name.replace(/\W+/g, "-")}.png`) });
        walked.push(`${shape.name}: ${walk.pressed.length} presses`);
      } finally {
        await context.close();
      }
    }
    return `${walked.join("; ")}; screenshots in ${args.out}`;
  });
}

process.exitCode = await main();
