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
EM_JS(void, tarvolin_mount_idbfs, (const char* folder), {
    const path = UTF8ToString(folder);
    try { FS.mkdirTree(path); } catch (e) {}
    let lasting = typeof indexedDB !== 'undefined' && Module.tarvolinStorage !== 'none';
    if (lasting) {
        try { FS.mount(IDBFS, {}, path); } catch (e) { lasting = false; }
    }
    if (!lasting) { Module._tarvolin_mounted(0); return; }
    Module.tarvolinStore = { busy: false, again: null };
    FS.syncfs(true, function(error) {
        if (error) console.error('tarvolin: cannot load the saved folder: ' + error);
        Module._tarvolin_mounted(error ? 0 : 1);
    });
});

EM_JS(void, tarvolin_store_idbfs, (const char* savedReport), {
    const store = Module.tarvolinStore;
    if (!store) return;
    const report = UTF8ToString(savedReport);
    if (store.busy) { store.again = report; return; }
    store.busy = true;
    const run = function(landed) {
        FS.syncfs(false, function(error) {
            if (error) {
                console.error('tarvolin: cannot store the saved folder: ' + error);
            } else if (Module.tarvolinReport) {
                Module.tarvolinReport('saved', JSON.parse(landed));
            }
            if (store.again !== null) {
                const next = store.again;
                store.again = null;
                run(next);
            } else {
                store.busy = false;
            }
        });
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

void StoreLastingFolder(const std::string& savedReport) {
    tarvolin_store_idbfs(savedReport.c_str());
}

void OnPageVisibility(std::function<void(bool)> changed) { VisibilityCallback() = std::move(changed); }

void OnPageHidden(std::function<void()> hidden) { HiddenCallback() = std::move(hidden); }

void RouteBrowserBackToBackKey() { tarvolin_route_back(); }

void WatchPage() { tarvolin_watch_page(); }

void ReportToPage(const std::string& word, const std::string& json) {
    // One whole line per report, flushed, so the page never sees half of one.
    std::cout << "tarvolin: " << word << (json.empty() ? "" : " ") << json << std::endl;
}

}  // namespace engine::web
