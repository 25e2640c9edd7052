/*
 * Opens links through an external program and reads the local time. OpenURL checks the link,
 * spawns the opener and keeps its pid in openers_ until a waitpid call collects it:
 * ReapFinishedOpeners does so without blocking, WaitForOpeners blocks. In an Emscripten build the
 * link goes to a new browser tab instead and no pid is kept.
 */
#include "engine/platform/Platform.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

// POSIX leaves this declaration to the program; posix_spawnp gets it so the opener inherits the
// game's environment.
extern char** environ;

namespace engine {

namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "market"};

bool SchemeAllowed(std::string_view scheme) {
    std::string lower(scheme);
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can give.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kSchemes.begin(), kSchemes.end(), lower) != kSchemes.end();
}

// Links must arrive percent-encoded; raw blanks or control bytes mean a malformed or forged one.
bool HasBlankOrControl(std::string_view text) {
    // Compared as unsigned char, bytes from 0x80 up pass; as signed values they would fall below
    // 0x20 and be refused.
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

// RAII for the spawn attributes, which must be destroyed on every path.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attr_);
        // The opener starts with no blocked signals, whatever the game has blocked.
        sigset_t empty;
        sigemptyset(&empty);
        posix_spawnattr_setsigmask(&attr_, &empty);
        // Without this flag the mask set above is ignored and the opener inherits the caller's.
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

#ifdef __EMSCRIPTEN__
// A page starts no programs: the link opens in a new tab, cut off from the game's page.
EM_JS(void, tarvolin_open_link, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
#endif

}  // namespace

Platform::Platform(Options options) : options_(std::move(options)) {
    // monotonic_ is declared before clock_, so it already exists here. The pointer may refer to
    // this object's own member, which is one reason the class must not be copied.
    clock_ = options_.clock != nullptr ? options_.clock : &monotonic_;
    if (!options_.wallClock) options_.wallClock = [] { return std::chrono::system_clock::now(); };
}

// Openers still running are left to finish on their own; reaping here must not block the quit.
Platform::~Platform() { ReapFinishedOpeners(); }

LocalDateTime Platform::LocalNow() const {
    auto now = options_.wallClock();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count();
    // Example: 10.7 s rounded up to 11 gives -300 ms, which becomes second 10 and 700 ms.
    if (ms < 0) {  // to_time_t may round up on some libraries
        --seconds;
        ms += 1000;
    }
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.millisecond = static_cast<int>(ms);
    return result;
}

bool Platform::IsOpenableURL(std::string_view url) {
    auto colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!SchemeAllowed(url.substr(0, colon))) return false;
    if (url.size() == colon + 3) return false;
    return !HasBlankOrControl(url);
}

bool Platform::OpenURL(std::string_view url) {
    ReapFinishedOpeners();
    if (!IsOpenableURL(url)) {
        lastOpenError_ =
            "refused link \"" + std::string(url) + "\": only http, https and market links open";
        return false;
    }
#ifdef __EMSCRIPTEN__
    tarvolin_open_link(std::string(url).c_str());
    lastOpenError_.clear();
    return true;
#else
    // argv needs writable, null-terminated strings, hence local copies that live until the spawn
    // call returns.
    std::string program = options_.urlOpener;
    std::string argument(url);
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    SpawnAttributes attributes;
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, attributes.get(), argv.data(), environ);
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    if (rc != 0) {
        lastOpenError_ = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    // Kept so that a later waitpid can collect the exit status; an uncollected child stays behind
    // as a zombie.
    openers_.push_back(pid);
    lastOpenError_.clear();
    return true;
#endif
}

bool Platform::WaitForOpeners() {
    bool allSucceeded = true;
    for (pid_t pid : openers_) {
        int status = 0;
        pid_t done;
        // A signal can interrupt the wait before the opener ends, so EINTR means trying again.
        do {
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        // WEXITSTATUS has a meaning only after a normal exit; an opener killed by a signal counts
        // as failed.
        if (done != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) allSucceeded = false;
    }
    openers_.clear();
    return allSucceeded;
}

void Platform::ReapFinishedOpeners() {
    std::erase_if(openers_, [](pid_t pid) {
        int status = 0;
        // waitpid gives 0 while the opener runs, which keeps the entry. Its pid (finished) or -1
        // (nothing left to wait for) drops it.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace engine
