#pragma once

#include <vector>

#include "engine/animation/Easing.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "game/widgets/Callback.h"

namespace tarvolin {

// The component of every clickable control: a list of click callbacks, a press animation that
// scales the control up while held and back on release, and the button sound on press.
class UIButton : public engine::Behaviour<UIButton>, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "UIButton";

    enum class AniType : int { Tween = 0, Animator = 1, None = 2 };

    // The button's click callbacks, called in the order they were added.
    class CustomClickListener {
    public:
        void AddListener(Callback ac) { _action.push_back(std::move(ac)); }
        // Removes the last callback equal to `ac`, if any.
        void RemoveListener(const Callback& ac);
        const std::vector<Callback>& action() const { return _action; }
        // Calls a copy of the list, so a callback that adds or removes callbacks (or destroys the
        // button's screen) does not disturb this click.
        void Invoke() const;

    private:
        std::vector<Callback> _action;
    };

    UIButton() = default;
    // A copy (a template placed in a scene) gets the authored settings and an empty click list.
    UIButton(const UIButton& other);

    CustomClickListener& onClick() { return _onClick; }

    // Authored settings.
    bool SoundOnOff = true;
    AniType aniType = AniType::Tween;
    engine::Ease easeType = engine::Ease::OutBack;
    float scaleUp = 1.2f;
    float time = 0.14f;

    void OnPointUpComplete();
    void ActiveGO();
    void InactiveGO();

    engine::Vec3 defaultScale() const { return _defaultScale; }
    bool pointDownAnimating() const { return _pointDownAnimating; }
    bool pointUpAnimating() const { return _pointUpAnimating; }
    bool nowInactive() const { return _nowInactive; }

    void OnPointerDown(engine::Vec2 screenPosition) override;
    void OnPointerUp(engine::Vec2 screenPosition) override;
    void OnPointerClick(engine::Vec2 screenPosition) override;

    void Awake() override;
    void OnDisable() override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

private:
    void KillTween();

    CustomClickListener _onClick;
    engine::Vec3 _defaultScale{1, 1, 1};
    bool _pointDownAnimating = false;
    bool _pointUpAnimating = false;
    bool _nowInactive = false;
    engine::TweenRef scaleTween_;  // the press or release animation running, if any
};

}  // namespace tarvolin
