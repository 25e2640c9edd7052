// tarvolin-sim: scripted players on the game's own rules, several seeds side by side, a table,
// CSV files and plots of the balance curve.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BalanceCheck.h"
#include "Report.h"
#include "Simulation.h"
#include "engine/platform/FromChars.h"

namespace fs = std::filesystem;
using namespace tarvolin::sim;

namespace {

struct Options {
    std::vector<PlayerKind> players;
    double hours = 1;
    int seeds = 1;
    std::uint64_t firstSeed = 1;
    // hardware_concurrency() may return 0 when the core count is unknown, so at least one job is
    // kept.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    fs::path out = "sim-out";
    bool plot = true;
    fs::path report;      // --report FILE: put the table and plots into FILE
    // Setting this or writeCheck replaces the normal run: main hands over to RunCheck, which reads
    // no other option. If both are set, writeCheck wins and nothing is compared.
    fs::path check;       // --check FILE
    fs::path writeCheck;  // --write-check FILE
};

// Far above any balance question, and low enough that a run's times stay exact.
constexpr double kMostHours = 100000;
constexpr int kMostSeeds = 10000;
constexpr int kMostJobs = 1024;

// Goes to stdout for --help and to stderr after a bad option. The defaults quoted here repeat
// those in Options, so change both together.
const char* kUsage =
    "Usage: tarvolin-sim [options]\n"
    "  --player NAME     tapper, idler, collector or all (repeatable; default all)\n"
    "  --hours H         game time per seed (default 1; fractions allowed)\n"
    "  --seeds N         seeds per player, 1..N from --first-seed (default 1)\n"
    "  --first-seed S    (default 1)\n"
    "  --jobs J          simulations side by side (default: the machine's cores)\n"
    "  --out DIR         where the CSV files and plots go (default sim-out)\n"
    "  --no-plot         skip the matplotlib plots\n"
    "  --report FILE     also write the table and the plots' paths into FILE between markers\n"
    "  --check FILE      run the fixed short balance check against the block in FILE\n"
    "  --write-check FILE  run the balance check and write its block into FILE\n";

// The whole text as a number from `lowest` to `highest`; "1abc", "inf", "-1" or a number past
// the range is refused, naming the option.
template <class T>
T Number(const std::string& flag, const std::string& text, T lowest, T highest) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = engine::FromChars(text.data(), end, value);
    if (error == std::errc::result_out_of_range)
        throw std::invalid_argument(flag + " " + text + " is out of range");
    if (error != std::errc() || at != end)
        throw std::invalid_argument(flag + " needs a number, not \"" + text + "\"");
    // Written so that nan, which fails every comparison, is refused too.
    if (!(value >= lowest && value <= highest))
        throw std::invalid_argument(flag + " needs a number from " + std::to_string(lowest) +
                                    " to " + std::to_string(highest) + ", not " + text);
    return value;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--player") {
            const std::string name = value();
            if (name == "all")
                for (const PlayerStyle& s : PlayerStyles()) o.players.push_back(s.kind);
            else
                o.players.push_back(PlayerKindFromName(name));
        } else if (flag == "--hours")
            o.hours = Number<double>(flag, value(), 1e-6, kMostHours);
        else if (flag == "--seeds")
            o.seeds = Number<int>(flag, value(), 1, kMostSeeds);
        else if (flag == "--first-seed")
            o.firstSeed = Number<std::uint64_t>(flag, value(), 0, UINT64_MAX - kMostSeeds);
        else if (flag == "--jobs")
            o.jobs = Number<int>(flag, value(), 1, kMostJobs);
        else if (flag == "--out")
            o.out = value();
        else if (flag == "--no-plot")
            o.plot = false;
        else if (flag == "--report")
            o.report = value();
        else if (flag == "--check")
            o.check = value();
        else if (flag == "--write-check")
            o.writeCheck = value();
        else if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else
            throw std::invalid_argument("unknown option " + flag);
    }
    if (o.players.empty())
        for (const PlayerStyle& s : PlayerStyles()) o.players.push_back(s.kind);
    if (!(o.hours > 0) || o.seeds < 1 || o.jobs < 1)
        throw std::invalid_argument("--hours, --seeds and --jobs need positive values");
    return o;
}

