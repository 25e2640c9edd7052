#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/MonotonicClock.h"

namespace engine {

// What the game may ask of the machine it runs on: whether it is the authors' development
// environment, its version, the local time, a monotonic clock and opening a link.
class Platform {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    struct Options {
        bool developmentEnvironment = false;
        std::string applicationVersion{};
        // Program that opens a link, looked up on PATH; it gets the link as its only argument.
        std::string urlOpener = "xdg-open";
        // Optional stand-ins for tests; a given clock must outlive the platform.
        const Clock* clock = nullptr;
        WallClock wallClock{};
    };

    explicit Platform(Options options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    bool IsDevelopmentEnvironment() const { return options_.developmentEnvironment; }
    const std::string& ApplicationVersion() const { return options_.applicationVersion; }

    LocalDateTime LocalNow() const;
    const Clock& clock() const { return *clock_; }

    // Starts the opener for an http, https or market link without a shell, so nothing in the
    // link is ever interpreted. False when the link is refused or the opener cannot start;
    // LastOpenError() then says why. Does not wait for the opener.
    bool OpenURL(std::string_view url);
    const std::string& LastOpenError() const { return lastOpenError_; }

    // Waits for every opener started so far; true when all of them exited with status 0.
    bool WaitForOpeners();

    // Whether OpenURL would accept the link.
    static bool IsOpenableURL(std::string_view url);

private:
    void ReapFinishedOpeners();

    Options options_;
    MonotonicClock monotonic_;
    const Clock* clock_;
    std::vector<pid_t> openers_;
    std::string lastOpenError_;
};

}  // namespace engine
