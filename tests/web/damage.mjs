#!/usr/bin/env node
// What the page does when the browser's storage goes wrong, in Debian's Chromium. A player with
// progress (and a rolling copy of it, taken after the page's clock is moved on two minutes) is
// stored; then, one at a time, the stored folder in IndexedDB is damaged (a garbage store log,
// a store entry of the wrong type, a store file cut in half, an undecodable player record) and
// the page must name what happened, list the kept copies in its records panel and, where the
// progress was lost, bring it back with a restore. Then a write to IndexedDB fails (quota
// exceeded, an aborted transaction): the save-failure notice shows while the game plays on, and
// goes once a write lands. Last the menu's quit: the ended page, and its restart with the
// progress back. Along the way it counts the bytes each save writes to IndexedDB.
//
//   node tests/web/damage.mjs --site <folder with tarvolin.html> [--out <folder>]
//                             [--timeout <seconds>] [--browser /usr/bin/chromium]
//
// Exit status 0 when every check passed, 1 on a failed check, 2 on a bad command line or a
// missing tool.
import fs from "node:fs";
import path from "node:path";

import { runGameTest } from "./gamepage.mjs";
import { BUTTON_NEXT, BUTTON_TOUCH, Failure, parseTestArgs, toPage } from "./harness.mjs";

const BUTTON_MENU = { x: 235, y: -584 };
const BUTTON_EXIT = { x: 0, y: -418 };
// IDBFS keeps the folder in the database named after its mount point.
const DB_NAME = "/save";
const STORE = "/save/prefs.sqlite3";

function cutInHalf(folder) {
  const bytes = bytesOf(folder[STORE]);
  folder[STORE] = withContents(folder[STORE], bytes.subarray(0, bytes.length / 2));
}

// Runs in every document before the page's own script: a clock the test can move on (the game
// dates its copies by it), and a count of every IndexedDB put with the bytes it stores, tagged
// with the number of saves the page had heard of, so the puts of one write-back group together.
function instrument() {
  const realNow = Date.now;
  window.testClockAhead = 0;
  Date.now = () => realNow() + window.testClockAhead;
  window.testPuts = [];
  const put = IDBObjectStore.prototype.put;
  window.testPut = put;
  IDBObjectStore.prototype.put = function (value) {
    const bytes = value && ArrayBuffer.isView(value.contents) ? value.contents.byteLength : 0;
    window.testPuts.push({ key: String(arguments[1]), bytes, saves: window.tarvolin ? window.tarvolin.saves : -1 });
    return put.apply(this, arguments);
  };
  window.testPutCounted = IDBObjectStore.prototype.put;
}

// The stored folder as plain data, in a document of the page's origin with no game running:
// {path: {timestamp, mode, contents (Base64)}}, or a value that is not an entry as it is.
async function readFolder(page) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const open = indexedDB.open(name);
    open.onerror = () => reject(new Error(String(open.error)));
    open.onsuccess = () => {
      const db = open.result;
      const out = {};
      const cursor = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) { db.close(); resolve(out); return; }
        const v = at.value;
        let contents = null;
        if (v && ArrayBuffer.isView(v.contents)) {
          let text = "";
          for (let i = 0; i < v.contents.length; i += 8192) text += String.fromCharCode(...v.contents.subarray(i, i + 8192));
          contents = btoa(text);
        }
        out[at.key] = { timestamp: v.timestamp.getTime(), mode: v.mode, contents };
        at.continue();
      };
    };
  }), DB_NAME);
}

// Replaces the stored folder with `entries` (as readFolder gives them; a string stands for
// itself, a value of the wrong type).
async function writeFolder(page, entries) {
  await page.evaluate((name, entries) => new Promise((resolve, reject) => {
    const open = indexedDB.open(name);
    open.onerror = () => reject(new Error(String(open.error)));
    open.onsuccess = () => {
      const db = open.result;
      const transaction = db.transaction("FILE_DATA", "readwrite");
      const store = transaction.objectStore("FILE_DATA");
      store.clear();
      for (const [key, e] of Object.entries(entries)) {
        if (typeof e === "string") { window.testPut.call(store, e, key); continue; }
        const value = { timestamp: new Date(e.timestamp), mode: e.mode };
        if (e.contents !== null) value.contents = Uint8Array.from(atob(e.contents), (c) => c.charCodeAt(0));
        window.testPut.call(store, value, key);
      }
      transaction.oncomplete = () => { db.close(); resolve(); };
      transaction.onabort = () => reject(new Error(String(transaction.error)));
    };
  }), DB_NAME, entries);
}

