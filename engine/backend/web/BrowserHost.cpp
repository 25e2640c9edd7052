#include "engine/backend/web/BrowserHost.h"

#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <string>
#include <utility>

namespace engine::web {
namespace {

std::function<bool()>& FrameCallback() {
    static std::function<bool()> frame;
    return frame;
}

std::function<void(bool)>& MountCallback() {
    static std::function<void(bool)> ready;
    return ready;
}

std::function<void()>& HiddenCallback() {
    static std::function<void()> hidden;
    return hidden;
}

std::function<void(bool)>& VisibilityCallback() {
    static std::function<void(bool)> changed;
    return changed;
}

void OneAnimationFrame() {
    // SDL puts the loop on timers when its renderer is made without vsync; timers run a hidden
    // page on and come faster than the display, so the loop is put back on animation frames.
    int mode = 0, value = 0;
    emscripten_get_main_loop_timing(&mode, &value);
    if (mode != EM_TIMING_RAF || value != 1) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    if (!FrameCallback()()) emscripten_cancel_main_loop();
}

// The page's own listeners, not Emscripten's handler table: SDL, taking down a window, takes down
// every visibility and unload handler of that table, ours among them.
EM_JS(void, tarvolin_watch_page, (), {
    document.addEventListener('visibilitychange', function() {
        Module._tarvolin_visibility(document.hidden ? 0 : 1);
    });
    // Leaving the page does not always hide it first; its last event is pagehide.
    window.addEventListener('pagehide', function() { Module._tarvolin_leaving(); });
});

// FS and IDBFS are Emscripten's file system objects; syncfs(true) loads, syncfs(false) stores.
// Stores are chained so that two never overlap and the last asked always runs. The page says in
// Module.tarvolinStorage whether IndexedDB may be used at all.
//
// An entry that IndexedDB gives back in a shape the folder never wrote (text or a list where the
// bytes belong) becomes a file of the bytes it holds, and one with no bytes at all is left out:
// the game then meets a damaged or a missing file, which it keeps and tells, instead of the
// whole folder failing to load. A folder that still fails to load is never stored back, so what
// IndexedDB holds is not overwritten by a part of it.
EM_JS(void, tarvolin_mount_idbfs, (const char* folder), {
    const path = UTF8ToString(folder);
    try { FS.mkdirTree(path); } catch (e) {}
    let lasting = typeof indexedDB !== 'undefined' && Module.tarvolinStorage !== 'none';
    if (lasting) {
        try { FS.mount(IDBFS, {}, path); } catch (e) { lasting = false; }
    }
    if (!lasting) { Module._tarvolin_mounted(0); return; }
    const loadEntry = IDBFS.storeLocalEntry;
    IDBFS.storeLocalEntry = function(file, entry, callback) {
        const isFile = entry && typeof entry.mode === 'number' && FS.isFile(entry.mode);
        if (isFile && !ArrayBuffer.isView(entry.contents)) {
            const contents = entry.contents;
            let bytes = null;
            try {
                if (typeof contents === 'string') bytes = new TextEncoder().encode(contents);
                else if (contents instanceof ArrayBuffer) bytes = new Uint8Array(contents);
                else if (Array.isArray(contents)) bytes = Uint8Array.from(contents);
            } catch (e) {}
            console.error('tarvolin: the stored ' + file + ' is not bytes' + (bytes ? '; loaded as its text' : '; left out'));
            if (!bytes) { callback(null); return; }
            entry = { timestamp: entry.timestamp, mode: entry.mode, contents: bytes };
        } else if (!isFile && !(entry && typeof entry.mode === 'number' && FS.isDir(entry.mode))) {
            console.error('tarvolin: the stored ' + file + ' is neither a file nor a folder; left out');
            callback(null);
            return;
        }
        loadEntry(file, entry, callback);
    };
    FS.syncfs(true, function(error) {
        IDBFS.storeLocalEntry = loadEntry;
        if (error) {
            console.error('tarvolin: cannot load the saved folder: ' + error);
            if (Module.tarvolinReport) Module.tarvolinReport('loadfailed', { error: String(error) });
            Module._tarvolin_mounted(0);
            return;
        }
        const store = Module.tarvolinStore = { busy: false, again: null, watch: null };
        // A write that IndexedDB aborts (its quota reached, the disk full) ends in the
        // transaction's abort, which IDBFS does not hear: the store hears it here.
        const db = IDBFS.dbs[path];
        if (db) {
            const begin = db.transaction;
            db.transaction = function() {
                const transaction = begin.apply(this, arguments);
                if (store.watch) store.watch(transaction);
                return transaction;
            };
        }
        Module._tarvolin_mounted(1);
    });
});

// The page hears "saved" with the report once IndexedDB holds the folder, or "storefailed" with
// the report and the error when it does not. A failed write is undone whole (the transaction is
// aborted), so IndexedDB keeps the last folder that landed, never a part of a newer one.
EM_JS(void, tarvolin_store_idbfs, (const char* savedReport), {
    const store = Module.tarvolinStore;
    if (!store) return;
    const report = UTF8ToString(savedReport);
    if (store.busy) { store.again = report; return; }
    store.busy = true;
    const run = function(landed) {
        let settled = false;
        let writing = null;
        const settle = function(error) {
            if (settled) return;
            settled = true;
            store.watch = null;
            const data = JSON.parse(landed);
            if (error) {
                if (writing) { try { writing.abort(); } catch (e) {} }
                const text = error && error.name ? error.name + ': ' + error.message : String(error);
                console.error('tarvolin: cannot store the saved folder: ' + text);
                data.error = text;
                if (Module.tarvolinReport) Module.tarvolinReport('storefailed', data);
            } else if (Module.tarvolinReport) {
                Module.tarvolinReport('saved', data);
            }
            if (store.again !== null) {
                const next = store.again;
                store.again = null;
                run(next);
            } else {
                store.busy = false;
            }
        };
        store.watch = function(transaction) {
            if (transaction.mode === 'readwrite') writing = transaction;
            transaction.addEventListener('abort', function() {
                settle(transaction.error || new DOMException('the write to IndexedDB was aborted', 'AbortError'));
            });
        };
        try {
            FS.syncfs(false, settle);
        } catch (e) {
            settle(e);
        }
    };
    run(report);
});

EM_JS(void, tarvolin_route_back, (), {
    // One extra history entry catches the browser's back; it is put back after each use so the
    // next back is caught too. Leaving the page stays possible through the address bar.
    history.pushState({tarvolin: true}, "");
    window.addEventListener('popstate', function() {
        history.pushState({tarvolin: true}, "");
        Module._tarvolin_back();
    });
});

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void tarvolin_mounted(int lasting) {
    if (auto ready = std::exchange(MountCallback(), nullptr)) ready(lasting != 0);
}

EMSCRIPTEN_KEEPALIVE void tarvolin_visibility(int visible) {
    if (!visible && HiddenCallback()) HiddenCallback()();
    if (VisibilityCallback()) VisibilityCallback()(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void tarvolin_leaving() {
    if (HiddenCallback()) HiddenCallback()();
}

// The page's back: the same event the phone's back key makes.
EMSCRIPTEN_KEEPALIVE void tarvolin_back() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
}
}

void RunEveryAnimationFrame(std::function<bool()> frame) {
    FrameCallback() = std::move(frame);
    // 0 frames a second: on the browser's animation frames. No simulated infinite loop: main
    // returns and the runtime stays alive for the callbacks.
    emscripten_set_main_loop(OneAnimationFrame, 0, 0);
}

void MountLastingFolder(const std::filesystem::path& folder, std::function<void(bool)> ready) {
    MountCallback() = std::move(ready);
    tarvolin_mount_idbfs(folder.string().c_str());
}

std::function<void()>& PrepareCallback() {
    static std::function<void()> prepare;
    return prepare;
}

void StoreLastingFolder(const std::string& savedReport) {
    if (PrepareCallback()) PrepareCallback()();
    tarvolin_store_idbfs(savedReport.c_str());
}

void BeforeEachStore(std::function<void()> prepare) { PrepareCallback() = std::move(prepare); }

void OnPageVisibility(std::function<void(bool)> changed) { VisibilityCallback() = std::move(changed); }

void OnPageHidden(std::function<void()> hidden) { HiddenCallback() = std::move(hidden); }

void RouteBrowserBackToBackKey() { tarvolin_route_back(); }

void WatchPage() { tarvolin_watch_page(); }

void ReportToPage(const std::string& word, const std::string& json) {
    // One whole line per report, flushed, so the page never sees half of one.
    std::cout << "tarvolin: " << word << (json.empty() ? "" : " ") << json << std::endl;
}

}  // namespace engine::web
