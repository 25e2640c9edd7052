#!/usr/bin/env node
// The records control of the page in Debian's Chromium: a fresh player plays a few taps, exports
// the records (the downloaded file is read back and its steel checked against the page), imports
// the same file with a different steel and sees the page come back with that steel, then imports
// a broken file and an oversized one and sees them refused with the game playing on and nothing
// changed.
//
//   node tests/web/records.mjs --site <folder with tarvolin.html> [--out <folder>] [--taps 5]
//                              [--timeout <seconds>] [--browser /usr/bin/chromium]
//
// Exit status 0 when every check passed, 1 on a failed check, 2 on a bad command line or a
// missing tool. The page's window.tarvolin (see README.md) is what it reads, plus
// window.tarvolin.records ("exported", "importing", "refused") and recordsError.
import fs from "node:fs";
import path from "node:path";

import { runGameTest } from "./gamepage.mjs";
import { BUTTON_NEXT, BUTTON_TOUCH, Failure, parseTestArgs } from "./harness.mjs";

// What the modified file adds to the exported steel.
const STEEL_ADDED = 4321n;

// The steel inside an exported UserData text. The record is Base64 of a binary object stream in
// which steel is the first big integer the record refers to, so the first array of unsigned
// 32-bit words (record type 15 with element type 15) is its digits, least significant first.
// Returns the steel and a function that makes the same text with another steel of one word.
function steelOfRecord(text) {
  const bytes = Buffer.from(text, "base64");
  for (let i = 0; i + 10 <= bytes.length; i++) {
    if (bytes[i] !== 15 || bytes[i + 9] !== 15) continue;
    const words = bytes.readInt32LE(i + 5);
    if (words < 1 || words > 64 || i + 10 + 4 * words > bytes.length) continue;
    let steel = 0n;
    for (let w = words - 1; w >= 0; w--) steel = (steel << 32n) | BigInt(bytes.readUInt32LE(i + 10 + 4 * w));
    const withSteel = (next) => {
      if (next >= 1n << 32n || steel >= 1n << 32n) throw new Failure(`a steel beyond one word: ${steel} -> ${next}`);
      const copy = Buffer.from(bytes);
      copy.writeUInt32LE(Number(next), i + 10);
      return copy.toString("base64");
    };
    return { steel, withSteel };
  }
  throw new Failure("the exported UserData holds no array of digits");
}

