#pragma once

#include <iostream>
#include <string_view>

#include "engine/platform/Log.h"

namespace engine {

// The backend's messages go to the game's log, or to stderr before there is one.
inline void LogBackendError(Log* log, std::string_view text) {
    if (log)
        log->Error(text);
    else
        std::cerr << "error: " << text << "\n";
}

inline void LogBackendInfo(Log* log, std::string_view text) {
    if (log)
        log->Info(text);
    else
        LogInfoStream() << text << "\n";
}

}  // namespace engine
