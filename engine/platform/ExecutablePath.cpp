/*
 * Asks Linux's /proc for the running program's path and turns a failed read into an empty path.
 */
#include "engine/platform/ExecutablePath.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : self;
}

}  // namespace engine