// One line on a terminal, rewritten in place; a line at each tenth of the work when stderr is a
// file or a pipe (a log or a CI run), so a long run shows it is alive.
class ProgressLine {
public:
    explicit ProgressLine(double totalGameSeconds)
        : total_(totalGameSeconds), shown_(isatty(STDERR_FILENO) != 0), start_(Clock::now()) {}
    void Show(double doneGameSeconds) {
        if (!shown_) {
            for (; tenths_ < 10 && doneGameSeconds >= total_ * (tenths_ + 1) / 10; ++tenths_)
                std::fprintf(stderr, "tarvolin-sim: %d%% done\n", (tenths_ + 1) * 10);
            return;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
        const double share = std::min(1.0, doneGameSeconds / total_);
        const double speed = wall > 0 ? doneGameSeconds / wall : 0;
        const int filled = static_cast<int>(share * 30);
        std::fprintf(stderr, "\r[%.*s%.*s] %5.1f of %.1f game hours, %8.0fx real time, %s left   ",
                     filled, "##############################", 30 - filled,
                     "..............................", doneGameSeconds / 3600, total_ / 3600, speed,
                     speed > 0 ? FormatDuration((total_ - doneGameSeconds) / speed).c_str() : "?");
    }
    void Done() {
        if (shown_)
            std::fprintf(stderr, "\n");
        else
            Show(total_);
    }

private:
    using Clock = std::chrono::steady_clock;
    double total_;
    bool shown_;
    int tenths_ = 0;  // of the work reported off a terminal
    Clock::time_point start_;
};

// One player and seed, with the two files that carry the result: the child process writes them and
// main reads them back, since the child's memory is gone when it exits.
struct Task {
    PlayerKind kind;
    std::uint64_t seed;
    fs::path samples, reached;
};

// Debian's interpreter is the one with python3-matplotlib, whatever else is on PATH.
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// The message a child sends through the pipe as raw bytes, so it must stay free of pointers and
// strings. It must also stay small: POSIX keeps pipe writes of up to PIPE_BUF bytes whole, so
// messages from several children do not mix.
struct Progress {
    int task;
    double gameSeconds;
};

// Runs the tasks in child processes, `jobs` at a time: the game's services are one per process.
void RunTasks(const std::vector<Task>& tasks, int jobs, double seconds, ProgressLine& line) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("cannot make a pipe");
    // Game seconds by task index; their sum is what the progress line shows.
    std::vector<double> done(tasks.size(), 0);
    std::map<pid_t, size_t> running;
    size_t next = 0;
    auto reportAll = [&] {
        double sum = 0;
        for (double d : done) sum += d;
        line.Show(sum);
    };
    // Each pass fills the free slots, drains progress and reaps finished children. With 3 tasks
    // and 2 jobs, tasks 0 and 1 start at once, and task 2 starts in the pass after one of them is
    // reaped.
    while (next < tasks.size() || !running.empty()) {
        while (next < tasks.size() && static_cast<int>(running.size()) < jobs) {
            std::cout.flush();
            const pid_t pid = fork();
            if (pid < 0) throw std::runtime_error("cannot start a simulation process");
            if (pid == 0) {
                // The child only writes. The parent keeps its own write end open, because children
                // forked later inherit it.
                close(pipeFds[0]);
                const Task& t = tasks[next];
                const int index = static_cast<int>(next);
                try {
                    const SimulationResult r = Simulate({.kind = t.kind,
                                                         .seed = t.seed,
                                                         .seconds = seconds,
                                                         .progress = [&](double s) {
                                                             const Progress p{index, s};
                                                             [[maybe_unused]] const ssize_t n =
                                                                 write(pipeFds[1], &p, sizeof p);
                                                         }});
                    // The temporary stream closes at the end of the statement, so the file is
                    // flushed before _exit, which runs no destructors for local objects.
                    std::ofstream(t.samples) << r.SamplesCsv(true);
                    std::ofstream(t.reached) << r.ReachedCsv(true);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "tarvolin-sim: %s seed %llu: %s\n",
                                 StyleOf(t.kind).name.data(),
                                 static_cast<unsigned long long>(t.seed), e.what());
                    _exit(1);
                }
                // _exit rather than return or exit: the child must not go on with the parent's
                // loop, nor run the exit handlers and flush the buffers it inherited.
                _exit(0);
            }
            running[pid] = next++;
        }
        // Progress from the children, then any that have finished.
        for (;;) {
            // Rebuilt on each turn, as select overwrites the set and may change the timeout as
            // well.
            fd_set set;
            FD_ZERO(&set);
            FD_SET(pipeFds[0], &set);
            timeval wait{0, 200000};
            // Draining ends after 200 ms without a message. This wait also keeps the outer loop
            // from spinning while the children work.
            if (select(pipeFds[0] + 1, &set, nullptr, nullptr, &wait) <= 0) break;
            Progress p{};
            if (read(pipeFds[0], &p, sizeof p) != sizeof p) break;
            if (p.task >= 0 && static_cast<size_t>(p.task) < done.size())
                done[static_cast<size_t>(p.task)] = p.gameSeconds;
        }
        reportAll();
        int status = 0;
        while (true) {
            // WNOHANG gives 0 while the remaining children still run and -1 when there are none;
            // both end the reaping.
            const pid_t pid = waitpid(-1, &status, WNOHANG);
            if (pid <= 0) break;
            const size_t task = running[pid];
            running.erase(pid);
            // Death by a signal counts as a failure just like a nonzero exit code. One failed
            // simulation gives up the whole run.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                throw std::runtime_error("the simulation of " +
                                         std::string(StyleOf(tasks[task].kind).name) + " seed " +
                                         std::to_string(tasks[task].seed) + " failed");
            // The child's last message may be older than its end, so the full time is filled in
            // here.
            done[task] = seconds;
        }
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
    // The loop reports before it reaps, so the last tasks to finish show up only with this call.
    reportAll();
}

