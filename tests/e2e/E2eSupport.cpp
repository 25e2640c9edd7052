/*
 * Runs programs for the end-to-end tests and judges the pictures they leave. A run merges the
 * caller's variables into the inherited environment, starts the program in its own process group
 * and gathers standard output and error through one pipe until it closes or the deadline passes.
 * Only then is the process reaped and its status turned into an exit code. The picture checks work
 * on shares and colour counts of regions given as fractions, so they hold at different sizes.
 */
#include "E2eSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <system_error>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace e2e {

namespace {

// Inherited entries whose name is in `extra` are dropped before the new ones are added, so the
// child does not see an old and a new value for one name.
std::vector<std::string> MergedEnvironment(const Environment& extra) {
    std::vector<std::string> merged;
    std::set<std::string> replaced;
    for (const auto& [name, value] : extra) replaced.insert(name);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!replaced.count(entry.substr(0, entry.find('=')))) merged.push_back(entry);
    }
    for (const auto& [name, value] : extra) merged.push_back(name + "=" + value);
    return merged;
}

// The pointers lead into `strings`, which must outlive them and stay unchanged until the spawn is
// done. The closing null is how the spawn call finds the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

CommandResult Run(const std::vector<std::string>& argv, const Environment& env,
                  int timeoutSeconds) {
    if (argv.empty()) throw std::invalid_argument("no program to run");
    int pipeFds[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 lack
    // the flag, so its output and error stay open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so a timeout stops the virtual display and the game together.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid the group's number, which the kill below relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    // Copied because the spawn call takes pointers to writable characters and `argv` is const.
    std::vector<std::string> args = argv;
    std::vector<std::string> envStrings = MergedEnvironment(env);
    auto argp = Pointers(args);
    auto envp = Pointers(envStrings);
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While the parent held this end open, the read below would never see the end of the output.
    close(pipeFds[1]);
    CommandResult result;
    // posix_spawnp returns the error number itself, so the message is made from `spawned` and not
    // from errno.
    if (spawned != 0) {
        close(pipeFds[0]);
        result.output = "cannot start " + argv[0] + ": " + std::generic_category().message(spawned);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        // Measured anew on each pass, so a program that keeps printing cannot push its deadline
        // back.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            // A negative pid signals the whole process group.
            kill(-pid, SIGKILL);
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        // A poll that times out or is interrupted goes back to the deadline check, which decides
        // whether to stop.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        // The output ends when the last process holding the write end closes it, which can be a
        // descendant of the one started.
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    // The shell's convention: a run killed by SIGKILL, signal 9, reports 137.
    if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    // The note joins the output so that a test printing it on failure shows the timeout.
    if (timedOut) result.output += "\n(stopped after " + std::to_string(timeoutSeconds) + " s)";
    return result;
}

CommandResult RunUnderXvfb(const std::vector<std::string>& argv, Environment env,
                           int timeoutSeconds) {
    // The -a option lets xvfb-run pick a free display number, so runs side by side do not collide.
    std::vector<std::string> command = {"xvfb-run", "-a", "-s", "-screen 0 720x1280x24"};
    command.insert(command.end(), argv.begin(), argv.end());
    env.emplace_back("SDL_AUDIODRIVER", "dummy");
    return Run(command, env, timeoutSeconds);
}

bool XvfbAvailable() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // For "/a:/b" the passes start at 0 and 3. A trailing colon gives one last empty entry, which
    // is skipped.
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/xvfb-run").c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

RegionStats Sample(const engine::RgbaImage& image, Region region) {
    // Fractions become pixels by truncation, with the right and bottom edges left out: on a
    // picture 480 high, a bottom of 0.5 ends at row 239.
    const int x0 = static_cast<int>(region.left * image.width),
              x1 = static_cast<int>(region.right * image.width);
    const int y0 = static_cast<int>(region.top * image.height),
              y1 = static_cast<int>(region.bottom * image.height);
    RegionStats stats;
    long r = 0, g = 0, b = 0, a = 0;
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const engine::Rgba p = image.At(x, y);
            r += p.r, g += p.g, b += p.b, a += p.a;
            // Alpha is left out, so pixels differing only in transparency count as one colour.
            colours.insert(static_cast<std::uint32_t>(p.r) << 16 |
                           static_cast<std::uint32_t>(p.g) << 8 | p.b);
            ++stats.pixels;
        }
    }
    // A region too thin to cover a pixel keeps the default mean instead of dividing by zero.
    if (stats.pixels > 0) {
        auto mean = [&](long sum) { return static_cast<std::uint8_t>(sum / stats.pixels); };
        stats.mean = {mean(r), mean(g), mean(b), mean(a)};
    }
    stats.distinctColours = static_cast<int>(colours.size());
    return stats;
}

bool LooksBlank(const engine::RgbaImage& image) {
    if (image.empty()) return true;
    // Counting colours also catches a picture filled with one flat colour or a few.
    return Sample(image, {}).distinctColours < 16;
}

bool IsSkyBlue(engine::Rgba p) { return p.b > 180 && p.b > p.r + 50 && p.g > p.r; }
bool IsSteelGrey(engine::Rgba p) {
    // Grey means channels close together at middle brightness: (150, 155, 165) has a spread of 15
    // and passes, while pure white fails the upper limit.
    const int lo = std::min({p.r, p.g, p.b}), hi = std::max({p.r, p.g, p.b});
    return hi - lo < 30 && hi > 90 && hi < 235;
}
bool IsWarm(engine::Rgba p) { return p.r > 200 && p.g > 60 && p.b < 120 && p.r > p.b + 100; }
bool IsNearWhite(engine::Rgba p) { return p.r > 235 && p.g > 235 && p.b > 235; }

// Gathers every failed check so one run shows them all; a blank picture returns at once, since the
// rest would only repeat it.
std::vector<std::string> LogoProblems(const engine::RgbaImage& image) {
    std::vector<std::string> problems;
    if (LooksBlank(image)) return {"the picture is blank"};
    // Cross-multiplying avoids rounding: 270 by 480 gives 4320 on both sides.
    if (image.width * 16 != image.height * 9)
        problems.push_back("not the canvas's 9:16 proportions");
    // Regions in canvas terms: the emblem is 360 pixels square at 150 above the centre, the
    // title 120 high at 90 below it.
    struct Check {
        const char* what;
        // Regions sit a little inside their element: on a canvas 1280 high the emblem spans about
        // 0.24 to 0.52, and 0.26 to 0.5 is sampled.
        Region region;
        bool (*test)(engine::Rgba);
        // The smallest share of the region's pixels that must pass `test`; a share exactly equal
        // to it is enough.
        double atLeast;
    } checks[] = {
        {"sky blue across the top", {0, 0, 1, 0.08f}, IsSkyBlue, 0.8},
        {"the steel plate of the emblem", {0.3f, 0.26f, 0.7f, 0.5f}, IsSteelGrey, 0.15},
        {"the warm star of the emblem", {0.3f, 0.26f, 0.7f, 0.5f}, IsWarm, 0.01},
        {"the white title", {0.05f, 0.53f, 0.95f, 0.61f}, IsNearWhite, 0.05},
    };
    for (const auto& c : checks) {
        const double share = Share(image, c.region, c.test);
        if (share < c.atLeast)
            problems.push_back(std::string(c.what) + ": " + std::to_string(share) +
                               " of the region, expected at least " + std::to_string(c.atLeast));
    }
    return problems;
}

}  // namespace e2e
