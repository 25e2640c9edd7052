#!/usr/bin/env node
// The game's clock on a page whose loop is called far faster than the display: the game must
// keep real time (the logo's 1.5 s, saves every 5 s, a minute of play a minute of game time),
// stand still while the page is hidden, and not make the hidden time up when it comes back.
//
//   node tests/web/clock.mjs --site <folder with tarvolin.html> [--out <folder>]
//                            [--timeout <seconds>] [--browser /usr/bin/chromium] [--headful]
import path from "node:path";

import { runGameTest } from "./gamepage.mjs";
import { Failure, parseTestArgs } from "./harness.mjs";

const PLAY_SECONDS = 60;
const HIDDEN_SECONDS = 30;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Installed before the page's own scripts: animation frames as fast as timers go (as a display
// at several hundred hertz, or a browser's frame limit switched off, would call them), counted;
// and the page's times of each screen change, read every 10 ms on the page itself.
function fastFramesAndScreenTimes() {
  window.__clock = { frames: 0, screens: [] };
  window.requestAnimationFrame = (callback) => setTimeout(() => {
    window.__clock.frames++;
    callback(performance.now());
  }, 0);
  let shown = null;
  setInterval(() => {
    const screen = window.tarvolin && window.tarvolin.state && window.tarvolin.state.screen;
    if (screen && screen !== shown) {
      shown = screen;
      window.__clock.screens.push({ screen, ms: performance.now() });
    }
  }, 10);
}

function near(what, seen, wanted, tolerance) {
  if (!(Math.abs(seen - wanted) <= tolerance)) {
    throw new Failure(`${what}: ${seen.toFixed(3)}, not ${wanted} ± ${tolerance}`);
  }
}

async function main() {
  const args = parseTestArgs("clock", process.argv.slice(2), { timeout: 300 });
  return runGameTest("clock", args, async ({ origin, browser, page, game }) => {
    await page.evaluateOnNewDocument(fastFramesAndScreenTimes);
    game.step = "loading the page";
    await page.goto(`${origin}/tarvolin.html`, { waitUntil: "domcontentloaded" });
    await game.firstState("a fresh profile");
    await game.waitFor("the tutorial", () => window.tarvolin.state.tutorial === 0, null, 30);

    // The logo stays 1.5 s of real time, however often the page's loop is called.
    const screens = await page.evaluate(() => window.__clock.screens);
    const logo = screens.findIndex((s) => s.screen === "LogoView");
    const after = screens[logo + 1];
    if (logo < 0 || !after) throw new Failure(`no logo then tutorial among ${JSON.stringify(screens)}`);
    const logoSeconds = (after.ms - screens[logo].ms) / 1000;
    near("the logo's seconds on the page", logoSeconds, 1.5, 0.25);

    // Through the tutorial to the game screen, where the field plays and saves.
    for (const part of ["TutorialView/Tuto (0)/ButtonTouch"]) {
      const at = await game.partOnPage(part);
      await page.mouse.click(at.x, at.y, { delay: 40 });
    }
    for (let shown = 0; shown < 4; shown++) {
      await game.waitFor(`tutorial page ${shown}`, (n) => window.tarvolin.state.tutorial === n, shown, 10);
      await game.waitShown(`TutorialView/Tuto (${shown})/ButtonNext`);
      const at = await game.partOnPage(`TutorialView/Tuto (${shown})/ButtonNext`);
      await page.mouse.click(at.x, at.y, { delay: 40 });
      await game.waitFor(`leaving tutorial page ${shown}`, (n) => window.tarvolin.state.tutorial !== n, shown, 10)
        .catch(async () => {
          // A press while the page slides in does nothing: press once more.
          await page.mouse.click(at.x, at.y, { delay: 40 });
        });
    }
    await game.waitFor("the game screen", () => window.tarvolin.state.screen === "GameView", null, 10);

    // A minute of play is a minute of game time and twelve five-second saves.
    game.step = `${PLAY_SECONDS} s on the game screen`;
    const start = { probe: await game.probe(), saves: (await game.state()).saves,
                    frames: await page.evaluate(() => window.__clock.frames), wall: Date.now() };
    await sleep(PLAY_SECONDS * 1000);
    const end = { probe: await game.probe(), saves: (await game.state()).saves,
                  frames: await page.evaluate(() => window.__clock.frames), wall: Date.now() };
    const wall = (end.wall - start.wall) / 1000;
    const gameSeconds = end.probe.time - start.probe.time;
    const callsPerSecond = (end.frames - start.frames) / wall;
    if (callsPerSecond < 100) throw new Failure(`the page's loop was called only ${callsPerSecond.toFixed(0)} times a second`);
    near(`game seconds in ${wall.toFixed(1)} s of page time`, gameSeconds, wall, 1);
    near(`saves in ${wall.toFixed(1)} s`, end.saves - start.saves, wall / 5, 1);
    // The lifetime play time counts whole minutes of game time from the start: one by now.
    const playTime = await game.probe("AchievementsView/ScrollView/Viewport/ContentActivator/ContentInfo/TextPlayTime");
    const minutes = Math.floor(end.probe.time / 60);
    if (playTime.text !== `0일 0시간 ${minutes}분` || minutes < 1) {
      throw new Failure(`the play-time counter shows "${playTime.text}" after ${end.probe.time.toFixed(1)} game s`);
    }

    // Hidden behind another tab: nothing advances, and the time away is not made up on return.
    game.step = `the page hidden for ${HIDDEN_SECONDS} s`;
    const other = await browser.newPage();
    await other.bringToFront();
    await game.waitFor("the page hidden", () => document.visibilityState === "hidden", null, 5);
    const hidden = await game.probe();
    await sleep(HIDDEN_SECONDS * 1000);
    const stillHidden = await game.probe();
    if (stillHidden.frames !== hidden.frames) {
      throw new Failure(`a hidden page ran ${stillHidden.frames - hidden.frames} frames in ${HIDDEN_SECONDS} s`);
    }
    await page.bringToFront();
    await other.close();
    await game.waitFor("the page shown again", () => document.visibilityState === "visible", null, 5);
    const back = await game.probe();
    const backWall = Date.now();
    await sleep(5000);
    const afterBack = await game.probe();
    near("game seconds in the 5 s after coming back", afterBack.time - back.time, (Date.now() - backWall) / 1000, 0.5);
    near("game seconds across the hidden time", back.time - hidden.time, 0, 0.2);

    return `logo ${logoSeconds.toFixed(2)} s; ${gameSeconds.toFixed(2)} game s in ${wall.toFixed(2)} s with the loop ` +
           `called ${callsPerSecond.toFixed(0)} times a second; ${end.saves - start.saves} saves; hidden ` +
           `${HIDDEN_SECONDS} s: 0 frames`;
  });
}

process.exitCode = await main();
