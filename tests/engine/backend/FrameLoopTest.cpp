#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneFixture.h"
#include "engine/app/Application.h"
#include "engine/app/InputRecording.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/RecordingAudio.h"
#include "engine/platform/FakeClock.h"

namespace {

using engine::InputRecording;
using engine::Key;
using engine::PointerEvent;

// A platform whose clock runs on while a frame works, by a different amount each frame, as a
// real machine's does; waits move it to the deadline.
class BusyBackend final : public engine::Backend {
public:
    std::vector<double> frameCosts;  // seconds each frame takes, in turn
    std::vector<double> waits;       // every deadline asked for
    bool PollEvents(engine::Input&) override { return true; }
    engine::Renderer* renderer() override { return nullptr; }
    void Present() override {
        ++drawn;
        clock_.Advance(frameCosts.empty() ? 0 : frameCosts[presented_++ % frameCosts.size()]);
    }
    int drawn = 0;
    double NowSeconds() override { return clock_.Seconds(); }
    void WaitUntil(double seconds) override {
        waits.push_back(seconds);
        if (seconds > clock_.Seconds()) clock_.Advance(seconds - clock_.Seconds());
    }
    engine::Audio& audio() override { return audio_; }
    const engine::RecordingAudio& recording() const { return audio_; }

private:
    engine::FakeClock clock_;
    engine::RecordingAudio audio_{false};
    size_t presented_ = 0;
};

struct StepProbe : engine::Behaviour<StepProbe> {
    static constexpr const char* kTypeName = "StepProbe";
    std::vector<float> deltas;
    std::vector<long> escapeDown, escapeUp;
    long quitAtFrame = -1;  // the game asks to quit during this frame
    int quits = 0;
    void Update(float dt) override {
        deltas.push_back(dt);
        // Quit is asked for in the middle of a frame and that frame still counts: with quitAtFrame
        // 9 a run reports 9 frames, not 8. The default of -1 matches no frame, since frames are
        // numbered from 1.
        if (runtime().time.frameCount == quitAtFrame) runtime().Quit();
        const engine::Input& in = runtime().input;
        if (in.GetKeyDown(Key::Escape)) escapeDown.push_back(runtime().time.frameCount);
        if (in.GetKeyUp(Key::Escape)) escapeUp.push_back(runtime().time.frameCount);
    }
    void OnApplicationQuit() override { ++quits; }
};

// A fresh scene with one probe, at 40 frames a second, so a step is 0.025 s. The probe lives in
// the scene, which lets a test read its results after Run has destroyed the Application.
struct LoopRun {
    SceneFixture f;
    StepProbe* probe;
    LoopRun() {
        f.runtime.time.targetFrameRate = 40;
        probe = &f.scene.root().CreateChild("Probe").AddComponent<StepProbe>();
    }
    long Run(engine::Backend& backend, engine::RunOptions options) {
        engine::Application app(backend, f.runtime, f.scene);
        return app.Run(options);
    }
};

TEST(FrameLoop, PacedAndUnpacedRunsStepTheSameFixedFramesWhateverTheMachineCosts) {
    for (const bool paced : {true, false}) {
        SCOPED_TRACE(paced ? "paced" : "unpaced");
        BusyBackend backend;
        backend.frameCosts = {0.004, 0.031, 0.012, 0.2, 0.001};  // one late, one a stall
        LoopRun run;
        EXPECT_EQ(run.Run(backend, {.maxFrames = 10, .screenshot = {}, .paced = paced}), 10);
        ASSERT_EQ(run.probe->deltas.size(), 10u);
        // Exact equality is meant: Update gets the fixed 1/40 and not a measured difference, so
        // the 0.2 s stall must not show here.
        for (float dt : run.probe->deltas) EXPECT_EQ(dt, 1.0f / 40);
        if (!paced) {
            EXPECT_TRUE(backend.waits.empty()) << "an unpaced run never waits";
            continue;
        }
        // Deadlines follow the fixed step. After the 0.2 s stall the schedule starts again from
        // 0.1 s behind, and those 0.1 s are made up by four steps without drawing: the lost
        // time beyond them is forgiven, not raced through.
        EXPECT_DOUBLE_EQ(backend.waits[0], 0.025);
        // Frame 2 starts at 0.025 and costs 0.031, ending at 0.056. Its deadline is still 0.05, so
        // the wait returns at once and frame 3 starts 0.006 s late.
        EXPECT_DOUBLE_EQ(backend.waits[1], 0.05) << "a late frame is followed at once, not later";
        // Frame 3 ends at 0.056 + 0.012 = 0.068 and waits until 0.075. Frame 4 then stalls until
        // 0.275, and the deadline after it is that moment, not the 0.1 of the old schedule.
        const double afterStall = 0.075 + 0.2;  // the third wait's deadline, then the stall
        EXPECT_NEAR(backend.waits[3], afterStall, 1e-9);
        // Frames 1 to 4 are drawn, 5 to 8 only stepped, and 9 and 10 drawn again: 4 + 2 = 6.
        EXPECT_EQ(backend.drawn, 6) << "ten steps, four of them caught up without drawing";
    }
}

// What a run left behind, to compare a run by Run with one driven frame by frame.
struct RunTrace {
    long frames;
    std::vector<float> deltas;
    std::vector<double> waits;
    int drawn;
    int quits;
    long frameCount;
};

TEST(FrameLoop, AHostDrivingStartStepFinishSeesTheFramesOfRun) {
    // A value of -1 switches a limit off, so a case ends either at its frame budget or when the
    // probe quits.
    const struct {
        const char* name;
        bool paced;
        long maxFrames;
        long quitAtFrame;
    } cases[] = {
        {"paced, frame budget", true, 12, -1},
        {"unpaced, frame budget", false, 12, -1},
        {"paced, the game quits", true, -1, 9},
        {"unpaced, the game quits", false, -1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto trace = [&](bool byHand) {
            BusyBackend backend;
            backend.frameCosts = {0.004, 0.031, 0.012, 0.2, 0.001};  // one late, one a stall
            LoopRun run;
            run.probe->quitAtFrame = c.quitAtFrame;
            engine::Application app(backend, run.f.runtime, run.f.scene);
            const engine::RunOptions options{
                .maxFrames = c.maxFrames, .screenshot = {}, .paced = c.paced};
            long frames = 0;
            if (byHand) {
                // As a browser's frame callback would: one Step per call, the waiting is the
                // host's, and a Step after the end runs nothing.
                app.Start(options);
                // A false Step means the run is over, so no wait follows the last frame. Run must
                // leave the same list of deadlines.
                while (app.Step()) {
                    if (c.paced) backend.WaitUntil(app.nextFrameDue());
                }
                EXPECT_FALSE(app.Step());
                frames = app.Finish();
                EXPECT_EQ(app.Finish(), frames);
                // Work is counted per drawn frame; steps that only catch up add nothing to it.
                EXPECT_EQ(app.frameWork().count(), static_cast<size_t>(backend.drawn));
            } else {
                frames = app.Run(options);
            }
            return RunTrace{frames,        run.probe->deltas, backend.waits,
                            backend.drawn, run.probe->quits,  run.f.runtime.time.frameCount};
        };
        const RunTrace run = trace(false);
        const RunTrace byHand = trace(true);
        EXPECT_EQ(byHand.frames, run.frames);
        EXPECT_EQ(byHand.frames, c.maxFrames > 0 ? c.maxFrames : c.quitAtFrame);
        EXPECT_EQ(byHand.deltas, run.deltas);
        EXPECT_EQ(byHand.waits, run.waits);
        EXPECT_EQ(byHand.drawn, run.drawn);
        EXPECT_EQ(byHand.frameCount, run.frameCount);
        EXPECT_EQ(run.quits, 1);
        EXPECT_EQ(byHand.quits, 1) << "the quit handlers run once, however often Finish is called";
    }
}

TEST(FrameLoop, AMachineTooSlowToDrawEveryFrameKeepsGameTimeWithRealTime) {
    BusyBackend backend;
    backend.frameCosts = {0.05};  // twenty drawn frames a second at most
    LoopRun run;
    EXPECT_EQ(run.Run(backend, {.maxFrames = 80, .screenshot = {}, .paced = true}), 80);
    EXPECT_EQ(run.probe->deltas.size(), 80u);
    // A drawn frame costs 0.05 s, as long as two steps of 0.025 s, so about every second step is
    // drawn: 80 steps take some 40 drawn frames, or 2 s. The margin is a little over one drawn
    // frame.
    EXPECT_NEAR(backend.NowSeconds(), 80 * (1.0 / 40), 0.06)
        << "two seconds of game time take two seconds";
    EXPECT_LE(backend.drawn, 42);
}

TEST(FrameLoop, AHostCallingAtAnyRateRunsTheGameAtRealTimeAndMakesUpNoPausedTime) {
    // A browser calls back on its animation frames: 240 a second on a fast display, 30 on a
    // slow phone, 1000 with its frame limit off.
    for (const double callsPerSecond : {240.0, 60.0, 30.0, 1000.0}) {
        SCOPED_TRACE(callsPerSecond);
        BusyBackend backend;
        LoopRun run;
        engine::Application app(backend, run.f.runtime, run.f.scene);
        app.Start({.maxFrames = -1, .screenshot = {}, .paced = true});
        auto callFor = [&](double seconds) {
            const double end = backend.NowSeconds() + seconds;
            while (backend.NowSeconds() < end - 1e-9) {
                ASSERT_TRUE(app.StepWhenDue());
                backend.WaitUntil(backend.NowSeconds() + 1.0 / callsPerSecond);
            }
        };
        callFor(10);
        EXPECT_NEAR(static_cast<double>(run.probe->deltas.size()), 400, 2)
            << "ten seconds of calls are ten seconds of game frames";
        app.SetPaused(true);
        EXPECT_TRUE(backend.recording().devicePaused());
        const size_t beforePause = run.probe->deltas.size();
        callFor(30);
        EXPECT_EQ(run.probe->deltas.size(), beforePause) << "a paused run steps nothing";
        app.SetPaused(false);
        EXPECT_FALSE(backend.recording().devicePaused());
        callFor(1);
        EXPECT_NEAR(static_cast<double>(run.probe->deltas.size() - beforePause), 40, 2)
            << "the time away is not made up";
        app.Finish();
    }
}

TEST(FrameLoop, FrameWorkIsRealTimeEvenOnAFakeClock) {
    engine::HeadlessBackend backend;
    LoopRun run;
    engine::Application app(backend, run.f.runtime, run.f.scene);
    app.Run({.maxFrames = 50, .screenshot = {}});
    ASSERT_EQ(app.frameWork().count(), 50u);
    const double total = app.frameWork().totalSeconds();
    EXPECT_GT(total, 0.0)
        << "the fake clock stands still while a frame works; the wall clock does not";
    EXPECT_LT(total, 5.0);
}

// Feeds one frame of input into `in` as a platform would, then lets `hook` see it and ends the
// frame as the scene does; returns the pointer events the frame saw.
std::vector<PointerEvent> Frame(engine::Input& in, engine::FrameInputHook& hook, long frame) {
    // The hook goes first because a replayer changes what `in` holds; events taken before it would
    // be the platform's and not the recorded ones.
    hook.BeforeFrame(frame, in);
    std::vector<PointerEvent> seen;
    in.TakePointerEvents(seen);
    return seen;
}

TEST(InputRecordingTest, ARecordingSavedAndLoadedReplaysEveryFrameAsItWas) {
    struct Step {
        std::vector<PointerEvent> pointers;
        std::vector<std::pair<Key, bool>> keys;  // in order; true = press
        std::vector<engine::WheelEvent> wheels = {};
    };
    const std::vector<Step> script = {
        {{{PointerEvent::Type::Down, 1, {360.125f, 700.1f}},
          {PointerEvent::Type::Up, 1, {360.125f, 700.1f}}},
         {}},
        {{}, {{Key::Escape, true}}},
        {{{PointerEvent::Type::Move, 0, {1.0e-7f, 1279.999f}}},
         {{Key::Escape, false}, {Key::Escape, true}},
         {{{360.5f, 400.25f}, {0.1f, -3}}}},
        {{}, {{Key::Escape, false}, {Key::A, true}, {Key::A, false}}},
        {{}, {}},
    };
    InputRecording recording;
    engine::InputRecorder recorder(recording);
    engine::Input live;
    struct Seen {
        std::vector<PointerEvent> pointers;
        bool escape, escapeDown, escapeUp, aDown, aUp;
    };
    auto look = [](engine::Input& in, std::vector<PointerEvent> pointers) {
        Seen s{std::move(pointers),      in.GetKey(Key::Escape), in.GetKeyDown(Key::Escape),
               in.GetKeyUp(Key::Escape), in.GetKeyDown(Key::A),  in.GetKeyUp(Key::A)};
        in.EndFrame();
        return s;
    };
    std::vector<Seen> original;
    std::vector<engine::WheelEvent> wheelsSeen;
    for (size_t i = 0; i < script.size(); ++i) {
        for (const PointerEvent& p : script[i].pointers) live.PushPointer(p);
        for (auto [key, press] : script[i].keys) press ? live.PressKey(key) : live.ReleaseKey(key);
        for (const engine::WheelEvent& w : script[i].wheels) live.PushWheel(w);
        original.push_back(look(live, Frame(live, recorder, static_cast<long>(i) + 1)));
        live.TakeWheelEvents(wheelsSeen);
    }
    recording.seed = 42;
    const InputRecording loaded = InputRecording::FromText(recording.ToText(), "test");
    EXPECT_EQ(loaded.seed, 42u);
    EXPECT_EQ(loaded.frames, 5);
    engine::InputReplayer replayer(loaded);
    engine::Input replayed;
    for (size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        const Seen s = look(replayed, Frame(replayed, replayer, static_cast<long>(i) + 1));
        replayed.TakeWheelEvents(wheelsSeen);
        ASSERT_EQ(wheelsSeen.size(), script[i].wheels.size());
        for (size_t w = 0; w < wheelsSeen.size(); ++w) {
            EXPECT_EQ(wheelsSeen[w].screenPosition, script[i].wheels[w].screenPosition);
            EXPECT_EQ(wheelsSeen[w].steps, script[i].wheels[w].steps) << "bit for bit";
        }
        ASSERT_EQ(s.pointers.size(), original[i].pointers.size());
        for (size_t p = 0; p < s.pointers.size(); ++p) {
            EXPECT_EQ(s.pointers[p].type, original[i].pointers[p].type);
            EXPECT_EQ(s.pointers[p].pointerId, original[i].pointers[p].pointerId);
            EXPECT_EQ(s.pointers[p].screenPosition.x, original[i].pointers[p].screenPosition.x)
                << "bit for bit";
            EXPECT_EQ(s.pointers[p].screenPosition.y, original[i].pointers[p].screenPosition.y);
        }
        EXPECT_EQ(s.escape, original[i].escape);
        EXPECT_EQ(s.escapeDown, original[i].escapeDown);
        EXPECT_EQ(s.escapeUp, original[i].escapeUp);
        EXPECT_EQ(s.aDown, original[i].aDown);
        EXPECT_EQ(s.aUp, original[i].aUp);
    }
    EXPECT_TRUE(original[2].escape) << "released and pressed again in frame 3: still held";
    EXPECT_FALSE(original[3].escape);
}

TEST(InputRecordingTest, AReplayDropsThePlatformsInputAndPlaysOnlyTheRecordedOne) {
    engine::HeadlessBackend backend;
    backend.Schedule(0.1, [](engine::Input& in) { in.PressKey(Key::Escape); });  // frame 5, live
    const InputRecording recording = InputRecording::FromText(
        "tarvolin input 1\nseed 3\nframes 20\n8 press Escape\n9 release Escape\n", "test");
    engine::InputReplayer replayer(recording);
    LoopRun run;
    // The live Escape at 0.1 s would reach frame 5, as (5 - 1) / 40 = 0.1. Its absence from
    // escapeDown shows that the replayer dropped it.
    run.Run(backend, {.maxFrames = recording.frames, .screenshot = {}, .input = &replayer});
    EXPECT_EQ(run.probe->escapeDown, std::vector<long>{8});
    EXPECT_EQ(run.probe->escapeUp, std::vector<long>{9});
}

TEST(InputRecordingTest, ABrokenFileIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"seed 1\nframes 2\n", "not an input recording"},
        {"tarvolin input 1\nframes 2\n", "needs a seed line"},
        {"tarvolin input 1\nseed 1\nframes 0\n", "positive count"},
        {"tarvolin input 1\nseed 1\nframes 9\n3 pointer down 1 x 2\n",
         "line 4: \"x\" is not a number"},
        {"tarvolin input 1\nseed 1\nframes 9\n3 pointer tap 1 1 2\n",
         "line 4: needs FRAME pointer"},
        {"tarvolin input 1\nseed 1\nframes 9\n3 press Tab\n", "line 4: needs FRAME pointer"},
        {"tarvolin input 1\nseed 1\nframes 9\n3 press A\n2 release A\n",
         "line 5: frames must not go back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputRecording::FromText(c.text, "run.input");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("run.input", 0), 0u) << "names the file first";
        }
    }
}

}  // namespace
