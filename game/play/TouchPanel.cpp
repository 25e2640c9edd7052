/*
 * Filters taps by time, hands the accepted ones to the play controller and shows a touch effect
 * for them. The effects are copies of one hidden child, pooled in `effects`. Start fills the pool,
 * TouchEffect takes the first inactive copy or adds one, and WaitClose gives it back by
 * deactivating it.
 */
#include "game/play/TouchPanel.h"

#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/PlayController.h"

namespace tarvolin {

// Pointers, the pool and the last press stay at their defaults; Start finds the copy's own
// template and fills its own pool.
TouchPanel::TouchPanel(const TouchPanel& other)
    : Singleton<TouchPanel>(other),
      touchInterval(other.touchInterval),
      touchEffectName_(other.touchEffectName_) {}

void TouchPanel::Awake() { now = runtime().clock->Seconds(); }

void TouchPanel::Start() {
    touchEffect = &node().Find(touchEffectName_);
    touchEffect->SetActive(false);
    for (int i = 0; i < kEffectPoolSize; ++i) MakeEffect().SetActive(false);
}

void TouchPanel::OnPointerDown(engine::Vec2 screenPosition) {
    // Taps wait for the field: before Play there is no weapon to fire.
    if (!PlayController::exists() || !PlayController::instance().isPlaying()) return;
    now = runtime().clock->Seconds();
    // With the default 0.075 s and a tap accepted at 10.00, one at 10.05 is dropped and one at
    // 10.08 passes. Dropped taps leave `prev` alone, so fast tapping cannot hold the filter shut.
    if (prev && now - *prev <= static_cast<double>(touchInterval))
        return;  // too soon: ignored whole
    prev = now;
    PlayController::instance().OnTouch();
    TouchEffect(screenPosition);
}

engine::Node& TouchPanel::MakeEffect() {
    engine::Node& copy = scene().Instantiate(*touchEffect, &node());
    effects.push_back(&copy);
    return copy;
}

void TouchPanel::TouchEffect(engine::Vec2 pos) {
    if (!touchEffect) return;  // pressed in the very frame the panel appeared, before its Start
    engine::Node* effect = nullptr;
    for (engine::Node* e : effects)
        if (!e->activeSelf()) {
            effect = e;
            break;
        }
    if (!effect) effect = &MakeEffect();
    effect->SetActive(true);
    effect->SetWorldPosition(PlayController::instance().ScreenToWorld(pos));
    StartCoroutine(WaitClose(effect));
}

engine::Routine TouchPanel::WaitClose(engine::Handle<engine::Node> obj) {
    co_await engine::Seconds(0.5);
    // The node may be destroyed during the wait, hence the handle and this check.
    if (engine::Node* o = obj.get()) o->SetActive(false);
}

void TouchPanel::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fields.Read("touchEffect", touchEffectName_);
    fields.Read("touchInterval", touchInterval);
    fields.Done();
}

}  // namespace tarvolin
