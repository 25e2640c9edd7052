#include "service/Options.h"

#include <charconv>
#include <stdexcept>

namespace service {

namespace {

template <class T>
T Number(const std::string& option, const std::string& text, T smallest, T largest) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < smallest || value > largest)
        throw std::invalid_argument(option + " takes a whole number from " +
                                    std::to_string(smallest) + " to " + std::to_string(largest) +
                                    ", not \"" + text + "\"");
    return value;
}

void Listen(Options& options, const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw std::invalid_argument("--listen takes HOST:PORT, e.g. 127.0.0.1:8787");
    options.host = text.substr(0, colon);
    if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']')
        options.host = options.host.substr(1, options.host.size() - 2);
    options.port = Number<unsigned short>("--listen's port", text.substr(colon + 1), 0, 65535);
}

}  // namespace

const char* Usage() {
    return "usage: tarvolin-service --data DIR [options]\n"
           "  --data DIR               keep the database (SQLite) in DIR\n"
           "  --listen HOST:PORT       where to listen (default 127.0.0.1:8787; port 0 picks a\n"
           "                           free one, printed as \"listening on HOST:PORT\")\n"
           "  --threads N              io threads (default: one per core)\n"
           "  --session-seconds N      how long a sign-in lasts (default 30 days)\n"
           "  --link-code-seconds N    how long a link code lasts (default 600)\n"
           "  --read-timeout-ms N      the longest a request may take to arrive, and the\n"
           "                           longest an idle connection stays (default 10000)\n"
           "  --max-connections N      connections served at once (default 1024)\n"
           "  --help                   show this list\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help") {
            options.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            if (option.rfind("--", 0) == 0 && option != "--")
                throw std::invalid_argument(option + " needs a value, or is unknown (see --help)");
            throw std::invalid_argument("unknown argument \"" + option + "\" (see --help)");
        }
        const std::string& value = args[++i];
        if (option == "--listen") {
            Listen(options, value);
        } else if (option == "--data") {
            if (value.empty()) throw std::invalid_argument("--data takes a folder");
            options.data = value;
        } else if (option == "--threads") {
            options.threads = Number<unsigned>(option, value, 1, 256);
        } else if (option == "--session-seconds") {
            options.api.sessionSeconds = Number<std::int64_t>(option, value, 0, 365LL * 24 * 3600);
        } else if (option == "--link-code-seconds") {
            options.api.linkCodeSeconds = Number<std::int64_t>(option, value, 0, 24 * 3600);
        } else if (option == "--read-timeout-ms") {
            options.limits.readTimeout =
                std::chrono::milliseconds(Number<std::int64_t>(option, value, 1, 3'600'000));
        } else if (option == "--max-connections") {
            options.limits.maxConnections = Number<std::size_t>(option, value, 1, 100'000);
        } else {
            throw std::invalid_argument("unknown option \"" + option + "\" (see --help)");
        }
    }
    if (!options.help && options.data.empty())
        throw std::invalid_argument("--data DIR is needed: the folder that keeps the database");
    return options;
}

}  // namespace service