async function main() {
  const args = parseTestArgs("records", process.argv.slice(2), { numbers: { taps: 5 } });
  const downloads = path.join(args.out, "downloads");
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  return runGameTest("records", args, async ({ origin, page, game }) => {
    let quitLines = 0;
    page.on("console", (m) => {
      if (/ INFO quit after \d+ frames/.test(m.text())) quitLines++;
    });
    const cdp = await page.createCDPSession();
    // Each download is saved under its own id: two exports in one second have the same name, and
    // the second would replace the first.
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: downloads,
                                                    eventsEnabled: true });

    const openPanel = async () => {
      game.step = "opening the records panel";
      await page.waitForSelector("#records-toggle:not([hidden])", { timeout: 10000 });
      if (await page.$eval("#records-panel", (p) => p.hidden)) await page.click("#records-toggle");
    };
    // The file chooser of "기록 가져오기" given `file`.
    const importFile = async (file) => {
      await openPanel();
      game.step = `importing ${path.basename(file)}`;
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), page.click("#records-import")]);
      await chooser.accept([file]);
    };

    // 1. A fresh player: the tutorial, then a few taps and a save holding them.
    game.step = "loading the page";
    await page.goto(`${origin}/tarvolin.html`, { waitUntil: "domcontentloaded" });
    await game.firstState("loading the page");
    let t = await game.waitFor("the tutorial of a fresh profile", () => window.tarvolin.state.tutorial >= 0, null, 30);
    const tutorialSteel = BigInt(t.state.steel);
    await game.tapUntilAccepted("the demonstration shot", BUTTON_TOUCH, 20);
    t = await game.waitFor("the demonstration shot's steel", (s) => BigInt(window.tarvolin.state.steel) > BigInt(s),
                      tutorialSteel.toString(), 10);
    for (let pages = 0; t.state.tutorial >= 0; pages++) {
      if (pages > 4) throw new Failure(`the tutorial does not end; state ${JSON.stringify(t.state)}`);
      const stepNow = t.state.tutorial;
      await game.tapUntilAccepted(`ButtonNext on tutorial page ${stepNow}`, BUTTON_NEXT, 5);
      t = await game.waitFor(`leaving tutorial page ${stepNow}`, (n) => window.tarvolin.state.tutorial !== n, stepNow, 10);
    }
    const wantSteel = BigInt(t.state.steel) + BigInt(args.taps);
    for (let i = 0; i < args.taps; i++) await game.fieldTap(i);
    t = await game.waitFor("the taps' steel paid and saved",
                      (s) => BigInt(window.tarvolin.state.steel) >= BigInt(s) &&
                             window.tarvolin.saved?.steel !== undefined && BigInt(window.tarvolin.saved.steel) >= BigInt(s),
                      wantSteel.toString(), 20);

    // An export through the panel: the page's steel at that moment and the downloaded file,
    // which must be a store export holding the three records.
    // Chromium reports each download's start and end on the DevTools session; a download is
    // done when it says so, which on a slow machine can take seconds after the click.
    const downloadsSeen = [];
    cdp.on("Browser.downloadWillBegin", (e) => downloadsSeen.push({ guid: e.guid, name: e.suggestedFilename, state: "begun" }));
    cdp.on("Browser.downloadProgress", (e) => {
      const seen = downloadsSeen.find((d) => d.guid === e.guid);
      if (seen && e.state !== "inProgress") seen.state = e.state;
    });
    const exportNow = async () => {
      await openPanel();
      game.step = "exporting";
      const downloadsBefore = downloadsSeen.length;
      const shownNow = await page.evaluate(() => {
        document.getElementById("records-export").click();
        return { steel: window.tarvolin.state.steel, records: window.tarvolin.records, error: window.tarvolin.recordsError };
      });
      if (shownNow.records !== "exported") throw new Failure(`the export was refused: ${shownNow.error}`);
      const end = Date.now() + 30000;
      let download = null;
      while (!download || download.state === "begun") {
        download = downloadsSeen[downloadsBefore] ?? null;
        if (download?.state === "canceled") throw new Failure(`the download of ${download.name} was cancelled`);
        if (Date.now() > end) {
          throw new Failure(`the export's download did not finish within 30 s: ${JSON.stringify(downloadsSeen)}; ` +
                            `files in ${downloads}: ${fs.readdirSync(downloads)}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      if (!/^tarvolin-records-\d{8}-\d{6}\.json$/.test(download.name)) throw new Failure(`the download is named ${download.name}`);
      const file = path.join(downloads, download.guid);
      if (!fs.existsSync(file)) throw new Failure(`a finished download (${download.name}) but no file ${file}: ${fs.readdirSync(downloads)}`);
      const store = JSON.parse(fs.readFileSync(file, "utf8"));
      if (store["tarvolin-store"] !== 1 || typeof store.values !== "object") {
        throw new Failure(`the download is not a store export: ${JSON.stringify(store).slice(0, 200)}`);
      }
      for (const record of ["UserData", "VersionData", "TutorialData"]) {
        if (typeof store.values[record] !== "string") throw new Failure(`the export has no ${record}`);
      }
      return { shown: shownNow, store };
    };

    // 2. Export: the download's UserData holds the steel the page showed at that moment (the
    // export saves first, between two frames).
    const { shown: shownAtExport, store: exported } = await exportNow();
    const user = steelOfRecord(exported.values.UserData);
    if (user.steel !== BigInt(shownAtExport.steel)) {
      throw new Failure(`the exported steel is ${user.steel}, the page showed ${shownAtExport.steel}`);
    }

    // 3. Import of the same file with another steel: the page reloads with it.
    const importedSteel = user.steel + STEEL_ADDED;
    const modified = { ...exported, values: { ...exported.values, UserData: user.withSteel(importedSteel) } };
    const modifiedFile = path.join(args.out, "modified.json");
    fs.writeFileSync(modifiedFile, JSON.stringify(modified, null, 2) + "\n");
    // The game's run ends before the records go in (its quit line is logged before the page
    // reloads): a run left going would save its own records over the imported ones.
    const quitLinesBefore = quitLines;
    const reloaded = page.waitForNavigation({ waitUntil: "domcontentloaded", timeout: 30000 });
    await importFile(modifiedFile);
    game.step = "the reload after the import";
    await reloaded;
    if (quitLines !== quitLinesBefore + 1) throw new Failure("the game's run was not finished before the import");
    t = await game.firstState("the page after the import");
    t = await game.waitFor("the imported steel", (s) => window.tarvolin.state.steel === s, importedSteel.toString(), 20);
    if (t.state.tutorial >= 0) throw new Failure(`the tutorial came back after the import: ${JSON.stringify(t.state)}`);
    // The record the import replaced is kept as a copy (key "Kept/N": heading, record, cause,
    // date, text), in the store a later export shows.
    const { store: afterImport } = await exportNow();
    const kept = Object.entries(afterImport.values)
      .filter(([key, value]) => key.startsWith("Kept/") && typeof value === "string" && value.split("\n").includes("UserData"))
      .map(([key, value]) => ({ key, steel: steelOfRecord(value.split("\n").pop()).steel }));
    // The replaced record is the one the run's quit save left, which may hold more than the
    // export did: the field keeps paying steel between the export and the import.
    if (!kept.some((copy) => copy.steel >= user.steel && copy.steel !== importedSteel)) {
      throw new Failure(`no kept copy of the replaced UserData (steel ${user.steel}): ${JSON.stringify(kept, (k, v) => typeof v === "bigint" ? String(v) : v)}`);
    }
    if (steelOfRecord(afterImport.values.UserData).steel !== importedSteel) {
      throw new Failure(`the export after the import has steel ${steelOfRecord(afterImport.values.UserData).steel}`);
    }

    // 4. A broken file (the export cut short): refused on the page, the game plays on, and the
    // records are as they were, after a reload too.
    const brokenFile = path.join(args.out, "broken.json");
    const modifiedText = fs.readFileSync(modifiedFile, "utf8");
    fs.writeFileSync(brokenFile, modifiedText.slice(0, Math.floor(modifiedText.length / 2)));
    await importFile(brokenFile);
    t = await game.waitFor("the broken file refused", () => window.tarvolin.records === "refused", null, 10);
    const shown = await page.$eval("#records-status", (s) => ({ text: s.textContent, visible: s.offsetParent !== null }));
    if (!shown.visible || !/가져올 수 없습니다/.test(shown.text) || !/nothing was changed/.test(shown.text)) {
      throw new Failure(`the refusal is not shown on the page: ${JSON.stringify(shown)}`);
    }
    await page.screenshot({ path: path.join(args.out, "refused.png") });
    if (t.state.steel !== importedSteel.toString()) throw new Failure(`the refused file changed the steel: ${t.state.steel}`);
    // A file far larger than any export is refused before it is read.
    const hugeFile = path.join(args.out, "huge.json");
    fs.writeFileSync(hugeFile, Buffer.alloc(33 * 1024 * 1024, 0x20));
    await page.evaluate(() => { window.tarvolin.records = null; });
    await importFile(hugeFile);
    t = await game.waitFor("the oversized file refused", () => window.tarvolin.records === "refused", null, 10);
    if (!/more than/.test(t.recordsError)) throw new Failure(`the oversized file: ${t.recordsError}`);
    fs.rmSync(hugeFile);
    // The panel is closed to play on: its list of kept copies covers part of the field.
    await page.click("#records-toggle");
    if (!(await page.$eval("#records-panel", (p) => p.hidden))) throw new Failure("the records control does not close its panel");
    const beforeTap = t.taps;
    t = await game.fieldTap(args.taps);
    if (t.taps <= beforeTap) throw new Failure("the game stopped taking taps after the refused file");
    t = await game.waitFor("the tap's steel saved after the refused file",
                      (s) => window.tarvolin.saved?.steel !== undefined && BigInt(window.tarvolin.saved.steel) > BigInt(s),
                      importedSteel.toString(), 20);
    const afterRefusal = t.saved.steel;
    game.step = "reloading after the refused file";
    await page.reload({ waitUntil: "domcontentloaded" });
    t = await game.firstState("the page after the refused file");
    if (BigInt(t.state.steel) < BigInt(afterRefusal)) {
      throw new Failure(`after the refused file and a reload the steel is ${t.state.steel}, ` +
                        `saved ${afterRefusal}, imported ${importedSteel}`);
    }

    return `exported steel ${user.steel}, imported ${importedSteel}, ` +
                `after the refused file ${t.state.steel}; files in ${args.out}`;
  });
}

process.exitCode = await main();
