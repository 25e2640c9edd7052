// What the browser tests that play the game share: one run of a test (server, Chromium on a fresh
// profile, the page's console kept, a deadline, a failure screenshot and one line of result) and
// the ways of reading and pressing the game on its page (window.tarvolin, see e2e.mjs).
import fs from "node:fs";
import path from "node:path";

import {
  FIELD, Failure, TAP_GATE_MS, VIEWPORT, freshProfile, launchChromium, loadPuppeteer, removeProfile, startServer,
  toPage,
} from "./harness.mjs";

// The game on one page; `step` names what is being waited for, for the failure report.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.step = "starting";
  }

  state() {
    return this.page.evaluate(() => window.tarvolin && JSON.parse(JSON.stringify(window.tarvolin)));
  }

  // A part of the screens as the game reports it (a path under the canvas, "" for none): found,
  // shown, centre and size in canvas pixels from the top left, its text and picture; and the
  // scene's clock (time, frames).
  probe(partPath = "") {
    return this.page.evaluate((p) => JSON.parse(window.Module.ccall("tarvolin_probe", "string", ["string"], [p])),
                              partPath);
  }

  // Waits until a part of the screens shows (a button that appears once a shot has landed).
  waitShown(partPath, seconds = 10) {
    return this.waitFor(`${partPath} shown`,
                        (p) => JSON.parse(window.Module.ccall("tarvolin_probe", "string", ["string"], [p])).shown,
                        partPath, seconds);
  }

  // Where the centre of a part shows on the page; a part that is missing or hidden fails.
  async partOnPage(partPath) {
    const seen = await this.probe(partPath);
    if (!seen.found || !seen.shown) throw new Failure(`${partPath} is not on the screen: ${JSON.stringify(seen)}`);
    return toPage(this.page, { x: seen.x - seen.canvas[0] / 2, y: seen.canvas[1] / 2 - seen.y });
  }

  // Waits until `predicate(arg)` holds on the page; returns the page state then.
  async waitFor(what, predicate, arg, seconds = 20) {
    this.step = what;
    try {
      await this.page.waitForFunction(predicate, { timeout: seconds * 1000, polling: "raf" }, arg);
    } catch (e) {
      const seen = await this.state().catch(() => null);
      throw new Failure(`${what}: not seen within ${seconds} s; page state ${JSON.stringify(seen)}`);
    }
    const now = await this.state();
    if (now.error) throw new Failure(`${what}: the page shows an error: ${now.error}`);
    return now;
  }

  // After a load or reload: the first drawn frame, then the first reported state.
  async firstState(what) {
    await this.waitFor(`${what}: first frame`, () => window.tarvolin && (window.tarvolin.ready || window.tarvolin.error),
                       null, 60);
    return this.waitFor(`${what}: first state`, () => window.tarvolin.state !== null, null, 10);
  }

  async tap(point) {
    const p = await toPage(this.page, point);
    // Held for a few frames: the game sees the press and the release on separate frames.
    await this.page.mouse.click(p.x, p.y, { delay: 40 });
  }

  // One press that the game must accept.
  async acceptedTap(what, point) {
    const before = (await this.state()).taps;
    await this.tap(point);
    return this.waitFor(`${what} accepted`, (n) => window.tarvolin.taps > n, before, 5);
  }

  // Presses until the game accepts one (a screen may still be on its way in); returns the page
  // state after the accepted press.
  async tapUntilAccepted(what, point, seconds) {
    this.step = what;
    const before = (await this.state()).taps;
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      await this.tap(point);
      const accepted = await this.page.waitForFunction((n) => window.tarvolin.taps > n, { timeout: 150, polling: "raf" },
                                                       before).then(() => true, () => false);
      if (accepted) return this.state();
    }
    throw new Failure(`${what}: no press accepted within ${seconds} s; page state ${JSON.stringify(await this.state())}`);
  }

  // The `i`th of a series of field taps, spread over the field. The game takes at most one field
  // press per 75 ms, so it waits on the page's clock first; a press the gate still refused (frames
  // come unevenly on a busy machine) is pressed again.
  async fieldTap(i) {
    await this.waitFor("the tap gate", (ms) => performance.now() - window.tarvolin.lastTapMs >= ms, TAP_GATE_MS, 5);
    const point = {
      x: FIELD.left + ((i * 37) % 11 + 0.5) / 11 * (FIELD.right - FIELD.left),
      y: FIELD.bottom + ((i * 53) % 13 + 0.5) / 13 * (FIELD.top - FIELD.bottom),
    };
    return this.tapUntilAccepted(`field tap ${i + 1}`, point, 5);
  }
}

// Runs `body({ origin, browser, page, game, out })` on a fresh profile and reports as `name`:
// the line `body` returns on success, the failed check (with a screenshot in `out`) otherwise.
// Errors thrown on the page fail the run too. Returns the exit status: 0 passed, 1 failed.
export async function runGameTest(name, { site, out, browser: browserPath, headful = false, timeout }, body) {
  const puppeteer = loadPuppeteer();
  fs.mkdirSync(out, { recursive: true });
  const consoleLog = fs.createWriteStream(path.join(out, "console.log"));
  const profile = freshProfile();
  let server = null;
  let browser = null;
  let game = null;
  let timedOut = false;
  const step = () => game?.step ?? "starting the browser";

  // Runs once, whether the run ends, fails or hits the deadline.
  let cleaning = null;
  const cleanup = () => {
    cleaning ||= (async () => {
      if (browser) await browser.close().catch(() => {});
      if (server) server.kill();
      removeProfile(profile);
    })();
    return cleaning;
  };
  const deadline = setTimeout(() => {
    timedOut = true;
    console.error(`${name}: FAILED: no result after ${timeout} s (while ${step()})`);
    cleanup().finally(() => process.exit(1));
  }, timeout * 1000);

  try {
    const started = await startServer(site, fs.createWriteStream(path.join(out, "server.log")));
    server = started.server;
    browser = await launchChromium(puppeteer, { browser: browserPath, profile, headful, timeoutSeconds: timeout,
                                                viewport: VIEWPORT });
    const page = await browser.newPage();
    game = new GamePage(page);
    const pageErrors = [];
    page.on("console", (m) => consoleLog.write(`[${m.type()}] ${m.text()}\n`));
    page.on("pageerror", (e) => { pageErrors.push(String(e)); consoleLog.write(`[pageerror] ${e}\n`); });
    const result = await body({ origin: started.origin, browser, page, game, out });
    if (pageErrors.length) throw new Failure(`errors on the page: ${pageErrors.join(" | ")}`);
    console.log(`${name}: passed. ${result}`);
    clearTimeout(deadline);
    await cleanup();
    return 0;
  } catch (e) {
    clearTimeout(deadline);
    if (timedOut) return 1;  // the deadline has reported and is cleaning up
    if (game) await game.page.screenshot({ path: path.join(out, "failure.png") }).catch(() => {});
    console.error(e instanceof Failure ? `${name}: FAILED: ${e.message}` : `${name}: FAILED while ${step()}: ${e.stack || e}`);
    console.error(`${name}: console of the page in ${path.join(out, "console.log")}`);
    await cleanup();
    return 1;
  }
}
