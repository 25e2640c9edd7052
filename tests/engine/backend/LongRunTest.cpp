#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/headless/RecordingAudio.h"

namespace {

// The statistics read the same quantiles as sorting every frame's cost would (to within the
// bucket width once the run is long), from a fixed amount of memory however long the run.
TEST(LongRun, FrameWorkQuantilesMatchTheSortedCostsWithinOnePercent) {
    std::mt19937 bits(7);
    std::lognormal_distribution<float> cost(-6.0f, 1.0f);  // around 2.5 ms, with a long tail
    std::vector<float> all;
    engine::FrameWorkStats stats;
    for (int i = 0; i < 200000; ++i) {
        const float seconds = cost(bits);
        all.push_back(seconds);
        stats.Add(seconds);
    }
    std::sort(all.begin(), all.end());
    for (double q : {0.0, 0.5, 0.95, 1.0}) {
        SCOPED_TRACE(q);
        const double exact = all[static_cast<std::size_t>(q * (all.size() - 1))];
        EXPECT_NEAR(stats.Quantile(q), exact, exact * 0.01);
    }
    EXPECT_EQ(stats.count(), all.size());

    engine::FrameWorkStats few;
    EXPECT_EQ(engine::DescribeFrameWork(few), "no frames");
    for (float s : {0.004f, 0.001f, 0.002f}) few.Add(s);
    EXPECT_EQ(engine::DescribeFrameWork(few),
              "frame work median 2.000 ms, 95th percentile 2.000 ms over 3 frames")
        << "a short run reads exactly, in the same line as before";
}

TEST(LongRun, RecordedSoundKeepsTheLatestCallsAndWholePlayCounts) {
    engine::RecordingAudio audio;
    const int clip = audio.LoadClip("Sound/hit.wav");
    const std::size_t plays = engine::RecordingAudio::kMaxCalls * 3;
    for (std::size_t i = 0; i < plays; ++i) audio.Play(clip, 1, 1, 0, 0, 1);
    audio.StopAll();
    EXPECT_EQ(audio.calls().size(), engine::RecordingAudio::kMaxCalls);
    EXPECT_EQ(audio.droppedCalls(), plays + 2 - engine::RecordingAudio::kMaxCalls);
    EXPECT_EQ(audio.calls().back().kind, engine::RecordingAudio::Kind::StopAll);
    EXPECT_EQ(audio.PlayCount(clip), static_cast<int>(plays));
}

// A closed terminal sends SIGHUP: the game must leave through its quit path (and its quit
// save) as for SIGTERM, not die on the spot. Checked in a child, which the signal may kill.
TEST(LongRun, HangUpEndsTheLoopLikeTerminate) {
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Application::InstallSignalHandlers();
            raise(signal);
            _exit(engine::Application::SignalReceived() ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
