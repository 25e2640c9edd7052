#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Backend;
class Runtime;
class Scene;

struct RunOptions {
    long maxFrames = -1;                 // quit after this many frames (scripted runs)
    std::filesystem::path screenshot;    // written from the last drawn frame, when set
};

// The frame loop: events, scene step, drawing, end of frame, pacing to the target frame rate.
// It ends when the window closes, the game quits, a signal arrives or the frame budget is used;
// every way out runs the scene's quit handlers once.
class Application {
public:
    Application(Backend& backend, Runtime& runtime, Scene& scene)
        : backend_(backend), runtime_(runtime), scene_(scene) {}

    // Returns the number of frames run.
    long Run(const RunOptions& options);
    // One frame with a given elapsed time (tests and tools drive frames themselves).
    void RunFrame(float dt, bool takeScreenshot = false, const std::filesystem::path& png = {});

    // Seconds each frame of the last Run took before waiting for the next one (the frame's own
    // cost: events, update, drawing, presenting), in frame order.
    const std::vector<float>& frameWorkSeconds() const { return frameWork_; }

    // SIGINT and SIGTERM end the loop through the ordinary quit path.
    static void InstallSignalHandlers();
    static bool SignalReceived();

private:
    Backend& backend_;
    Runtime& runtime_;
    Scene& scene_;
    bool keepAwake_ = false;
    std::vector<float> frameWork_;
};

// The median and 95th percentile of frame costs, in milliseconds ("frame work median ...").
std::string DescribeFrameWork(std::vector<float> seconds);

}  // namespace engine