// A file that cannot be opened gives an empty string, not an exception.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the exit code: 0 when the block was written or nothing moved, 1 when at least one
// difference was found.
int RunCheck(const Options& o) {
    ProgressLine line(BalanceCheck::kHours * 3600 * static_cast<double>(PlayerStyles().size()));
    const Report report = BalanceCheck::Run([&](double s) { line.Show(s); });
    line.Done();
    if (!o.writeCheck.empty()) {
        BalanceCheck::Write(o.writeCheck, report);
        std::cout << "wrote the balance check into " << o.writeCheck.string() << "\n";
        return 0;
    }
    const std::vector<std::string> problems = BalanceCheck::Compare(o.check, report);
    for (const std::string& p : problems) std::cout << "balance moved: " << p << "\n";
    if (problems.empty()) std::cout << "balance check: every fifth level within the margin\n";
    return problems.empty() ? 0 : 1;
}

// Runs a program with its arguments as they are, without a shell, and waits for it: a folder
// name with a quote in it is a folder name, never a command.
bool RunProgram(const std::vector<std::string>& args) {
    // Holds pointers into `args`, which must stay alive and unchanged until the exec. The closing
    // null pointer is how execvp finds the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        execvp(argv[0], argv.data());
        // Reached only if execvp failed; 127 is the shell's usual code for a command not found,
        // and the parent sees it as false.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means waiting again.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        o = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tarvolin-sim: " << e.what() << "\n" << kUsage;
        return 2;
    }
    try {
        if (!o.check.empty() || !o.writeCheck.empty()) return RunCheck(o);
        // Found out before hours of simulation, not after.
        if (o.plot && !RunProgram({Python(), "-c",
                                   "import importlib.util, sys; "
                                   "sys.exit(importlib.util.find_spec('matplotlib') is None)"})) {
            std::cerr << "tarvolin-sim: python3-matplotlib is missing (apt-get install "
                         "python3-matplotlib), or run with --no-plot\n";
            return 1;
        }
        fs::create_directories(o.out / "runs");
        std::vector<Task> tasks;
        for (PlayerKind kind : o.players)
            for (int s = 0; s < o.seeds; ++s) {
                const std::uint64_t seed = o.firstSeed + static_cast<std::uint64_t>(s);
                const std::string stem =
                    std::string(StyleOf(kind).name) + "-" + std::to_string(seed);
                tasks.push_back({kind, seed, o.out / "runs" / (stem + ".samples.csv"),
                                 o.out / "runs" / (stem + ".reached.csv")});
            }
        const double seconds = o.hours * 3600;
        const auto start = std::chrono::steady_clock::now();
        ProgressLine line(seconds * static_cast<double>(tasks.size()));
        RunTasks(tasks, o.jobs, seconds, line);
        line.Done();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::vector<SimulationResult> results;
        std::ofstream samples(o.out / "samples.csv"), reached(o.out / "reached.csv");
        for (size_t i = 0; i < tasks.size(); ++i) {
            const std::string s = ReadFile(tasks[i].samples), r = ReadFile(tasks[i].reached);
            results.push_back(SimulationResult::FromCsv(s, r));
            samples << (i == 0 ? s : s.substr(s.find('\n') + 1));
            reached << (i == 0 ? r : r.substr(r.find('\n') + 1));
        }
        // Whole on disk before the plot script reads them.
        samples.close();
        reached.close();
        const Report report(std::move(results));
        std::ofstream(o.out / "table.csv") << report.TableCsv();
        std::ofstream(o.out / "table.txt") << report.Table();
        std::cout << report.Table();
        std::printf(
            "%zu simulation(s) of %s in %.1f s of wall time on %d job(s): %.0fx real time "
            "together\n",
            tasks.size(), FormatDuration(seconds).c_str(), wall,
            std::min<int>(o.jobs, static_cast<int>(tasks.size())),
            seconds * static_cast<double>(tasks.size()) / wall);
        std::cout << "CSV: " << (o.out / "samples.csv").string() << ", "
                  << (o.out / "reached.csv").string() << ", " << (o.out / "table.csv").string()
                  << "\n";
        std::cout.flush();
        if (o.plot && !RunProgram({Python(), TARVOLIN_SIM_PLOT_SCRIPT, o.out.string()})) {
            std::cerr << "tarvolin-sim: the plots failed\n";
            return 1;
        }
        if (!o.report.empty()) {
            std::ostringstream body;
            body << "<!-- tarvolin-sim table begin -->\n```text\n"
                 << report.Table() << "```\n"
                 << "<!-- tarvolin-sim table end -->\n";
            ReplaceBetweenMarkers(o.report, "<!-- tarvolin-sim table begin -->",
                                  "<!-- tarvolin-sim table end -->", body.str());
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tarvolin-sim: " << e.what() << "\n";
        return 1;
    }
}
