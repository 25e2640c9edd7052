#!/usr/bin/env node
// Checks the page around the game (web/shell.html) in Debian's Chromium: its title, icon and
// viewport, the loading bar's percent on a slow connection, and the messages shown when
// WebAssembly or IndexedDB is missing. Needs a built folder, but nothing from the game beyond
// the "tarvolin: ready" line.
//
//   node tests/web/page.mjs --site <folder with tarvolin.html> [--out <folder>] [--browser path]
//
// Exit status 0 when every check passed, 1 on a failed check, 2 on a bad command line.
import fs from "node:fs";
import path from "node:path";

import { Failure, VIEWPORT, freshProfile, launchChromium, loadPuppeteer, parseTestArgs, removeProfile, startServer } from "./harness.mjs";

const TIMEOUT_SECONDS = 120;

async function waitFor(page, what, predicate, seconds) {
  try {
    await page.waitForFunction(predicate, { timeout: seconds * 1000 });
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify(window.tarvolin)).catch(() => "unknown");
    throw new Failure(`${what}: not seen within ${seconds} s; page state ${state}`);
  }
}

function check(condition, message) {
  if (!condition) throw new Failure(message);
}

const visibleMessage = () => {
  const box = document.getElementById("message");
  return box.hidden ? null : box.innerText;
};

