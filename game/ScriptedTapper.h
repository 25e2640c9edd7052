#pragma once

#include "engine/Component.h"

namespace tarvolin {

// Taps the middle of the play field at a steady rate, so demos and end-to-end tests can play
// without a person. Each tap is a press and a release in the same frame.
class ScriptedTapper : public engine::Behaviour<ScriptedTapper> {
public:
    static constexpr const char* kTypeName = "ScriptedTapper";
    explicit ScriptedTapper(float tapsPerSecond = 0) : tapsPerSecond_(tapsPerSecond) {}

    void Update(float dt) override;
    long taps() const { return taps_; }

private:
    float tapsPerSecond_;
    double due_ = 0;
    long taps_ = 0;
};

}  // namespace tarvolin
