#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/Input.h"

namespace engine {

class Backend;
class Runtime;
class Scene;

// Sees, or supplies, each frame's input just before the frame runs: recording and replay.
class FrameInputHook {
public:
    virtual ~FrameInputHook() = default;
    // When true the platform's own input is dropped and only the hook's reaches the scene.
    virtual bool ReplacesLiveInput() const { return false; }
    // `frame` counts from 1, as the scene's frame count will read during that frame.
    virtual void BeforeFrame(long frame, Input& input) = 0;
};

// Frame costs of a run in a fixed number of buckets, so an hour of frames takes no more memory
// than a minute of them. Buckets are 1% wide on a log scale from a microsecond to ten seconds,
// so a quantile is read to within 1%; the first kExactFrames costs are also kept as they are, so
// a short run reads exactly.
class FrameWorkStats {
public:
    void Add(float seconds);
    void Clear();
    std::size_t count() const { return count_; }
    double totalSeconds() const { return total_; }
    // The cost at quantile `q` (0..1) of the frames, as the element at q * (count - 1) of the
    // sorted costs would be; 0 without frames.
    double Quantile(double q) const;

private:
    static constexpr std::size_t kExactFrames = 4096;
    static constexpr std::size_t kBuckets = 1621;  // log(1e7) / log(1.01), rounded up
    static std::size_t BucketOf(double seconds);
    static double BucketMiddle(std::size_t bucket);

    std::array<std::uint32_t, kBuckets> buckets_{};
    std::vector<float> exact_;
    std::size_t count_ = 0;
    double total_ = 0, min_ = 0, max_ = 0;
};

struct RunOptions {
    long maxFrames = -1;                 // quit after this many frames (scripted runs)
    std::filesystem::path screenshot;    // written from the last drawn frame, when set
    bool paced = true;                   // false: no waiting between frames (as fast as it goes)
    FrameInputHook* input = nullptr;     // not owned
};

// The frame loop: events, scene step, drawing, end of frame, pacing to the target frame rate.
// Each frame advances the game by one fixed step of the target rate; pacing only decides when.
// It ends when the window closes, the game quits, a signal arrives or the frame budget is used;
// every way out runs the scene's quit handlers once.
//
// Run blocks until the end. A host that owns the loop itself (a browser calls back once per
// animation frame and must never be blocked) calls Start once, Step from each callback until it
// returns false, then Finish; Run is just that, waiting for nextFrameDue between paced steps.
class Application {
public:
    Application(Backend& backend, Runtime& runtime, Scene& scene)
        : backend_(backend), runtime_(runtime), scene_(scene) {}

    // Returns the number of frames run.
    long Run(const RunOptions& options);

    // Begins a run: no frame yet, the frame costs cleared, the schedule starting now.
    void Start(const RunOptions& options);
    // One drawn frame and, when paced and behind, the steps it catches up without drawing;
    // never waits. False after the run's last frame, and false without running a frame once the
    // run is over (quit, signal, window closed); after a false every call is false.
    bool Step();
    // For a host whose callbacks come at a rate of their own (a browser's animation frames, which
    // may come faster than the game's frame rate): Step when a frame is due on the backend's
    // clock, else nothing, so game time never runs ahead of real time. Nothing while paused.
    bool StepWhenDue();
    // A host whose program is out of sight (a hidden page) pauses the run: no frames, the sound
    // device held. On return the schedule starts again from then: the time away is not made up.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // When the next frame is due on the backend's clock (a paced run waits for it).
    double nextFrameDue() const { return due_; }
    // Ends the run: the scene's quit handlers run once, however often Finish is called. Returns
    // the number of frames run.
    long Finish();
    // One frame with a given elapsed time (tests and tools drive frames themselves).
    void RunFrame(float dt, bool takeScreenshot = false, const std::filesystem::path& png = {});

    // Real seconds each frame of the last Run took before waiting for the next one (the frame's
    // own cost: events, update, drawing, presenting, on the wall clock even when the backend's
    // clock is a fake one).
    const FrameWorkStats& frameWork() const { return frameWork_; }

    // SIGINT, SIGTERM and SIGHUP (the terminal closed) end the loop through the ordinary quit
    // path, so the quit save is made.
    static void InstallSignalHandlers();
    static bool SignalReceived();

private:
    Backend& backend_;
    Runtime& runtime_;
    Scene& scene_;
    bool keepAwake_ = false;
    FrameWorkStats frameWork_;

    // The run under way (Start to Finish).
    RunOptions options_;
    bool replaced_ = false;  // the hook supplies the input; the platform's is dropped
    long frames_ = 0;
    double due_ = 0;
    bool running_ = false;  // Step may run another frame
    bool paused_ = false;
    bool finished_ = true;  // the quit handlers have run
    Input discarded_;       // the platform's input while a replay supplies the frames' input

    // Ends the steps of the run: Step's false.
    bool Stop() {
        running_ = false;
        return false;
    }
};

// The median and 95th percentile of frame costs, in milliseconds ("frame work median ...").
std::string DescribeFrameWork(const FrameWorkStats& stats);

}  // namespace engine
