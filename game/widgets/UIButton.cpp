#include "game/widgets/UIButton.h"

#include <nlohmann/json.hpp>

#include "engine/components/ChoiceField.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"
#include "game/sound/SoundManager.h"

namespace tarvolin {

void UIButton::CustomClickListener::RemoveListener(const Callback& ac) {
    for (auto it = _action.rbegin(); it != _action.rend(); ++it) {
        if (*it == ac) {
            _action.erase(std::next(it).base());
            return;
        }
    }
}

void UIButton::CustomClickListener::Invoke() const {
    const std::vector<Callback> calls = _action;
    for (const Callback& call : calls) call();
}

UIButton::UIButton(const UIButton& other)
    : engine::Behaviour<UIButton>(other),
      SoundOnOff(other.SoundOnOff),
      aniType(other.aniType),
      easeType(other.easeType),
      scaleUp(other.scaleUp),
      time(other.time) {}

void UIButton::Awake() { _defaultScale = node().localScale(); }

void UIButton::OnPointerDown(engine::Vec2) {
    if (SoundOnOff) SoundManager::instance().PlaySound(SoundNames::Button, 1.0f);
    if (aniType != AniType::Tween) return;
    _pointDownAnimating = true;
    // The press replaces a release still running, whose completion then never comes: the
    // control is no longer releasing. A hide asked for during it waits for the next release.
    _pointUpAnimating = false;
    scaleTween_ = engine::Tweens(scene()).Scale(node(), _defaultScale * scaleUp, time, easeType);
}

void UIButton::OnPointerUp(engine::Vec2) {
    if (aniType != AniType::Tween) return;
    _pointDownAnimating = false;
    _pointUpAnimating = true;
    engine::Handle<UIButton> self(this);
    scaleTween_ = engine::Tweens(scene())
                      .Scale(node(), _defaultScale, time, engine::Ease::OutQuint)
                      .OnComplete([self] {
                          if (UIButton* button = self.get()) button->OnPointUpComplete();
                      });
}

void UIButton::OnPointerClick(engine::Vec2) { _onClick.Invoke(); }

void UIButton::OnPointUpComplete() {
    _pointUpAnimating = false;
    if (_nowInactive) {
        _nowInactive = false;
        node().SetActive(false);
    }
}

void UIButton::ActiveGO() { node().SetActive(true); }

void UIButton::InactiveGO() {
    if (!_pointUpAnimating) {
        node().SetActive(false);
        return;
    }
    _nowInactive = true;
}

void UIButton::KillTween() {
    scaleTween_.Kill();
    scaleTween_ = {};
}

void UIButton::OnDisable() {
    // A hidden control never keeps a half-pressed look; a hide it was waiting for has happened.
    // With the node itself going away or out of sight the tween runner drops the tween (it may
    // already be gone with its scene); only a button disabled on a shown node stops it here.
    if (node().activeInHierarchy()) KillTween();
    _nowInactive = false;
    if (_pointDownAnimating || _pointUpAnimating) {
        _pointDownAnimating = false;
        _pointUpAnimating = false;
        node().SetLocalScale(_defaultScale);
    }
}

void UIButton::Deserialize(const nlohmann::json& fields, engine::LoadContext& context) {
    engine::Fields f(fields, context);
    f.Read("SoundOnOff", SoundOnOff);
    aniType = engine::ReadChoice(f, "aniType", aniType,
        {{"Tween", AniType::Tween}, {"Animator", AniType::Animator}, {"None", AniType::None}});
    if (const nlohmann::json* ease = f.Raw("easeType")) {
        const auto parsed =
            ease->is_string() ? engine::ParseEase(ease->get<std::string>()) : std::nullopt;
        if (!parsed) {
            f.Fail("easeType", "expected an easing curve such as \"OutBack\" or \"Linear\", found " +
                                   ease->dump());
        }
        easeType = *parsed;
    }
    f.Read("scaleUp", scaleUp);
    f.Read("time", time);
    f.Done();
    if (time < 0) context.Fail("UIButton time must not be negative");
}

}  // namespace tarvolin
