#!/usr/bin/env node
// Plays the web build in Debian's Chromium: a fresh profile sees the tutorial, walks through it,
// taps the field 30 times, watches the steel counter rise, reloads and finds the progress again.
//
//   node tests/web/e2e.mjs --site <folder with tarvolin.html> [--out <folder>] [--taps 30]
//                          [--timeout <seconds>] [--browser /usr/bin/chromium] [--headful]
//
// puppeteer-core comes from scripts/web-test-deps (a cache folder outside the tree). Exit status 0
// when every check passed, 1 on a failed check, 2 on a bad command line or a missing tool.
//
// What the game must do (it writes lines to standard output; the page turns them into
// window.tarvolin, which is what this test reads):
//   tarvolin: ready            once, after the first frame has been drawn and presented
//   tarvolin: tap              every time a press is accepted (a button's click or a field touch)
//   tarvolin: state {json}     after a frame in which one of these changed (and after the first):
//                              {"screen": "TutorialView" | "GameView" | ..., "tutorial": step 0-3
//                               or -1 when not shown, "steel": "<decimal>", "touches": "<decimal>"}
//   tarvolin: saved {json}     when a save has reached IndexedDB: {"steel": "...", "touches": "..."}
// Positions are in the game's 720x1280 design space (origin in the middle, y up), letterboxed
// into the canvas, which fills the page.
import fs from "node:fs";
import path from "node:path";

import { runGameTest } from "./gamepage.mjs";
import { BUTTON_NEXT, BUTTON_TOUCH, FIELD, Failure, VIEWPORT, parseTestArgs, toPage } from "./harness.mjs";

// The game screen's menu button, in the same layout coordinates as the other controls.
const BUTTON_MENU = { x: 235, y: -584 };

// Page pixels of a design-space point, from the canvas's place on the page.
async function pageRegion(page, region) {
  const a = await toPage(page, { x: region.left, y: region.top });
  const b = await toPage(page, { x: region.right, y: region.bottom });
  return { x: Math.round(a.x), y: Math.round(a.y), width: Math.round(b.x - a.x), height: Math.round(b.y - a.y) };
}

// Share of non-black pixels and number of distinct colours in a region of a PNG, decoded by the
// browser itself in a blank page (no image library needed).
async function pixelStats(browser, png, region) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (dataUrl, r) => {
      const image = new Image();
      image.src = dataUrl;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext("2d");
      g.drawImage(image, 0, 0);
      const { data } = g.getImageData(r.x, r.y, Math.max(1, r.width), Math.max(1, r.height));
      let lit = 0;
      const colours = new Set();
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] + data[i + 1] + data[i + 2] > 60) lit++;
        colours.add(((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4));
      }
      return { lit: lit / (data.length / 4), colours: colours.size };
    }, "data:image/png;base64," + png.toString("base64"), region);
  } finally {
    await page.close();
  }
}

