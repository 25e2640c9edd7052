#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

// Sends the process's stderr to /dev/null while it lives. Sound libraries print their own
// diagnostics straight to stderr while they probe for a device (several lines when there is
// none); the backend reports the outcome itself, in one line, once this is gone.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace engine
