#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "service/Api.h"
#include "service/Server.h"

namespace service {

struct Options {
    std::string host = "127.0.0.1";
    unsigned short port = 8787;
    std::filesystem::path data;
    unsigned threads = 0;  // 0: one per core
    ApiSettings api;
    ServerLimits limits;
    bool help = false;
};

// Reads the command line (without the program name). A bad value is std::invalid_argument
// with a message for the user.
Options ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace service
