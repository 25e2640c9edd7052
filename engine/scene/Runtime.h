#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/backend/Input.h"
#include "engine/scene/Math.h"

namespace engine {

class Resources;
class Preferences;
class Log;
class Random;
class Platform;
class Clock;
class Audio;
class ComponentRegistry;
class TemplateStore;

// Frame timing as the game sees it.
struct Time {
    float deltaTime = 0;
    double time = 0;        // scene time in seconds since start
    long frameCount = 0;
    int targetFrameRate = -1;
    int sleepTimeout = 0;   // -1: the screen never dims while the game runs
};

// The services a running scene reaches: owned elsewhere (by the application or a test fixture),
// any of them may be absent in a test that does not need it.
class Runtime {
public:
    Resources* resources = nullptr;
    Preferences* preferences = nullptr;
    Log* log = nullptr;
    Random* random = nullptr;
    Platform* platform = nullptr;
    Clock* clock = nullptr;
    Audio* audio = nullptr;
    ComponentRegistry* registry = nullptr;
    TemplateStore* templates = nullptr;

    Input input;
    Time time;
    Vec2 referenceSize{720, 1280};
    bool quitRequested = false;
    // The player's data folder (save, log, screenshots); empty in tests that keep nothing.
    std::filesystem::path dataFolder;
    // A screenshot asked for during the frame, written once the frame has been drawn.
    std::filesystem::path screenshotRequest;
    // Text for the system clipboard asked for during the frame, handed over once it has run.
    std::optional<std::string> clipboardRequest;
    // Where errors caught mid-frame go (the application sends them to the log).
    std::function<void(const std::string&)> onError;

    void Quit() { quitRequested = true; }
    // Ends the run because the game cannot go on; the program reports `why` and fails.
    void Stop(std::string why) {
        stopReason = std::move(why);
        quitRequested = true;
    }
    std::string stopReason;
    void CaptureScreenshot(std::filesystem::path png) { screenshotRequest = std::move(png); }
    void SetClipboardText(std::string text) { clipboardRequest = std::move(text); }
};

}  // namespace engine
