#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace servicetest {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The real tarvolin-service, started on 127.0.0.1:0 over a data folder. The constructor returns
// once the service has printed its listening line (or fails the test after a bounded wait).
class ServiceProcess {
public:
    explicit ServiceProcess(const std::filesystem::path& data,
                            const std::vector<std::string>& extraArgs = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    unsigned short port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Ends the process with SIGKILL, as a crash would, and reaps it.
    void Kill();
    // Whether the process is still running (it has not exited on its own).
    bool Alive();

private:
    pid_t pid_ = -1;
    unsigned short port_ = 0;
};

// Runs the service to its end, for the runs it refuses: its exit status and what it printed.
struct Finished {
    int status = -1;
    std::string output;
};
Finished RunServiceToEnd(const std::vector<std::string>& args,
                         std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace servicetest
