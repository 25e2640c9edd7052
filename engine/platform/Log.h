#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

// The debug log: each line goes to stderr (info lines to stdout in a browser, whose page shows
// stderr as errors), to the log file in the data folder, to every sink and, when capture is on,
// to an in-memory list that tests read back.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view text)>;

    struct Options {
        std::optional<std::filesystem::path> file{};  // usually DataFolder::File("tarvolin.log")
        bool toStderr = true;
        bool capture = false;
        // A file that has grown past this is moved aside to "<name>.old" when the log opens,
        // so a long-lived install does not fill the disk with old runs.
        std::uintmax_t rotateBytes = 1024 * 1024;
    };

    // A log that writes to stderr only.
    Log();
    explicit Log(Options options);

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

    // Lines written since the log was made (capture on) or since the last ClearCaptured.
    const std::vector<LogLine>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }

    // Whether the log file could be opened; when not, lines still reach stderr and the sinks.
    bool fileOpen() const { return file_.is_open(); }

private:
    void OpenFile(const std::filesystem::path& path);
    std::string Format(LogLevel level, std::string_view text) const;

    Options options_;
    std::ofstream file_;
    std::vector<Sink> sinks_;
    std::vector<LogLine> captured_;
};

std::string_view ToString(LogLevel level);

// Where info lines go when there is no log to write them: stderr, or stdout in a browser.
std::ostream& LogInfoStream();

// Moves a file grown past `largest` bytes to PATH.old (in place of the last one), so a file that
// is only ever appended to stays within twice that.
void RotateIfLarger(const std::filesystem::path& path, std::uintmax_t largest);

}  // namespace engine