const bytesOf = (entry) => Buffer.from(entry.contents, "base64");
const withContents = (entry, bytes) => ({ ...entry, contents: Buffer.from(bytes).toString("base64") });

// The four damages, each to a copy of the stored folder, and what the page must do about it.
// `lost`: the progress is gone from the store, and the restore of `restore` (a kept copy, found
// by the page's list) must bring it back.
const DAMAGES = [
  {
    name: "a garbage store log",
    damage: (folder) => {
      const garbage = Buffer.alloc(8192);
      for (let i = 0; i < garbage.length; i++) garbage[i] = (i * 97 + 13) & 0xff;
      folder[`${STORE}-wal`] = withContents(folder[`${STORE}-wal`], garbage);
    },
    names: /로그 파일.*손상/, found: "log", lost: false,
  },
  {
    name: "a store entry of the wrong type",
    damage: (folder) => { folder[STORE] = "not the bytes of a store"; },
    names: /저장소에 없어/, found: "record", lost: true,
    restore: "#records-restore-lost",
  },
  {
    name: "a store file cut in half",
    damage: cutInHalf,
    names: /손상되어 열 수 없습니다/, found: "store", lost: true, stops: true,
    restore: "UserData@1m",
  },
  {
    // The way on without choosing a copy: the damaged store goes aside, the game starts anew
    // and names the records it kept from the copies file, and those come back together.
    name: "a store file cut in half, set aside",
    damage: cutInHalf,
    names: /손상되어 열 수 없습니다/, found: "store", lost: true, stops: true, setAside: true,
    restore: "#records-restore-lost",
  },
  {
    name: "an undecodable player record",
    damage: (folder) => {
      // The record's text starts the way every object stream in Base64 does; the same place
      // with characters Base64 has not leaves SQLite's file sound and the record unreadable.
      const bytes = bytesOf(folder[STORE]);
      const start = Buffer.from("UserDataAAEAAAD/////");
      let hits = 0;
      for (let at = bytes.indexOf(start); at >= 0; at = bytes.indexOf(start, at + 1), hits++) {
        bytes.fill("#".charCodeAt(0), at + 8, at + start.length);
      }
      if (hits === 0) throw new Failure("the stored file holds no UserData text to damage");
      folder[STORE] = withContents(folder[STORE], bytes);
    },
    names: /읽을 수 없어 새로 시작/, found: "record", lost: true,
    restore: "UserData@1m",
  },
];

