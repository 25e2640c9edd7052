#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine::web {

// What a game needs of the page it runs in: a frame on each of the browser's animation frames
// (the browser must never be blocked), a folder that outlives the page, and word of the page
// being hidden or left. Only the WebAssembly build has it.

// Calls `frame` once per animation frame until it returns false; returns at once (the browser
// owns the loop from here, so whatever `frame` uses must outlive this call). The browser calls
// at the display's rate, which may be above the game's, and not at all for a hidden page.
void RunEveryAnimationFrame(std::function<bool()> frame);

// Mounts `folder` on the browser's IndexedDB and loads what an earlier visit stored there;
// `ready` runs once that is in the folder (a few frames later), with false when the browser
// keeps no storage (then the folder still works, for this visit only).
void MountLastingFolder(const std::filesystem::path& folder, std::function<void(bool)> ready);

// Writes the lasting folder back to IndexedDB. A write asked while one is under way runs once
// that one is done, so the last state always lands. `savedReport`, a JSON object, goes to the
// page's report "saved" once the write has landed.
void StoreLastingFolder(const std::string& savedReport = "{}");

// `prepare` runs right before each write-back of the lasting folder (a store folding its log
// into its file, so that the write-back, which keeps whole files, carries less).
void BeforeEachStore(std::function<void()> prepare);

// `hidden` runs when the page is hidden (another tab, the phone's home screen) or left; it is
// the last moment to save for sure.
void OnPageHidden(std::function<void()> hidden);

// `changed` runs with false when the page is hidden and with true when it is shown again (not
// when it is left), after the hidden callback.
void OnPageVisibility(std::function<void(bool visible)> changed);

// Starts hearing the page's visibility and its leaving, for the two callbacks above.
void WatchPage();

// The browser's back (history) reaches the game as the platform's back key.
void RouteBrowserBackToBackKey();

// A line for the page: "tarvolin: WORD DATA", which the page turns into its window.tarvolin
// (what a player's page shows and what its tests read). `json` is an object or empty.
void ReportToPage(const std::string& word, const std::string& json = {});

}  // namespace engine::web
