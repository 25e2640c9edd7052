#include "service/ServiceProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace servicetest {

namespace {

using Clock = std::chrono::steady_clock;

// Starts the service with stdout (and, when `mergeErrors`, stderr) into a pipe; returns its read
// end.
pid_t Spawn(const std::vector<std::string>& args, bool mergeErrors, int& readEnd) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (mergeErrors) dup2(pipeEnds[1], STDERR_FILENO);
        std::vector<char*> argv;
        std::string program = TARVOLIN_SERVICE_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (auto& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    readEnd = pipeEnds[0];
    return pid;
}

// Reads from `fd` until `done` says the text is complete, the pipe closes or time runs out.
template <class Done>
std::string ReadUntil(int fd, Clock::time_point deadline, Done done) {
    std::string text;
    char chunk[512];
    while (!done(text)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

int WaitBounded(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        pollfd none{-1, 0, 0};
        poll(&none, 0, 5);  // a short pause between looks at a child that is still ending
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvolin-service-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ServiceProcess::ServiceProcess(const std::filesystem::path& data,
                               const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args = {"--listen",    "127.0.0.1:0", "--data",
                                     data.string(), "--threads",   "2"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int out = -1;
    pid_ = Spawn(args, false, out);
    const auto text =
        ReadUntil(out, Clock::now() + std::chrono::seconds(20),
                  [](const std::string& t) { return t.find('\n') != std::string::npos; });
    close(out);
    constexpr std::string_view kLine = "listening on 127.0.0.1:";
    const auto end = text.find('\n');
    const std::string digits = text.rfind(kLine, 0) == 0 && end != std::string::npos
                                   ? text.substr(kLine.size(), end - kLine.size())
                                   : std::string();
    const bool number = !digits.empty() && digits.size() <= 5 &&
                        digits.find_first_not_of("0123456789") == std::string::npos;
    if (!number || std::stoi(digits) == 0 || std::stoi(digits) > 65535) {
        Kill();
        throw std::runtime_error("tarvolin-service did not print its listening line: \"" + text +
                                 "\"");
    }
    port_ = static_cast<unsigned short>(std::stoi(digits));
}

ServiceProcess::~ServiceProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const int status = WaitBounded(pid_, std::chrono::seconds(10));
    // A service that ends on SIGTERM closes cleanly; anything else is a fault worth seeing.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "tarvolin-service ended with status " << status;
}

void ServiceProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool ServiceProcess::Alive() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

Finished RunServiceToEnd(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
    int out = -1;
    const pid_t pid = Spawn(args, true, out);
    Finished finished;
    finished.output =
        ReadUntil(out, Clock::now() + limit, [](const std::string&) { return false; });
    close(out);
    const int status = WaitBounded(pid, limit);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

}  // namespace servicetest
