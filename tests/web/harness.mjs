// What the browser tests share: puppeteer-core from the cache folder, a static server on
// 127.0.0.1 and Debian's Chromium on a fresh profile.
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const HERE = path.dirname(fileURLToPath(import.meta.url));

// A check that did not hold; its message is the whole report.
export class Failure extends Error {}

// The command line every browser test takes: --site (the folder holding tarvolin.html), --out,
// --timeout (seconds), --browser, --headful, and the whole numbers in `numbers` (name: default,
// e.g. { taps: 30 }) as --NAME N. A bad one prints the usage and exits with status 2.
export function parseTestArgs(name, argv, { timeout = 240, numbers = {} } = {}) {
  const args = { site: null, out: null, timeout, browser: "/usr/bin/chromium", headful: false, ...numbers };
  const flags = Object.keys(numbers).map((n) => ` [--${n} N]`).join("");
  const usage = (problem) => {
    console.error(`${name}: ${problem}\nusage: node ${name}.mjs --site <folder> [--out <folder>]${flags} ` +
                  `[--timeout seconds] [--browser path] [--headful]`);
    process.exit(2);
  };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) usage(`${key} needs a value`);
      return argv[++i];
    };
    const number = key.startsWith("--") ? key.slice(2) : "";
    if (key === "--site") args.site = path.resolve(value());
    else if (key === "--out") args.out = path.resolve(value());
    else if (key === "--timeout") args.timeout = Number(value());
    else if (key === "--browser") args.browser = value();
    else if (key === "--headful") args.headful = true;
    else if (number in numbers) args[number] = Number(value());
    else usage(`unknown argument ${key}`);
  }
  if (!args.site) usage("--site is required");
  if (!fs.existsSync(path.join(args.site, "tarvolin.html"))) usage(`no tarvolin.html in ${args.site}`);
  if (!fs.existsSync(args.browser)) usage(`no browser at ${args.browser} (apt-get install -y chromium)`);
  for (const n of ["timeout", ...Object.keys(numbers)]) {
    if (!(args[n] > 0)) usage(`--${n} must be a positive number`);
  }
  args.out ||= path.join(args.site, `${name}-output`);
  return args;
}

export function loadPuppeteer() {
  const cache = process.env.TARVOLIN_WEB_CACHE ||
                path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache"), "tarvolin-web");
  const folders = [
    process.env.TARVOLIN_WEB_NODE_MODULES,
    ...(process.env.NODE_PATH || "").split(path.delimiter),
    path.join(cache, "node_modules"),
    path.join(HERE, "node_modules"),
  ].filter(Boolean);
  for (const folder of folders) {
    if (fs.existsSync(path.join(folder, "puppeteer-core"))) {
      return createRequire(path.join(folder, "..", "noop.js"))("puppeteer-core");
    }
  }
  console.error(`browser test: puppeteer-core not found in ${folders.join(", ")}; run scripts/web-test-deps`);
  process.exit(2);
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export async function startServer(site, log) {
  const port = await freePort();
  const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", site],
                       { stdio: ["ignore", "pipe", "pipe"] });
  server.stdout.on("data", (d) => log.write(d));
  server.stderr.on("data", (d) => log.write(d));
  const exited = new Promise((resolve) => {
    server.on("exit", (code) => resolve(code));
    server.on("error", (e) => resolve(e.message));
  });
  const origin = `http://127.0.0.1:${port}`;
  for (let attempt = 0; attempt < 100; attempt++) {
    const code = await Promise.race([exited, new Promise((r) => setTimeout(() => r(undefined), 100))]);
    if (code !== undefined) throw new Failure(`python3 -m http.server failed: ${code}`);
    try {
      const response = await fetch(`${origin}/tarvolin.html`, { method: "HEAD" });
      if (response.ok) return { server, origin };
      throw new Failure(`${origin}/tarvolin.html answered ${response.status}`);
    } catch (e) {
      if (e instanceof Failure) throw e;
    }
  }
  throw new Failure(`python3 -m http.server did not answer on ${origin}`);
}

export async function launchChromium(puppeteer, { browser, profile, headful = false, timeoutSeconds, extraFlags = [],
                                                  viewport }) {
  const flags = ["--no-first-run", "--no-default-browser-check", "--disable-extensions",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--metrics-recording-only", "--disable-default-apps", "--mute-audio",
                 // Downloads are not sent to an online check: the test machines have no network.
                 "--safebrowsing-disable-download-protection", ...extraFlags];
  // Chromium's sandbox refuses to start as root.
  if (typeof process.getuid === "function" && process.getuid() === 0) flags.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: browser, headless: !headful, userDataDir: profile, args: flags,
    defaultViewport: { ...viewport, deviceScaleFactor: 1 }, protocolTimeout: timeoutSeconds * 1000,
  });
}

export function freshProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "tarvolin-e2e-profile-"));
}

export function removeProfile(profile) {
  try {
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  } catch (e) {
    console.error(`could not remove the browser profile ${profile}: ${e.message}`);
  }
}

// The game's layout: 720 by 1280, centre origin, y up; the page letterboxes it into the canvas.
export const DESIGN = { width: 720, height: 1280 };
// The tutorial's buttons and a field region clear of the game screen's buttons and counters.
export const BUTTON_TOUCH = { x: 0, y: -340 };
export const BUTTON_NEXT = { x: 0, y: -470 };
export const FIELD = { left: -280, right: 280, bottom: -300, top: 420 };
export const TAP_GATE_MS = 100; // the game accepts at most one field press per 75 ms
export const VIEWPORT = { width: 480, height: 800 }; // not 9:16, so the letterbox shows bars

// A point of the game's layout in page pixels, wherever the letterbox put the canvas.
export async function toPage(page, point) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const scale = Math.min(rect.width / DESIGN.width, rect.height / DESIGN.height);
  return { x: rect.left + rect.width / 2 + point.x * scale, y: rect.top + rect.height / 2 - point.y * scale };
}
