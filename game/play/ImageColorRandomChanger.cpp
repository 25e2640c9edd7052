/*
 * Gives the node's image a new random colour each time `interval` seconds have built up in
 * `cTime`.
 */
#include "game/play/ImageColorRandomChanger.h"

#include "engine/components/Image.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"

namespace tarvolin {

// The copy starts with no image and no time counted; Awake finds the image on its own node.
ImageColorRandomChanger::ImageColorRandomChanger(const ImageColorRandomChanger& other)
    : Behaviour(other), interval(other.interval) {}

void ImageColorRandomChanger::Awake() { image = &node().RequireComponent<engine::Image>(); }

void ImageColorRandomChanger::Update(float dt) {
    cTime += dt;
    if (cTime < interval) return;
    // Time past the interval is dropped, so a long frame brings one change and not several.
    cTime = 0;
    engine::Random& random = *runtime().random;
    const float r = random.Range(0.f, 1.f);
    const float g = random.Range(0.f, 1.f);
    const float b = random.Range(0.f, 1.f);
    image->SetColor({r, g, b, 1});
}

void ImageColorRandomChanger::Deserialize(const nlohmann::json& json,
                                          engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fields.Read("interval", interval);
    fields.Done();
}

}  // namespace tarvolin
