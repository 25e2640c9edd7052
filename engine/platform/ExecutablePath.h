#pragma once

#include <filesystem>

namespace engine {

// The running program's own file, links resolved; empty when the system does not say.
std::filesystem::path ExecutablePath();

}  // namespace engine