async function main() {
  const args = parseTestArgs("damage", process.argv.slice(2), { timeout: 300 });
  return runGameTest("damage", args, async ({ origin, page, game }) => {
    await page.evaluateOnNewDocument(instrument);
    const gamePage = `${origin}/tarvolin.html`;
    // A document of the same origin with no game in it (the server's answer for a missing file).
    const quietPage = `${origin}/no-game-here`;
    const shot = (name) => page.screenshot({ path: path.join(args.out, `${name}.png`) });
    // Waits without the harness's check for an error on the page: a damaged store's message is one.
    const until = async (what, predicate, arg, seconds = 20) => {
      game.step = what;
      try {
        await page.waitForFunction(predicate, { timeout: seconds * 1000, polling: "raf" }, arg);
      } catch (e) {
        throw new Failure(`${what}: not seen within ${seconds} s; page state ${JSON.stringify(await game.state().catch(() => null))}`);
      }
      return game.state();
    };
    const savedWith = (touches) => game.waitFor(`a save with ${touches} touches`,
      (n) => window.tarvolin.saved?.touches === n && window.tarvolin.state.touches === n, touches, 20);

    // 1. A player with progress. The clock moves on two minutes before the last tap, so its
    // save also takes the rolling copy UserData@1m: the copy a lost store is brought back from.
    game.step = "loading the page";
    await page.goto(gamePage, { waitUntil: "domcontentloaded" });
    let t = await game.firstState("loading the page");
    t = await game.waitFor("the tutorial of a fresh profile", () => window.tarvolin.state.tutorial >= 0, null, 30);
    await game.tapUntilAccepted("the demonstration shot", BUTTON_TOUCH, 20);
    for (let pages = 0; t.state.tutorial >= 0; pages++) {
      if (pages > 5) throw new Failure(`the tutorial does not end; state ${JSON.stringify(t.state)}`);
      const stepNow = t.state.tutorial;
      await game.tapUntilAccepted(`ButtonNext on tutorial page ${stepNow}`, BUTTON_NEXT, 5);
      t = await game.waitFor(`leaving tutorial page ${stepNow}`, (n) => window.tarvolin.state.tutorial !== n, stepNow, 10);
    }
    for (let i = 0; i < 6; i++) t = await game.fieldTap(i);
    await page.evaluate(() => { window.testClockAhead = 120000; });
    t = await game.fieldTap(6);
    t = await savedWith(t.state.touches);
    const progress = { steel: t.state.steel, touches: t.state.touches };
    if (BigInt(progress.touches) < 7n) throw new Failure(`the progress has ${progress.touches} touches`);

    game.step = "keeping the stored folder";
    await page.goto(quietPage);
    const stored = await readFolder(page);
    for (const file of [STORE, `${STORE}-wal`, "/save/copies.sqlite3"]) {
      if (!stored[file]?.contents && stored[file]?.contents !== "") throw new Failure(`IndexedDB holds no ${file}: ${Object.keys(stored)}`);
    }
    if (Object.keys(stored).some((file) => file.endsWith("-shm"))) throw new Failure(`IndexedDB keeps ${Object.keys(stored)}`);
    // Every write-back merges the store's log first: the stored log is empty.
    if (bytesOf(stored[`${STORE}-wal`]).length !== 0) {
      throw new Failure(`the stored log holds ${bytesOf(stored[`${STORE}-wal`]).length} bytes after a save`);
    }

    // 2. Each damage on its own copy of the stored folder.
    const seen = [];
    for (const c of DAMAGES) {
      const folder = structuredClone(stored);
      c.damage(folder);
      await page.goto(quietPage);
      await writeFolder(page, folder);
      game.step = `${c.name}: loading the page`;
      await page.goto(gamePage, { waitUntil: "domcontentloaded" });
      t = await until(`${c.name}: the page names it`, () => window.tarvolin.damage !== null, null, 60);
      const found = t.damage.map((d) => d.what);
      if (!found.includes(c.found)) throw new Failure(`${c.name}: the page found ${JSON.stringify(t.damage)}`);
      const look = () => page.evaluate(() => {
        const visible = (id) => { const e = document.getElementById(id); return !!e && !e.hidden && e.getClientRects().length > 0; };
        const toggle = document.getElementById("records-toggle").getBoundingClientRect();
        const top = document.elementFromPoint(toggle.left + toggle.width / 2, toggle.top + toggle.height / 2);
        return {
          text: (visible("message") ? document.getElementById("message").innerText : "") + " " +
                (visible("records-damage") ? document.getElementById("records-damage").innerText : ""),
          message: visible("message"), panel: visible("records-panel"),
          toggleOnTop: !!top && top.id === "records-toggle",
          rows: [...document.querySelectorAll("#records-copies button[data-copy]")].map((b) => b.dataset.copy),
        };
      });
      let shown = await look();
      // Over the page's message the records control is the way on: it opens the panel.
      if (shown.message && shown.toggleOnTop && !shown.panel) {
        await shot(`damage-${seen.length + 1}-message`);
        await page.click("#records-toggle");
        shown = await look();
        t = await game.state();
      }
      await shot(`damage-${seen.length + 1}`);
      if (!c.names.test(shown.text)) throw new Failure(`${c.name}: the page says ${JSON.stringify(shown.text)}`);
      if (!shown.panel || !shown.toggleOnTop) throw new Failure(`${c.name}: the records panel is not reachable: ${JSON.stringify(shown)}`);
      if (shown.message !== !!c.stops) throw new Failure(`${c.name}: the page's message shown: ${shown.message}`);
      // The same list as tarvolin-records backups: the rolling copy with the progress is in it.
      const rolling = t.copies.find((copy) => copy.id === "UserData@1m");
      if (!rolling || rolling.touchCount !== progress.touches || !shown.rows.includes("UserData@1m")) {
        throw new Failure(`${c.name}: the kept copies listed are ${JSON.stringify(t.copies)}, rows ${shown.rows}`);
      }
      if (!c.lost) {
        // Nothing was lost: the store file held every save.
        if (t.state?.touches !== progress.touches || t.state.tutorial >= 0) {
          throw new Failure(`${c.name}: the progress is ${JSON.stringify(t.state)}, saved ${JSON.stringify(progress)}`);
        }
        seen.push(`${c.name}: named, progress kept`);
        continue;
      }
      if (c.setAside) {
        game.step = `${c.name}: setting the store aside`;
        const reloaded = page.waitForNavigation({ waitUntil: "domcontentloaded", timeout: 30000 });
        await page.click("#records-toggle");  // the panel closed, the message's buttons in reach
        await page.click("#message-aside");
        await page.click("#message-aside");
        await reloaded;
        t = await until(`${c.name}: the lost records named`, () => window.tarvolin.damage !== null, null, 60);
        if (!t.damage.some((d) => d.what === "record" && d.cause === "store lost") || t.state.touches === progress.touches) {
          throw new Failure(`${c.name}: after setting the store aside the page found ${JSON.stringify(t.damage)}, ` +
                            `state ${JSON.stringify(t.state)}`);
        }
      } else if (c.stops) {
        // The store cannot be opened: what can be read is still exported, the copies.
        await page.evaluate(() => document.getElementById("records-export").click());
        t = await game.state();
        if (t.records !== "exported" || !/kept copies only/.test(t.recordsError)) {
          throw new Failure(`${c.name}: the export: ${t.records} ${t.recordsError}`);
        }
      } else if (t.state.touches === progress.touches) {
        throw new Failure(`${c.name}: the game kept the progress it was said to have lost: ${JSON.stringify(t.state)}`);
      }
      game.step = `${c.name}: restoring`;
      const reloaded = page.waitForNavigation({ waitUntil: "domcontentloaded", timeout: 30000 });
      // A restore replaces what the player has now: its button asks once more.
      const restoreButton = c.restore.startsWith("#") ? c.restore : `#records-copies button[data-copy="${c.restore}"]`;
      await page.click(restoreButton);
      if (await page.$eval(restoreButton, (b) => b.dataset.armed !== "true")) throw new Failure(`${c.name}: no second press asked for`);
      await page.click(restoreButton);
      await reloaded;
      t = await game.firstState(`${c.name}: the page after the restore`);
      t = await game.waitFor(`${c.name}: the restored progress`, (p) => window.tarvolin.state.touches === p.touches &&
                             window.tarvolin.state.steel === p.steel && window.tarvolin.state.tutorial < 0, progress, 20);
      if (t.damage !== null) throw new Failure(`${c.name}: after the restore the page still finds ${JSON.stringify(t.damage)}`);
      seen.push(`${c.name}: named, restored`);
    }

    // 3. Writes to IndexedDB that fail: the notice while the game plays on, gone at the next
    // write that lands. The store holds the restored progress.
    const failures = [
      { name: "quota exceeded", install: () => {
        IDBObjectStore.prototype.put = function () { throw new DOMException("the quota is reached", "QuotaExceededError"); };
      } },
      // Every put goes through, then the commit fails: the transaction aborts after its last
      // request, which is how a browser reports a quota reached at the commit.
      { name: "a transaction aborted at its commit", install: () => {
        const pending = new WeakMap();
        IDBObjectStore.prototype.put = function () {
          const transaction = this.transaction;
          pending.set(transaction, (pending.get(transaction) ?? 0) + 1);
          const request = window.testPut.apply(this, arguments);
          request.addEventListener("success", () => {
            pending.set(transaction, pending.get(transaction) - 1);
            if (pending.get(transaction) === 0) transaction.abort();
          });
          return request;
        };
      } },
    ];
    for (const [i, f] of failures.entries()) {
      await page.evaluate(f.install);
      const before = await game.state();
      t = await game.fieldTap(10 + i);
      t = await game.waitFor(`${f.name}: the notice`, () => window.tarvolin.saveFailed !== null &&
                             !document.getElementById("notice").hidden, null, 20);
      const notice = await page.$eval("#notice", (n) => n.innerText);
      if (!/^저장 실패/.test(notice) || !/Save failed/.test(notice)) throw new Failure(`${f.name}: the notice says ${notice}`);
      if (t.saved?.touches === t.state.touches) throw new Failure(`${f.name}: a save landed: ${JSON.stringify(t.saved)}`);
      if (i === 0) await shot("save-failed");
      // The game plays on under the notice.
      t = await game.fieldTap(20 + i);
      if (BigInt(t.state.touches) <= BigInt(before.state.touches) + 1n) throw new Failure(`${f.name}: the game stopped taking taps`);
      await page.evaluate(() => { IDBObjectStore.prototype.put = window.testPutCounted; });
      t = await game.waitFor(`${f.name}: the next save landing`, () => window.tarvolin.saveFailed === null &&
                             document.getElementById("notice").hidden && window.tarvolin.saved.touches === window.tarvolin.state.touches,
                             null, 20);
    }
    const afterFailures = { steel: t.state.steel, touches: t.state.touches };

    // 4. The menu's quit: the quit save in IndexedDB, then the ended page; its restart brings
    // the progress back.
    await game.tapUntilAccepted("ButtonMenu", BUTTON_MENU, 20);
    await game.waitFor("the menu open", () => window.tarvolin.state.screen === "MenuView", null, 5);
    const exit = await toPage(page, BUTTON_EXIT);
    await page.mouse.click(exit.x, exit.y, { delay: 40 });
    t = await game.waitFor("the ended page", () => window.tarvolin.ended && !document.getElementById("ended").hidden, null, 20);
    if (!t.saved.quit || t.saved.touches !== afterFailures.touches) throw new Failure(`the quit save: ${JSON.stringify(t.saved)}`);
    const endedText = await page.$eval("#ended", (e) => e.innerText);
    if (!/게임을 종료했습니다/.test(endedText) || !/다시 시작/.test(endedText)) throw new Failure(`the ended page says ${endedText}`);
    await shot("ended");
    const restarted = page.waitForNavigation({ waitUntil: "domcontentloaded", timeout: 30000 });
    await page.click("#ended-restart");
    await restarted;
    t = await game.firstState("the page after the restart");
    t = await game.waitFor("the progress after the restart", (p) => window.tarvolin.state.touches === p.touches &&
                           window.tarvolin.state.steel === p.steel, afterFailures, 20);

    // 5. Bytes per save while playing, from the puts of each write-back after a tap (the puts
    // are tagged with the saves the page had heard of, so one write-back's puts group together).
    // Each carries the store files with the log merged into them and an empty log, so a save
    // costs at most the two store files whole and a few small files; before the merge it carried
    // the whole log, which grows with every save until SQLite checkpoints it at megabytes.
    const firstCounted = t.saves + 1;
    for (let i = 0; i < 3; i++) {
      t = await game.fieldTap(30 + i);
      t = await savedWith(t.state.touches);
    }
    const { puts, storeFiles } = await page.evaluate(() => ({
      puts: window.testPuts,
      storeFiles: FS.stat("/save/prefs.sqlite3").size + FS.stat("/save/copies.sqlite3").size,
    }));
    // SQLite makes a store's shared memory anew from its log: it is never stored.
    if (puts.some((put) => put.key.endsWith("-shm"))) throw new Failure(`a shared-memory file was stored: ${JSON.stringify(puts)}`);
    const perSave = new Map();
    for (const put of puts) if (put.saves >= firstCounted - 1) perSave.set(put.saves, (perSave.get(put.saves) ?? 0) + put.bytes);
    const sizes = [...perSave.values()].sort((a, b) => a - b);
    if (sizes.length < 2) throw new Failure(`only ${sizes.length} write-backs were counted: ${JSON.stringify(puts)}`);
    const bound = storeFiles + 8192;
    if (sizes[sizes.length - 1] > bound) {
      throw new Failure(`a save wrote ${sizes[sizes.length - 1]} bytes to IndexedDB, more than the store files' ` +
                        `${storeFiles} and 8 KB: ${JSON.stringify(puts.filter((p) => p.saves >= firstCounted - 1))}`);
    }
    return `${seen.join("; ")}; failed writes noticed and recovered; quit page and restart with ${t.state.touches} ` +
           `touches; bytes per save: ${sizes.join(", ")} (store files ${storeFiles} bytes)`;
  });
}

process.exitCode = await main();
