#include "engine/platform/Log.h"

#include <ctime>
#include <iostream>
#include <system_error>

namespace engine {

namespace {

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buffer, n);
}

// One message is one line in the file, whatever text a caller passes.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

}  // namespace

// A browser page shows everything on stderr as an error, so there the info lines take stdout;
// the page's reports on stdout start with "tarvolin: " and these lines never do.
std::ostream& LogInfoStream() {
#ifdef __EMSCRIPTEN__
    return std::cout;
#else
    return std::cerr;
#endif
}

std::string_view ToString(LogLevel level) { return level == LogLevel::Error ? "ERROR" : "INFO"; }

Log::Log() : Log(Options{}) {}

Log::Log(Options options) : options_(std::move(options)) {
    if (options_.file) OpenFile(*options_.file);
}

void RotateIfLarger(const std::filesystem::path& path, std::uintmax_t largest) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > largest) std::filesystem::rename(path, path.string() + ".old", ec);
}

void Log::OpenFile(const std::filesystem::path& path) {
    RotateIfLarger(path, options_.rotateBytes);
    file_.open(path, std::ios::app | std::ios::binary);
    if (!file_.is_open() && options_.toStderr) {
        std::cerr << "log: cannot open " << path.string() << "; logging to stderr only\n";
    }
}

std::string Log::Format(LogLevel level, std::string_view text) const {
    std::string line = LocalTimestamp();
    line += ' ';
    line += ToString(level);
    line += ' ';
    line += OneLine(text);
    line += '\n';
    return line;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (options_.toStderr || file_.is_open()) {
        std::string line = Format(level, text);
        if (options_.toStderr)
            (level == LogLevel::Info ? LogInfoStream() : std::cerr) << line << std::flush;
        // Flushed per line so the last words before a crash are on disk.
        if (file_.is_open()) file_ << line << std::flush;
    }
    if (options_.capture) captured_.push_back({level, std::string(text)});
    for (const auto& sink : sinks_) sink(level, text);
}

}  // namespace engine
