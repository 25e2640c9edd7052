/*
 * Tests the services that Platform offers the game: run mode and version, local date and time, and
 * opening links. Each one depends on something passed in the options, so a test can supply a fixed
 * wall clock or a small script in place of the real opener. Opening a link has two stages: OpenURL
 * checks the link and starts the program, and WaitForOpeners later tells whether the started
 * programs succeeded. Tests that start an opener are skipped on the web build, where there is no
 * program to start.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/TempFolder.h"
#include "engine/platform/Platform.h"

namespace {

using engine::LocalDateTime;
using engine::Platform;

TEST(Platform, ReportsTheRunModeAndVersionItWasGiven) {
    // Options left out keep their defaults, so a Platform counts as a device build unless told
    // otherwise.
    Platform device({.applicationVersion = "1.0.3"});
    EXPECT_FALSE(device.IsDevelopmentEnvironment());
    EXPECT_EQ(device.ApplicationVersion(), "1.0.3");
    Platform dev({.developmentEnvironment = true, .applicationVersion = "2.0"});
    EXPECT_TRUE(dev.IsDevelopmentEnvironment());
}

// Sets TZ for the life of the object and restores the previous zone afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The old value is copied into a string because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // The C library caches the zone, so tzset is called after each change of TZ to make it
        // read the variable again.
        tzset();
    }
    ~TimeZone() {
        // A TZ that was unset has to be removed again, since an empty TZ does not mean the same as
        // none.
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of another object's
    // life.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

TEST(Platform, LocalNowFollowsTheUsersTimeZone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web runtime's local time follows the host's zone; TZ set in the program "
                    "is not read";
#endif
    // 2024-02-29 15:04:09.250 UTC
    auto moment = std::chrono::system_clock::time_point(std::chrono::milliseconds(1709219049250));
    Platform platform({.wallClock = [&] { return moment; }});
    struct Case {
        const char* zone;
        LocalDateTime expected;
    };
    // POSIX zone strings count hours west of UTC, so the sign looks reversed: "KST-9" is nine
    // hours ahead and turns 15:04 into 00:04 the next day, while "EST5" is five behind and gives
    // 10:04. The milliseconds pass through unchanged.
    for (const auto& c : {Case{"UTC0", {2024, 2, 29, 15, 4, 9, 250}},
                          Case{"KST-9", {2024, 3, 1, 0, 4, 9, 250}},  // rolls into March
                          Case{"EST5", {2024, 2, 29, 10, 4, 9, 250}}}) {
        TimeZone zone(c.zone);
        EXPECT_EQ(platform.LocalNow(), c.expected) << c.zone;
    }
}

TEST(Platform, LocalNowReadsTheRealClockByDefault) {
    Platform platform({});
    std::time_t before = std::time(nullptr);
    LocalDateTime now = platform.LocalNow();
    std::tm local{};
    localtime_r(&before, &local);
    // tm_year counts from 1900, so 124 stands for 2024.
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LT(now.millisecond, 1000);
}

TEST(Platform, AcceptsOnlyWellFormedWebAndStoreLinks) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (const auto& c :
         {Case{"https://example.com/tarvolin", true}, Case{"http://example.com", true},
          Case{"market://details?id=com.example.tarvolin", true}, Case{"HTTPS://EXAMPLE.COM", true},
          Case{"file:///etc/passwd", false}, Case{"javascript://alert(1)", false},
          Case{"-h", false}, Case{"--help https://x", false}, Case{"https://", false},
          Case{"", false}, Case{"example.com", false}, Case{"https://a b", false},
          Case{"https://a\nb", false}, Case{"://x", false}}) {
        EXPECT_EQ(Platform::IsOpenableURL(c.url), c.openable) << c.url;
    }
}

// An opener that records how many arguments it got and each one, bracketed.
class FakeOpener {
public:
    // record_ is built from temp_, so temp_ must stay declared above it: members are initialised
    // in the order of their declaration. The script first overwrites the record with the argument
    // count, then appends one bracketed line per argument.
    FakeOpener() : record_(temp_ / "opened.txt") {
        auto script = temp_.Write("opener",
                                  "#!/bin/sh\n"
                                  "printf '%s\\n' \"$#\" > '" +
                                      record_.string() +
                                      "'\n"
                                      "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" +
                                      record_.string() + "'; done\n");
        // Without the execute bit the script could not be started as a program.
        chmod(script.c_str(), 0755);
        path_ = script.string();
    }
    const std::string& path() const { return path_; }
    std::string Recorded() const {
        std::ifstream in(record_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Ran() const { return std::filesystem::exists(record_); }
    const TempFolder& folder() const { return temp_; }

private:
    TempFolder temp_;
    std::filesystem::path record_;
    std::string path_;
};

TEST(Platform, OpenURLPassesTheLinkAsOneUninterpretedArgument) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page opens links in a browser tab; there is no opener program to start";
#endif
    FakeOpener opener;
    Platform platform({.urlOpener = opener.path()});
    std::string pwned = (opener.folder() / "pwned").string();
    // The link is full of characters that a shell would act on. ${IFS} stands in for a space,
    // which a link may not contain, so a shell would run touch and create the "pwned" file. Its
    // absence, and a record of exactly one argument, show that no shell read the link.
    std::string url = "https://example.com/a?b=1&c=$(touch${IFS}" + pwned + ");d|e'f\"g`id`";
    ASSERT_TRUE(platform.OpenURL(url)) << platform.LastOpenError();
    // The opener runs as a process of its own, so its record can only be read after this wait.
    ASSERT_TRUE(platform.WaitForOpeners());
    EXPECT_EQ(opener.Recorded(), "1\n[" + url + "]\n");
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST(Platform, RefusedLinksNeverReachTheOpener) {
    FakeOpener opener;
    Platform platform({.urlOpener = opener.path()});
    EXPECT_FALSE(platform.OpenURL("file:///etc/passwd"));
    EXPECT_NE(platform.LastOpenError().find("file:///etc/passwd"), std::string::npos);
    // Nothing was started, so there is nothing that could have failed and the wait reports
    // success.
    EXPECT_TRUE(platform.WaitForOpeners());
    EXPECT_FALSE(opener.Ran());
}

TEST(Platform, MissingOpenerIsReportedNotThrown) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page opens links in a browser tab; there is no opener program to start";
#endif
    Platform platform({.urlOpener = "tarvolin-no-such-opener"});
    // A program that cannot be started is known at once, so OpenURL itself returns false and the
    // error names the program.
    EXPECT_FALSE(platform.OpenURL("https://example.com"));
    EXPECT_NE(platform.LastOpenError().find("tarvolin-no-such-opener"), std::string::npos)
        << platform.LastOpenError();
}

TEST(Platform, WaitForOpenersReportsAFailingOpener) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page opens links in a browser tab; there is no opener program to start";
#endif
    // The standard command "false" starts normally and then exits with a failure. OpenURL
    // therefore succeeds, and the failure only shows in WaitForOpeners.
    Platform platform({.urlOpener = "false"});
    ASSERT_TRUE(platform.OpenURL("https://example.com"));
    EXPECT_FALSE(platform.WaitForOpeners());
}

}  // namespace
