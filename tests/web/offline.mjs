#!/usr/bin/env node
// Checks the page as an installed phone app in Debian's Chromium: Chromium finds it installable,
// its icons are what a launcher needs, a second visit plays with the server gone, a new build's
// service worker replaces the old build's cache, and the phone habits hold (screen kept awake,
// lasting storage asked for with its note, the fullscreen button, the rotate hint, and none of
// the page's controls handing a press to the game). The game's info lines must reach the console
// as logs, not errors.
//
//   node tests/web/offline.mjs --site <folder with tarvolin.html> [--out <folder>] [--browser path]
//
// The site is served from a copy, so that a second build (the same files with one changed and
// the worker stamped anew by web/stamp_worker.py) can take its place at the same address.
// Exit status 0 when every check passed, 1 on a failed check, 2 on a bad command line.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { Failure, freePort, freshProfile, launchChromium, loadPuppeteer, parseTestArgs, removeProfile } from "./harness.mjs";

const TIMEOUT_SECONDS = 120;
const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true };
const SECOND_BUILD_MARK = "// the second build of the offline test";

function check(condition, message) {
  if (!condition) throw new Failure(message);
}

// A static server on a port of our choosing, so that a later build is served at the same origin.
async function serve(folder, port, log) {
  const child = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", folder],
                      { stdio: ["ignore", "pipe", "pipe"] });
  child.stdout.on("data", (d) => log.write(d));
  child.stderr.on("data", (d) => log.write(d));
  const exited = new Promise((resolve) => child.on("exit", (code) => resolve(code ?? "signal")));
  for (let attempt = 0; attempt < 100; attempt++) {
    const code = await Promise.race([exited, new Promise((r) => setTimeout(() => r(undefined), 100))]);
    if (code !== undefined) throw new Failure(`python3 -m http.server on port ${port} exited: ${code}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/tarvolin.html`, { method: "HEAD" });
      if (response.ok) return { stop: async () => { child.kill(); await exited; } };
    } catch (e) {
      // not listening yet
    }
  }
  child.kill();
  throw new Failure(`python3 -m http.server did not answer on port ${port}`);
}

function copySite(from, to) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true });
}

function workerVersion(folder) {
  const text = fs.readFileSync(path.join(folder, "service-worker.js"), "utf8");
  const version = /const VERSION = "([0-9a-f]+)"/.exec(text);
  const files = /const FILES = (\[[^\]]*\])/.exec(text);
  if (!version || !files) throw new Failure(`${folder}/service-worker.js carries no build version or file list`);
  return { version: version[1], files: JSON.parse(files[1]) };
}

async function waitFor(page, what, predicate, seconds, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout: seconds * 1000, polling: 100 }, ...args);
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({ game: window.tarvolin, phone: window.tarvolinPhone }))
      .catch(() => "unknown");
    throw new Failure(`${what}: not seen within ${seconds} s; page state ${state}`);
  }
}

const gameStarted = () => window.tarvolin && (window.tarvolin.ready || window.tarvolin.error);

async function playing(page, what) {
  await waitFor(page, what, gameStarted, 60);
  const error = await page.evaluate(() => window.tarvolin.error);
  check(!error, `${what}: the page shows an error: ${error}`);
}

// The worker's caches as the page sees them: name -> the file names in it.
async function cachedFiles(page) {
  return page.evaluate(async () => {
    const result = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      result[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    }
    return result;
  });
}

// Waits until the only cache of the page is the given build's, holding all its files, and that
// build's worker controls the page.
async function waitForBuild(page, what, build, seconds) {
  await waitFor(page, what, async (cacheName, count) => {
    const names = await caches.keys();
    if (names.length !== 1 || names[0] !== cacheName) return false;
    if ((await (await caches.open(cacheName)).keys()).length !== count) return false;
    const worker = navigator.serviceWorker.controller;
    if (!worker) return false;
    const answer = await new Promise((resolve) => {
      const channel = (event) => { navigator.serviceWorker.removeEventListener("message", channel); resolve(event.data); };
      navigator.serviceWorker.addEventListener("message", channel);
      worker.postMessage("version");
      setTimeout(() => resolve(null), 1000);
    });
    return answer && answer.cache === cacheName;
  }, seconds, `tarvolin-${build.version}`, build.files.length);
}