async function main() {
  const args = parseTestArgs("page", process.argv.slice(2), { timeout: TIMEOUT_SECONDS });
  const puppeteer = loadPuppeteer();
  fs.mkdirSync(args.out, { recursive: true });
  const { server, origin } = await startServer(args.site, fs.createWriteStream(path.join(args.out, "server.log")));
  const url = `${origin}/tarvolin.html`;
  const results = [];

  // Each case runs in its own browser on a fresh profile.
  async function runCase(name, extraFlags, body) {
    const profile = freshProfile();
    const browser = await launchChromium(puppeteer, { browser: args.browser, profile, timeoutSeconds: TIMEOUT_SECONDS,
                                                      extraFlags, viewport: VIEWPORT });
    try {
      const page = await browser.newPage();
      await body(page);
      await page.screenshot({ path: path.join(args.out, `${name}.png`) });
      results.push(`${name}: ok`);
    } catch (e) {
      throw e instanceof Failure ? new Failure(`${name}: ${e.message}`) : e;
    } finally {
      await browser.close().catch(() => {});
      removeProfile(profile);
    }
  }

  try {
    await runCase("page-basics", [], async (page) => {
      await page.goto(url, { waitUntil: "domcontentloaded" });
      const facts = await page.evaluate(() => {
        const icon = document.querySelector('link[rel="icon"]');
        const viewport = document.querySelector('meta[name="viewport"]');
        const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
        document.getElementById("canvas").dispatchEvent(menu);
        const body = getComputedStyle(document.body);
        const canvas = document.getElementById("canvas").getBoundingClientRect();
        return {
          title: document.title, icon: icon && icon.href, viewport: viewport && viewport.content,
          menuBlocked: menu.defaultPrevented, touchAction: body.touchAction, overflow: body.overflow,
          canvas: [canvas.width, canvas.height], page: [innerWidth, innerHeight],
        };
      });
      check(facts.title === "Tarvolin", `title is ${JSON.stringify(facts.title)}`);
      check(facts.icon, "no icon link");
      const icon = await fetch(facts.icon);
      check(icon.ok, `the icon ${facts.icon} answered ${icon.status}`);
      check(/width=device-width/.test(facts.viewport) && /user-scalable=no/.test(facts.viewport),
            `viewport meta is ${JSON.stringify(facts.viewport)}`);
      check(facts.menuBlocked, "a long press (context menu) is not blocked");
      check(facts.touchAction === "none" && facts.overflow === "hidden",
            `page scrolls or zooms on touch: touch-action ${facts.touchAction}, overflow ${facts.overflow}`);
      check(facts.canvas[0] === facts.page[0] && facts.canvas[1] === facts.page[1],
            `the canvas ${facts.canvas} does not fill the page ${facts.page}`);
    });

    await runCase("loading-bar", [], async (page) => {
      // A slow line, so that the data download takes a few seconds.
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false, latency: 20, downloadThroughput: 2 * 1024 * 1024, uploadThroughput: 1024 * 1024,
      });
      await page.evaluateOnNewDocument(() => {
        window.__percentsSeen = [];
        new MutationObserver(() => {
          const text = document.getElementById("loading-percent")?.textContent;
          if (text && window.__percentsSeen.at(-1) !== text) window.__percentsSeen.push(text);
        }).observe(document, { subtree: true, childList: true, characterData: true });
      });
      await page.goto(url, { waitUntil: "domcontentloaded" });
      await waitFor(page, "three loading percents", () => window.__percentsSeen.length >= 3, 60);
      await page.screenshot({ path: path.join(args.out, "loading-bar-during.png") });
      await waitFor(page, "the first frame", () => window.tarvolin.ready || window.tarvolin.error, 90);
      const seen = await page.evaluate(() => ({
        percents: window.__percentsSeen, hidden: document.getElementById("loading").hidden,
        error: window.tarvolin.error,
      }));
      check(!seen.error, `the page shows an error: ${seen.error}`);
      const between = seen.percents.map((p) => parseInt(p, 10)).filter((p) => p > 0 && p < 100);
      check(between.length >= 2, `the loading bar showed no progress in between: ${seen.percents.join(" ")}`);
      check(seen.hidden, "the loading bar stays after the first frame");
      results.push(`loading bar went through ${seen.percents.length} percents, ${seen.percents.slice(0, 3).join(" ")} … ${seen.percents.at(-1)}`);
    });

    await runCase("no-webassembly", [], async (page) => {
      // A browser without WebAssembly (Chromium's own switch for it no longer takes effect).
      await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await page.goto(url, { waitUntil: "domcontentloaded" });
      await waitFor(page, "the WebAssembly message", visibleMessage, 20);
      const text = await page.evaluate(visibleMessage);
      check(/WebAssembly/.test(text) && /지원하지 않아/.test(text), `message is ${JSON.stringify(text)}`);
    });

    await runCase("no-indexeddb", [], async (page) => {
      // What private modes do: opening a database fails.
      await page.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = function () {
          throw new DOMException("The user denied permission to access the database.", "SecurityError");
        };
      });
      await page.goto(url, { waitUntil: "domcontentloaded" });
      await waitFor(page, "the IndexedDB message", visibleMessage, 30);
      const text = await page.evaluate(visibleMessage);
      check(/IndexedDB/.test(text) && /저장되지 않습니다/.test(text), `message is ${JSON.stringify(text)}`);
      await page.screenshot({ path: path.join(args.out, "no-indexeddb-message.png") });
      const started = await page.evaluate(() => window.tarvolin.ready);
      check(!started, "the game started before the player chose to play without saving");
      await page.click("#message-continue");
      await waitFor(page, "the first frame without saves", () => window.tarvolin.ready || window.tarvolin.error, 60);
      const after = await page.evaluate(() => ({ storage: Module.tarvolinStorage, error: window.tarvolin.error }));
      check(after.storage === "none" && !after.error, `after continuing: ${JSON.stringify(after)}`);
    });

    await runCase("second-tab", [], async (page) => {
      await page.goto(url, { waitUntil: "domcontentloaded" });
      await waitFor(page, "the first tab's first frame", () => window.tarvolin.ready || window.tarvolin.error, 60);
      // A second tab of the same browser shares the saved progress: it must not start on it.
      const second = await page.browser().newPage();
      await second.goto(url, { waitUntil: "domcontentloaded" });
      await waitFor(second, "the second tab's message", visibleMessage, 30);
      const text = await second.evaluate(visibleMessage);
      check(/another tab/.test(text) && /다른 탭/.test(text), `message is ${JSON.stringify(text)}`);
      await second.screenshot({ path: path.join(args.out, "second-tab-message.png") });
      const started = await second.evaluate(() => window.tarvolin.ready);
      check(!started, "the second tab started the game on the same progress");
      // Once the first tab has left the game, the second plays after a reload.
      await page.goto("about:blank");
      await second.reload({ waitUntil: "domcontentloaded" });
      await waitFor(second, "the second tab's first frame after the first closed",
                    () => window.tarvolin.ready || window.tarvolin.error, 60);
      check(!(await second.evaluate(() => window.tarvolin.error)), "the second tab failed after the first closed");
      await second.close();
    });

    console.log(`page: passed. ${results.join("; ")}; screenshots in ${args.out}`);
    return 0;
  } catch (e) {
    console.error(e instanceof Failure ? `page: FAILED: ${e.message}` : `page: FAILED: ${e.stack || e}`);
    return 1;
  } finally {
    server.kill();
  }
}

const deadline = setTimeout(() => {
  console.error(`page: FAILED: no result after ${TIMEOUT_SECONDS * 3} s`);
  process.exit(1);
}, TIMEOUT_SECONDS * 3 * 1000);
process.exitCode = await main();
clearTimeout(deadline);
