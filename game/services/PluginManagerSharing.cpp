#include <cstdio>
#include <fstream>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"
#include "game/services/PluginManager.h"

namespace tarvolin {

void PluginManager::PostGameStartEvent() { PostEvent("GameStart", "start"); }

void PluginManager::PostItemUseEvent(int num) {
    PostEvent("Item" + std::to_string(num), "item" + std::to_string(num));
}

void PluginManager::PostEvent(const std::string& name, const std::string& parameter) {
    const std::filesystem::path& folder = runtime().dataFolder;
    if (folder.empty()) return;
    // One event a line, so the file can be read while the game still appends to it; a game left
    // running for weeks keeps the newest megabyte or two of them.
    const std::filesystem::path file = folder / "analytics.jsonl";
    engine::RotateIfLarger(file, kAnalyticsFileBytes);
    std::ofstream out(file, std::ios::app);
    if (!out) return;
    const engine::LocalDateTime now =
        runtime().platform ? runtime().platform->LocalNow() : engine::LocalDateTime{};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    out << R"({"time":")" << stamp << R"(","event":")" << name << R"(","parameters":{")"
        << parameter << R"(":1}})" << '\n';
}

std::string PluginManager::ScreenshotFileName(const engine::LocalDateTime& at) {
    char name[40];
    // Zero padding makes the names sort by time; two shots within one second get the same name.
    std::snprintf(name, sizeof name, "QZV_%04d_%02d_%02d_%02d%02d%02d.png", at.year, at.month,
                  at.day, at.hour, at.minute, at.second);
    return name;
}

void PluginManager::CopyToClipboard(const std::string& text) {
    // The desktop has no share sheet: what would be shared goes to the clipboard and the log.
    runtime().SetClipboardText(text);
    if (runtime().log) runtime().log->Info("copied to the clipboard: " + text);
}

void PluginManager::ShareLink(const std::string& url) {
    if (Silent()) return;
    CopyToClipboard(url);
}

void PluginManager::ShareScreenshotWithText(const std::string& text) {
    const engine::LocalDateTime now =
        runtime().platform ? runtime().platform->LocalNow() : engine::LocalDateTime{};
    ScreenshotName = ScreenshotFileName(now);
    const std::filesystem::path image = runtime().dataFolder / ScreenshotName;
    // With no data folder nothing is captured, and Share receives the bare file name.
    if (!runtime().dataFolder.empty()) runtime().CaptureScreenshot(image);
    Share(text, image, "", "");
}

void PluginManager::Share(const std::string& shareText, const std::filesystem::path& imagePath,
                          const std::string&, const std::string&) {
    if (Silent()) return;
    if (runtime().log) runtime().log->Info("screenshot saved to " + imagePath.string());
    CopyToClipboard(shareText.empty() ? imagePath.string() : imagePath.string() + "\n" + shareText);
}

}  // namespace tarvolin
