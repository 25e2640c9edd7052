#include "engine/backend/headless/RecordingRenderer.h"

#include <algorithm>

namespace engine {

int RecordingRenderer::LoadTexture(std::string_view resourcePath, std::string_view user) {
    loads_.push_back(std::string(resourcePath) + " <- " + std::string(user));
    auto it = std::find(textures_.begin(), textures_.end(), resourcePath);
    if (it == textures_.end()) it = textures_.insert(textures_.end(), std::string(resourcePath));
    return static_cast<int>(it - textures_.begin());
}

Vec2 RecordingRenderer::TextureSize(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(textures_.size())) return {0, 0};
    auto it = sizes_.find(textures_[static_cast<size_t>(slot)]);
    return it == sizes_.end() ? Vec2{0, 0} : it->second;
}

void RecordingRenderer::DrawTexture(int slot, const Affine2& world, const SpriteDraw& sprite) {
    Draw draw{.kind = Kind::Sprite, .slot = slot, .world = world, .spriteDraw = sprite};
    if (slot >= 0 && slot < static_cast<int>(textures_.size()))
        draw.sprite = textures_[static_cast<size_t>(slot)];
    draws_.push_back(std::move(draw));
}

void RecordingRenderer::DrawText(int& slot, const Lifetime& owner, const TextDraw& text,
                                 const Affine2& world) {
    const bool mine = slot >= 0 && slot < static_cast<int>(labels_.size()) &&
                      owner.Owns(labels_[static_cast<size_t>(slot)].owner);
    if (!mine) {
        slot = static_cast<int>(labels_.size());
        labels_.push_back({owner.Token(), {}, 0});
        ++labelRenders_;
    } else if (labels_[static_cast<size_t>(slot)].revision != text.revision ||
               labels_[static_cast<size_t>(slot)].text != text.text) {
        ++labelRenders_;
    }
    Label& label = labels_[static_cast<size_t>(slot)];
    label.text = std::string(text.text);
    label.revision = text.revision;
    Draw draw{.kind = Kind::Text, .slot = slot, .world = world, .text = label.text, .style = text};
    draw.style.text = {};
    draws_.push_back(std::move(draw));
}

void RecordingRenderer::DrawBackground(Color color) {
    draws_.push_back({.kind = Kind::Background, .color = color});
}

}  // namespace engine