async function main() {
  const args = parseTestArgs("e2e", process.argv.slice(2), { numbers: { taps: 30 } });
  return runGameTest("e2e", args, async ({ origin, browser, page, game }) => {
    const figures = {};
    const foreign = [];
    // The page may need nothing beyond its own files.
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      const url = request.url();
      if (url.startsWith(origin + "/") || url.startsWith("data:") || url.startsWith("blob:")) {
        request.continue();
      } else {
        foreign.push(url);
        request.abort();
      }
    });
    const shot = (name) => page.screenshot({ path: path.join(args.out, name) });
    const loadAndWaitForFrame = async (what, action) => {
      game.step = what;
      await action();
      return game.firstState(what);
    };

    // 1. Fresh profile: the first frame and the tutorial.
    let t = await loadAndWaitForFrame("loading the page", () =>
      page.goto(`${origin}/tarvolin.html`, { waitUntil: "domcontentloaded" }));
    figures.firstFrameMs = Math.round(t.readyMs);
    // Headless Chromium lets sound start without a gesture, so this is noted, not checked.
    figures.audioBeforeTap = await page.evaluate(() => {
      const sdl = window.Module && window.Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : "no audio context";
    });
    figures.storage = t.storage;
    await shot("01-first-frame.png");
    // A new player sees the logo, then the tutorial.
    t = await game.waitFor("the tutorial of a fresh profile", () => window.tarvolin.state.tutorial >= 0, null, 30);

    // 2. The demonstration shot, pressed as soon as the tutorial is there: the first accepted tap.
    const tutorialSteel = BigInt(t.state.steel);
    t = await game.tapUntilAccepted("the demonstration shot", BUTTON_TOUCH, 20);
    figures.firstTapMs = Math.round(t.firstTapMs);
    // The game's sound is open and running once the player has tapped (browsers start sound only
    // after a gesture; SDL resumes it on the first one).
    figures.audio = await page.evaluate(() => {
      const sdl = window.Module && window.Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : "no audio context";
    });
    if (figures.audio !== "running") throw new Failure(`sound after the first tap: ${figures.audio}`);
    const tutorialPng = await shot("02-tutorial.png");
    const bars = await pixelStats(browser, tutorialPng, { x: 0, y: 0, width: 8, height: VIEWPORT.height });
    const tutorialLook = await pixelStats(browser, tutorialPng, await pageRegion(page, FIELD));
    figures.tutorialLook = tutorialLook;
    if (tutorialLook.lit < 0.2 || tutorialLook.colours < 2) {
      throw new Failure(`the tutorial's field region is black or blank: ${JSON.stringify(tutorialLook)}`);
    }
    if (bars.lit > 0.01) throw new Failure(`the letterbox bars are not black: ${JSON.stringify(bars)}`);

    // The shot pays one steel 1.5 s later (ending the tutorial sooner leaves it unpaid); then the
    // tutorial's pages, each left by its ButtonNext.
    t = await game.waitFor("the demonstration shot's steel", (s) => BigInt(window.tarvolin.state.steel) > BigInt(s),
                      tutorialSteel.toString(), 10);
    for (let pages = 0; t.state.tutorial >= 0; pages++) {
      if (pages > 4) throw new Failure(`the tutorial does not end; state ${JSON.stringify(t.state)}`);
      const stepNow = t.state.tutorial;
      await game.acceptedTap(`ButtonNext on tutorial page ${stepNow}`, BUTTON_NEXT);
      t = await game.waitFor(`leaving tutorial page ${stepNow}`, (n) => window.tarvolin.state.tutorial !== n, stepNow, 10);
    }
    if (t.state.screen !== "GameView") throw new Failure(`after the tutorial: ${JSON.stringify(t.state)}`);

    // 3. Taps in the field, one per accepted press, spread over the field.
    const steelBefore = BigInt(t.state.steel);
    const touchesBefore = BigInt(t.state.touches);
    game.step = "tapping the field";
    for (let i = 0; i < args.taps; i++) t = await game.fieldTap(i);
    const wantTouches = touchesBefore + BigInt(args.taps);
    // Every bullet pays at least one steel on arrival.
    const wantSteel = steelBefore + BigInt(args.taps);
    t = await game.waitFor(`${args.taps} touches counted and their steel paid`,
                      ([steel, touches]) => BigInt(window.tarvolin.state.steel) >= BigInt(steel) &&
                                            BigInt(window.tarvolin.state.touches) >= BigInt(touches),
                      [wantSteel.toString(), wantTouches.toString()], 20);
    figures.steel = { beforeTaps: steelBefore.toString(), afterTaps: t.state.steel };
    const fieldLook = await pixelStats(browser, await shot("03-field.png"), await pageRegion(page, FIELD));
    figures.fieldLook = fieldLook;
    if (fieldLook.lit < 0.2 || fieldLook.colours < 2) {
      throw new Failure(`the play field region is black or blank: ${JSON.stringify(fieldLook)}`);
    }

    // 4. A save that holds the taps, then a reload finds them again.
    const played = t.state;
    t = await game.waitFor("a save holding the taps",
                      ([steel, touches]) => window.tarvolin.saved && BigInt(window.tarvolin.saved.steel) >= BigInt(steel) &&
                                            BigInt(window.tarvolin.saved.touches) >= BigInt(touches),
                      [wantSteel.toString(), wantTouches.toString()], 20);
    const saved = t.saved;
    // The game's own cost per frame in this browser over the first visit (tutorial and taps).
    figures.frameWork = (await game.state()).frames;
    t = await loadAndWaitForFrame("reloading the page", () => page.reload({ waitUntil: "domcontentloaded" }));
    figures.firstFrameAfterReloadMs = Math.round(t.readyMs);
    if (t.state.tutorial >= 0) throw new Failure(`the tutorial came back after the reload: ${JSON.stringify(t.state)}`);
    if (BigInt(t.state.steel) < BigInt(saved.steel) || BigInt(t.state.touches) < BigInt(saved.touches)) {
      throw new Failure(`progress lost in the reload: saved ${JSON.stringify(saved)}, now ${JSON.stringify(t.state)}`);
    }
    figures.steel.afterReload = t.state.steel;
    figures.touches = { beforeTaps: touchesBefore.toString(), afterTaps: played.touches, afterReload: t.state.touches };
    // A returning player goes from the logo to the game screen: press the field until it counts.
    const afterReload = await game.tapUntilAccepted("a field tap after the reload", { x: 0, y: 100 }, 20);
    figures.firstTapAfterReloadMs = Math.round(afterReload.firstTapMs);
    await shot("04-after-reload.png");

    // A finger plays as the mouse does (a touch screen is a new page load in Chromium's emulation).
    game.step = "the page on a touch screen";
    await page.setViewport({ ...VIEWPORT, hasTouch: true, isMobile: true });
    await game.waitFor("the game screen on a touch screen",
                  () => window.tarvolin.ready && window.tarvolin.state && window.tarvolin.state.screen === "GameView",
                  null, 60);
    const touchesBeforeFinger = BigInt((await game.state()).state.touches);
    const fingerAt = await toPage(page, { x: 0, y: 100 });
    game.step = "a finger tap on the field";
    const fingerEnd = Date.now() + 20000;
    while (BigInt((await game.state()).state.touches) <= touchesBeforeFinger) {
      if (Date.now() > fingerEnd) throw new Failure(`no finger tap counted; page state ${JSON.stringify(await game.state())}`);
      await page.touchscreen.tap(fingerAt.x, fingerAt.y);
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
    await page.setViewport({ ...VIEWPORT, hasTouch: false, isMobile: false });
    await game.waitFor("the game screen back on a mouse",
                  () => window.tarvolin.ready && window.tarvolin.state && window.tarvolin.state.screen === "GameView",
                  null, 60);

    // The browser's back is the game's back key: it closes the menu, and the page stays.
    await game.tapUntilAccepted("ButtonMenu", BUTTON_MENU, 20);
    await game.waitFor("the menu open", () => window.tarvolin.state.screen === "MenuView", null, 5);
    const address = page.url();
    game.step = "the browser's back";
    await page.evaluate(() => history.back());
    await game.waitFor("the menu closed by the browser's back", () => window.tarvolin.state.screen === "GameView", null, 5);
    if (page.url() !== address) throw new Failure(`the browser's back left the page for ${page.url()}`);

    if (foreign.length) throw new Failure(`the page asked for files elsewhere: ${foreign.join(" ")}`);

    fs.writeFileSync(path.join(args.out, "result.json"), JSON.stringify(figures, null, 2) + "\n");
    return `first frame ${figures.firstFrameMs} ms, first accepted tap ${figures.firstTapMs} ms ` +
           `(after reload: ${figures.firstFrameAfterReloadMs} ms, ${figures.firstTapAfterReloadMs} ms); ` +
           `steel ${figures.steel.beforeTaps} -> ${figures.steel.afterTaps} -> ${figures.steel.afterReload} ` +
           `after the reload; screenshots in ${args.out}`;
  });
}

process.exitCode = await main();
