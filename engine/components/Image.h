#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

namespace engine {

// A sprite drawn over its node's layout rectangle, tinted by a colour. With a fill amount below
// 1 only part of it is drawn (gauges): cut horizontally from the left, vertically from the
// bottom, or radially, clockwise from twelve o'clock.
class Image : public Behaviour<Image>, public PointerBlocker {
public:
    static constexpr const char* kTypeName = "Image";
    using FillMethod = SpriteFill;  // how a fill amount below 1 cuts the sprite

    const std::string& sprite() const { return sprite_; }
    // Taken by reference and assigned, so a frame animation that flips between sprites reuses
    // the path's storage instead of allocating every frame.
    void SetSprite(const std::string& resourcePath) {
        if (resourcePath != sprite_) {
            sprite_ = resourcePath;
            texture_ = -1;
        }
    }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    bool BlocksPointer() const override { return raycastTarget_; }

    void Deserialize(const nlohmann::json& fields, LoadContext& context) override;
    void Draw(Renderer& renderer) override;

private:
    int KnownSlot(Renderer& renderer);

    std::string sprite_;  // resource path, e.g. "Art/HeroBullet/3_0"; empty draws a plain box
    Color color_ = Color::White();
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    bool raycastTarget_ = true;
    bool preserveAspect_ = false;
    int texture_ = -1;                           // the renderer's cache slot for sprite_
    const Renderer* textureRenderer_ = nullptr;  // the renderer that gave texture_
    // The slots of the last few sprites shown, so a flip-book that switches between them finds
    // its texture without asking the renderer (and without naming the node) every switch.
    struct KnownTexture {
        std::string sprite;
        int slot = -1;
    };
    static constexpr std::size_t kKnownTextures = 4;
    std::vector<KnownTexture> known_;
    std::size_t nextKnown_ = 0;  // the entry to replace when all are taken
};


}  // namespace engine
