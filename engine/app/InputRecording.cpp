#include "engine/app/InputRecording.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/platform/FromChars.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "tarvolin input 1";

// An entry's position is cast to Key and back, so the order must follow Key's values; a new key
// needs its name here to be recorded or read.
constexpr std::array<std::string_view, 6> kKeyNames = {"Escape", "A",   "Space",
                                                       "Enter",  "F12", "Other"};
constexpr std::array<std::string_view, 3> kPointerTypes = {"down", "up", "move"};

template <size_t N>
size_t IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return i;
    return N;
}

// The shortest text that reads back to exactly the same float.
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // This standard library has no floating-point to_chars: the fewest digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        // 0.1f passes at one digit; nine significant digits are enough for any finite float.
        std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer.data(), nullptr) == value) break;
    }
    return std::string(buffer.data());
#else
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
#endif
}

template <class T>
T Number(std::string_view text, const std::string& where) {
    T value{};
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" starts with a number but has text left over.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error(where + ": \"" + std::string(text) + "\" is not a number");
    return value;
}

// The words are views into the line, so they last only while it is unchanged. Runs of spaces give
// no empty words: "7  press A" yields three.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (size_t start = 0; start < line.size();) {
        const size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

InputRecording::Event ReadEvent(const std::vector<std::string_view>& w, const std::string& where) {
    InputRecording::Event e;
    if (w.size() < 3) throw std::runtime_error(where + ": too few fields");
    e.frame = Number<long>(w[0], where);
    if (w[1] == "wheel") {
        if (w.size() != 6)
            throw std::runtime_error(where + ": needs FRAME wheel X Y STEPSX STEPSY");
        e.kind = InputRecording::Event::Kind::Wheel;
        e.wheel = {{Number<float>(w[2], where), Number<float>(w[3], where)},
                   {Number<float>(w[4], where), Number<float>(w[5], where)}};
        return e;
    }
    if (w[1] == "pointer") {
        const size_t type = IndexOf(kPointerTypes, w.size() == 6 ? w[2] : std::string_view{});
        if (type == kPointerTypes.size())
            throw std::runtime_error(where + ": needs FRAME pointer down|up|move ID X Y");
        e.pointer = {static_cast<PointerEvent::Type>(type),
                     Number<int>(w[3], where),
                     {Number<float>(w[4], where), Number<float>(w[5], where)}};
        return e;
    }
    const size_t key = IndexOf(kKeyNames, w[2]);
    if ((w[1] != "press" && w[1] != "release") || w.size() != 3 || key == kKeyNames.size())
        throw std::runtime_error(where + ": needs FRAME pointer ... or FRAME press|release KEY");
    e.kind = w[1] == "press" ? InputRecording::Event::Kind::KeyPress
                             : InputRecording::Event::Kind::KeyRelease;
    e.key = static_cast<Key>(key);
    return e;
}

}  // namespace

std::string InputRecording::ToText() const {
    std::ostringstream out;
    out << kHeader << "\nseed " << seed << "\nframes " << frames << "\n";
    if (!start.empty()) out << "start " << start << "\n";
    for (const Event& e : events) {
        out << e.frame << ' ';
        if (e.kind == Event::Kind::Pointer)
            out << "pointer " << kPointerTypes[static_cast<size_t>(e.pointer.type)] << ' '
                << e.pointer.pointerId << ' ' << FloatText(e.pointer.screenPosition.x) << ' '
                << FloatText(e.pointer.screenPosition.y);
        else if (e.kind == Event::Kind::Wheel)
            out << "wheel " << FloatText(e.wheel.screenPosition.x) << ' '
                << FloatText(e.wheel.screenPosition.y) << ' ' << FloatText(e.wheel.steps.x) << ' '
                << FloatText(e.wheel.steps.y);
        else
            out << (e.kind == Event::Kind::KeyPress ? "press " : "release ")
                << kKeyNames[static_cast<size_t>(e.key)];
        out << '\n';
    }
    return out.str();
}

InputRecording InputRecording::FromText(const std::string& text, const std::string& where) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        throw std::runtime_error(where + ": not an input recording (no \"" + std::string(kHeader) +
                                 "\" line)");
    InputRecording recording;
    bool seedSeen = false, framesSeen = false;
    for (int number = 2; std::getline(in, line); ++number) {
        const std::string at = where + " line " + std::to_string(number);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "seed" && w.size() == 2) {
            recording.seed = Number<std::uint64_t>(w[1], at);
            seedSeen = true;
        } else if (w[0] == "start" && w.size() == 2) {
            recording.start = std::string(w[1]);
        } else if (w[0] == "frames" && w.size() == 2) {
            recording.frames = Number<long>(w[1], at);
            framesSeen = true;
        } else {
            // Whatever is not a seed, start or frames line with exactly one value must be an
            // event, so a malformed one of those fails in ReadEvent.
            Event e = ReadEvent(w, at);
            // Equal frames are allowed, since one frame can hold several events.
            if (!recording.events.empty() && e.frame < recording.events.back().frame)
                throw std::runtime_error(at + ": frames must not go back");
            recording.events.push_back(e);
        }
    }
    if (!seedSeen || !framesSeen || recording.frames < 1)
        throw std::runtime_error(where +
                                 ": needs a seed line and a frames line with a positive count");
    return recording;
}

void InputRecording::Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToText();
    // The flush brings out write errors while they can still be thrown; a file that did not open
    // fails here too.
    if (!out.flush())
        throw std::runtime_error("could not write the input recording " + file.string());
}

InputRecording InputRecording::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("could not read the input recording " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), file.string());
}

void InputRecorder::BeforeFrame(long frame, Input& input) {
    using Kind = InputRecording::Event::Kind;
    for (const PointerEvent& p : input.pendingPointerEvents())
        into_.events.push_back(
            {.kind = Kind::Pointer, .frame = frame, .pointer = p, .key = Key::Other});
    for (const WheelEvent& w : input.pendingWheelEvents())
        into_.events.push_back({.kind = Kind::Wheel, .frame = frame, .pointer = {}, .wheel = w});
    // Both edges of one key in one frame: the key still held shows which came last.
    for (size_t k = 0; k < kKeyNames.size(); ++k) {
        const Key key = static_cast<Key>(k);
        const bool down = input.keysDown().count(key) != 0, up = input.keysUp().count(key) != 0;
        const bool heldAfter = input.GetKey(key);
        auto add = [&](Kind kind) {
            into_.events.push_back({.kind = kind, .frame = frame, .pointer = {}, .key = key});
        };
        if (down && up && heldAfter) add(Kind::KeyRelease);
        if (down) add(Kind::KeyPress);
        if (up && !(down && heldAfter)) add(Kind::KeyRelease);
    }
    into_.frames = frame;
}

void InputReplayer::BeforeFrame(long frame, Input& input) {
    for (; next_ < from_.events.size() && from_.events[next_].frame <= frame; ++next_) {
        const InputRecording::Event& e = from_.events[next_];
        if (e.kind == InputRecording::Event::Kind::Pointer)
            input.PushPointer(e.pointer);
        else if (e.kind == InputRecording::Event::Kind::Wheel)
            input.PushWheel(e.wheel);
        else if (e.kind == InputRecording::Event::Kind::KeyPress)
            input.PressKey(e.key);
        else
            input.ReleaseKey(e.key);
    }
}

}  // namespace engine