async function main() {
  const args = parseTestArgs("offline", process.argv.slice(2), { timeout: TIMEOUT_SECONDS });
  if (!fs.existsSync(path.join(args.site, "service-worker.js"))) {
    console.error("offline: --site has no service-worker.js (an old build?)");
    process.exit(2);
  }
  const puppeteer = loadPuppeteer();
  fs.mkdirSync(args.out, { recursive: true });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tarvolin-offline-"));
  const served = path.join(scratch, "served");
  const log = fs.createWriteStream(path.join(args.out, "server.log"));
  const consoleLog = fs.createWriteStream(path.join(args.out, "console.log"));
  const results = [];
  const first = workerVersion(args.site);
  copySite(args.site, served);
  const port = await freePort();
  const origin = `http://127.0.0.1:${port}`;
  const url = `${origin}/tarvolin.html`;
  let server = await serve(served, port, log);
  const profile = freshProfile();
  const browser = await launchChromium(puppeteer, { browser: args.browser, profile, timeoutSeconds: TIMEOUT_SECONDS,
                                                    viewport: PHONE });
  const shot = (page, name) => page.screenshot({ path: path.join(args.out, name) });
  const messages = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ ...PHONE, deviceScaleFactor: 1 });
    page.on("console", (m) => {
      messages.push({ type: m.type(), text: m.text() });
      consoleLog.write(`[${m.type()}] ${m.text()}\n`);
    });
    await page.evaluateOnNewDocument(() => {
      // Every wake lock the page takes, to see that the browser really lets it go.
      window.__wakeLocks = [];
      if (navigator.wakeLock) {
        const request = navigator.wakeLock.request.bind(navigator.wakeLock);
        navigator.wakeLock.request = (type) => request(type).then((lock) => { window.__wakeLocks.push(lock); return lock; });
      }
      // Presses that reach the document, where the game's SDL listens besides the canvas.
      window.__reachedDocument = [];
      for (const type of ["mousedown", "mouseup", "touchstart", "touchend", "pointerdown", "pointerup"]) {
        document.addEventListener(type, (e) => window.__reachedDocument.push(`${type} on ${e.target.id || e.target.tagName}`));
      }
    });
    const cdp = await page.createCDPSession();

    // 1. First visit: the worker caches this build; Chromium can install the page.
    await page.goto(url, { waitUntil: "domcontentloaded" });
    await playing(page, "the first visit's first frame");
    await waitForBuild(page, "the first build's worker and its full cache", first, 60);
    const cached = await cachedFiles(page);
    check(JSON.stringify(cached[`tarvolin-${first.version}`]) === JSON.stringify([...first.files].sort()),
          `the cache holds ${JSON.stringify(cached)}, not the build's files ${first.files}`);
    for (const file of ["tarvolin.html", "tarvolin.js", "tarvolin.wasm", "tarvolin.data", "phone.js",
                        "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png"]) {
      check(first.files.includes(file), `the worker does not cache ${file}`);
    }
    const installability = await cdp.send("Page.getInstallabilityErrors");
    check(installability.installabilityErrors.length === 0,
          `Chromium finds the page not installable: ${JSON.stringify(installability.installabilityErrors)}`);
    const manifest = await cdp.send("Page.getAppManifest");
    check(manifest.errors.length === 0, `the manifest has errors: ${JSON.stringify(manifest.errors)}`);
    results.push(`installable, build ${first.version} cached (${first.files.length} files)`);

    // 2. The manifest and the icons a launcher uses.
    const app = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
      const load = (src) => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve(image);
        image.onerror = () => resolve(null);
        image.src = src;
      });
      const icons = [];
      for (const icon of manifest.icons) {
        const image = await load(icon.src);
        icons.push({ ...icon, width: image && image.naturalWidth, height: image && image.naturalHeight });
      }
      // The maskable icon: its background reaches every edge, and the emblem keeps inside the safe
      // zone (a centred circle of 40% of the side): outside it only the background shows.
      const maskable = manifest.icons.find((icon) => icon.purpose === "maskable");
      const image = await load(maskable.src);
      const side = image.naturalWidth;
      const canvas = new OffscreenCanvas(side, side);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, side, side).data;
      const background = Array.from(pixels.slice(0, 4));
      let outsideOff = 0, insideOff = 0, clear = 0;
      for (let y = 0; y < side; y++) {
        for (let x = 0; x < side; x++) {
          const i = (y * side + x) * 4;
          if (pixels[i + 3] < 255) clear++;
          const off = Math.max(...[0, 1, 2].map((c) => Math.abs(pixels[i + c] - background[c]))) > 8;
          const r = Math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2) / side;
          if (off && r > 0.4) outsideOff++;
          if (off && r <= 0.4) insideOff++;
        }
      }
      const touch = await load(document.querySelector('link[rel="apple-touch-icon"]').href);
      return {
        manifest, icons, maskable: { background, outsideOff, insideOff, clear, side },
        touch: touch && [touch.naturalWidth, touch.naturalHeight],
        touchHref: document.querySelector('link[rel="apple-touch-icon"]').getAttribute("href"),
        themeColor: document.querySelector('meta[name="theme-color"]').content,
        pageBackground: getComputedStyle(document.body).backgroundColor,
      };
    });
    const m = app.manifest;
    check(m.name === "Tarvolin" && m.short_name, `manifest names: ${m.name} / ${m.short_name}`);
    check(m.display === "standalone" && m.orientation === "portrait",
          `manifest display ${m.display}, orientation ${m.orientation}`);
    const rgb = (hex) => `rgb(${parseInt(hex.slice(1, 3), 16)}, ${parseInt(hex.slice(3, 5), 16)}, ${parseInt(hex.slice(5, 7), 16)})`;
    check(m.theme_color.toLowerCase() === app.themeColor.toLowerCase() && rgb(m.background_color) === app.pageBackground,
          `manifest colours ${m.theme_color} / ${m.background_color}, page ${app.themeColor} / ${app.pageBackground}`);
    for (const [size, purpose] of [[192, "any"], [512, "any"], [512, "maskable"]]) {
      const icon = app.icons.find((i) => i.type === "image/png" && i.purpose === purpose && i.sizes === `${size}x${size}`);
      check(icon && icon.width === size && icon.height === size,
            `no ${size} px ${purpose} PNG icon that loads at its size: ${JSON.stringify(app.icons)}`);
    }
    const mk = app.maskable;
    check(mk.clear === 0, `the maskable icon has ${mk.clear} see-through pixels: its background must be full-bleed`);
    check(mk.outsideOff === 0, `the maskable icon's emblem leaves its safe zone at ${mk.outsideOff} pixels`);
    check(mk.insideOff > mk.side * mk.side * 0.05, `the maskable icon shows hardly any emblem (${mk.insideOff} pixels)`);
    check(/\.png$/.test(app.touchHref) && app.touch && app.touch[0] === app.touch[1] && app.touch[0] >= 120,
          `apple-touch-icon ${app.touchHref} loads as ${app.touch}`);

    // 3. The phone habits of a fresh visit.
    await waitFor(page, "the screen wake lock", () => window.tarvolinPhone.wakeLock === "held", 10);
    await waitFor(page, "the answer to the lasting-storage request", () => window.tarvolinPhone.persisted !== null, 10);
    let phone = await page.evaluate(() => window.tarvolinPhone);
    check(phone.persistAsked === 1, `navigator.storage.persist() was asked ${phone.persistAsked} times`);
    // A fresh profile gets best-effort storage only: the page says so, out of the game's way.
    check(phone.persisted === false && phone.note, `storage persisted ${phone.persisted}, note shown ${phone.note}`);
    const layout = await page.evaluate(() => {
      const box = (id) => {
        const element = document.getElementById(id);
        if (!element || element.hidden) return null;
        const r = element.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      };
      return { note: box("storage-note"), fullscreen: box("fullscreen-toggle"), records: box("records-toggle"),
               page: [innerWidth, innerHeight] };
    });
    const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    check(layout.note && layout.fullscreen && layout.records, `controls missing: ${JSON.stringify(layout)}`);
    for (const [a, b] of [["fullscreen", "records"], ["note", "records"], ["note", "fullscreen"]]) {
      check(!overlap(layout[a], layout[b]), `the ${a} control covers the ${b} control: ${JSON.stringify(layout)}`);
    }
    check(layout.note.bottom < layout.page[1] * 0.1, `the storage note reaches down to ${layout.note.bottom} px`);
    await shot(page, "01-phone-first-visit.png");

    const tapsBefore = await page.evaluate(() => window.tarvolin.taps);
    await page.tap("#storage-note");
    await waitFor(page, "the storage note dismissed by a tap", () => document.getElementById("storage-note").hidden, 5);
    await page.click("#fullscreen-toggle");
    await waitFor(page, "fullscreen after the button, shown on it", () => !!document.fullscreenElement &&
                  document.getElementById("fullscreen-toggle").getAttribute("aria-pressed") === "true", 10);
    await page.click("#fullscreen-toggle");
    await waitFor(page, "leaving fullscreen by the button, shown on it", () => !document.fullscreenElement &&
                  document.getElementById("fullscreen-toggle").getAttribute("aria-pressed") === "false", 10);
    const reached = await page.evaluate(() => ({ reached: window.__reachedDocument, taps: window.tarvolin.taps }));
    check(reached.reached.length === 0, `presses on the page's controls reached the game: ${reached.reached.join(", ")}`);
    check(reached.taps === tapsBefore, `the game took ${reached.taps - tapsBefore} taps from the page's controls`);

    // Hidden, the page lets the screen sleep; visible again, it keeps it awake anew.
    const setVisibility = (state) => page.evaluate((s) => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => s });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => s === "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    }, state);
    await setVisibility("hidden");
    await waitFor(page, "the wake lock let go while hidden",
                  () => window.__wakeLocks.length === 1 && window.__wakeLocks[0].released, 5);
    await setVisibility("visible");
    await waitFor(page, "a new wake lock once visible again",
                  () => window.__wakeLocks.length === 2 && !window.__wakeLocks[1].released &&
                        window.tarvolinPhone.wakeLock === "held", 5);
    phone = await page.evaluate(() => window.tarvolinPhone);
    check(phone.persistAsked === 1, `lasting storage asked ${phone.persistAsked} times in one visit`);
    results.push("wake lock held, let go when hidden and taken again; storage note shown and dismissed; fullscreen on and off");

    // 4. The rotate hint: a phone held sideways only.
    const rotateCases = [
      { name: "phone-landscape", viewport: { width: 844, height: 390, isMobile: true, hasTouch: true }, shown: true },
      { name: "small-phone-landscape", viewport: { width: 568, height: 320, isMobile: true, hasTouch: true }, shown: true },
      { name: "phone-portrait", viewport: PHONE, shown: false },
      { name: "tablet-landscape", viewport: { width: 1180, height: 820, isMobile: true, hasTouch: true }, shown: false },
      { name: "desktop-landscape", viewport: { width: 1280, height: 720 }, shown: false },
      { name: "low-desktop-window", viewport: { width: 800, height: 450 }, shown: false },
    ];
    for (const c of rotateCases) {
      await page.setViewport({ ...c.viewport, deviceScaleFactor: 1 });
      const hint = await page.evaluate(() => {
        const element = document.getElementById("rotate-hint");
        if (!element) return null;
        const box = (e) => {
          const r = e.getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        };
        // The game's screen inside the canvas: 720 by 1280, centred and as large as fits.
        const scale = Math.min(innerWidth / 720, innerHeight / 1280);
        const game = { left: (innerWidth - 720 * scale) / 2, right: (innerWidth + 720 * scale) / 2,
                       top: (innerHeight - 1280 * scale) / 2, bottom: (innerHeight + 1280 * scale) / 2 };
        const centre = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
        return { display: getComputedStyle(element).display, text: element.innerText, box: box(element),
                 lines: [...element.querySelectorAll("p")].map(box), game, atCentre: centre && centre.id };
      });
      check(hint, "no rotate hint on the page");
      check((hint.display !== "none") === c.shown, `${c.name}: the rotate hint ${c.shown ? "is missing" : "shows"}`);
      if (c.shown) {
        check(/세로로 돌려/.test(hint.text) && /rotate/i.test(hint.text), `rotate hint text: ${JSON.stringify(hint.text)}`);
        // Beside the game, which stays in view and in play.
        check(!overlap(hint.box, hint.game), `${c.name}: the rotate hint ${JSON.stringify(hint.box)} covers the game's screen ${JSON.stringify(hint.game)}`);
        check(hint.atCentre === "canvas", `${c.name}: a press on the game's centre lands on ${hint.atCentre}`);
        for (const l of hint.lines) {
          check(l.left >= hint.box.left && l.right <= hint.box.right && l.top >= 0 && l.bottom <= c.viewport.height,
                `${c.name}: a line of the rotate hint leaves it: ${JSON.stringify(l)} in ${JSON.stringify(hint.box)}`);
        }
        await shot(page, `02-rotate-${c.name}.png`);
      }
    }
    await page.setViewport({ ...PHONE, deviceScaleFactor: 1 });
    results.push(`rotate hint right in ${rotateCases.length} screen shapes`);

    // 5. Second visit without a network: the server is gone, the worker serves the build.
    await server.stop();
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "domcontentloaded" });
    await playing(page, "the offline visit's first frame");
    const offline = await page.evaluate(async () => {
      let served = true;
      try {
        await fetch(`not-cached-${Date.now()}.txt`);
      } catch (e) {
        served = false;
      }
      return { served, storage: window.tarvolin.storage, screen: window.tarvolin.state && window.tarvolin.state.screen };
    });
    check(!offline.served, "a file outside the cache still loaded: the page was not offline");
    check(offline.storage === "indexeddb", `offline, storage is ${offline.storage}`);
    await waitFor(page, "a game screen offline", () => window.tarvolin.state && window.tarvolin.state.screen, 20);
    await shot(page, "03-offline-visit.png");
    results.push("played offline with the server stopped");

    // 6. A new build at the same address: its worker takes over and its cache replaces the old.
    const second = path.join(scratch, "second");
    copySite(args.site, second);
    fs.appendFileSync(path.join(second, "phone.js"), `\n${SECOND_BUILD_MARK}\n`);
    // The built worker back as its template, so the second build runs the same worker code.
    const template = path.join(scratch, "service-worker.template.js");
    fs.writeFileSync(template, fs.readFileSync(path.join(second, "service-worker.js"), "utf8")
      .replace(/const VERSION = "[0-9a-f]+"/, 'const VERSION = "@TARVOLIN_VERSION@"')
      .replace(/const FILES = \[[^\]]*\]/, 'const FILES = "@TARVOLIN_FILES@"'));
    execFileSync("python3", [path.join(REPO, "web", "stamp_worker.py"), "--template", template, "--site", second],
                 { stdio: "ignore" });
    const next = workerVersion(second);
    check(next.version !== first.version, `a changed phone.js kept the build version ${first.version}`);
    copySite(second, served);
    server = await serve(served, port, log);
    await page.setOfflineMode(false);
    await page.reload({ waitUntil: "domcontentloaded" });
    await playing(page, "the visit that finds the new build");
    await waitForBuild(page, "the new build's worker with only its own cache", next, 60);
    const phoneScript = await page.evaluate(async (name) => {
      const kept = await (await caches.open(name)).match("phone.js");
      return kept ? kept.text() : "";
    }, `tarvolin-${next.version}`);
    check(phoneScript.includes(SECOND_BUILD_MARK), "the new build's cache holds the old phone.js");
    await server.stop();
    server = null;
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "domcontentloaded" });
    await playing(page, "the offline visit on the new build");
    const script = await page.evaluate(async () => (await fetch("phone.js")).text());
    check(script.includes(SECOND_BUILD_MARK), "offline, the page got the old build's phone.js");
    results.push(`build ${next.version} replaced ${first.version} and played offline`);

    // 7. The game's info lines are logs; errors alone are errors.
    const infoAsError = messages.filter((x) => x.type === "error" && / INFO /.test(x.text));
    check(infoAsError.length === 0, `info lines reached console.error: ${infoAsError.map((x) => x.text).join(" | ")}`);
    check(messages.some((x) => x.type === "log" && / INFO /.test(x.text)), "no info line of the game on console.log");
    check(messages.some((x) => x.type === "log" && x.text === "tarvolin: ready"), "no 'tarvolin: ready' on console.log");

    console.log(`offline: passed. ${results.join("; ")}; screenshots in ${args.out}`);
    return 0;
  } catch (e) {
    console.error(e instanceof Failure ? `offline: FAILED: ${e.message}` : `offline: FAILED: ${e.stack || e}`);
    return 1;
  } finally {
    await browser.close().catch(() => {});
    removeProfile(profile);
    if (server) await server.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

const deadline = setTimeout(() => {
  console.error(`offline: FAILED: no result after ${TIMEOUT_SECONDS * 3} s`);
  process.exit(1);
}, TIMEOUT_SECONDS * 3 * 1000);
process.exitCode = await main();
clearTimeout(deadline);
