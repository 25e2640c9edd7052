#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace tarvolin {

class ContentsRoot;

// The content of a horizontal scrolling list: builds one row per entry from its row template,
// lays them out left to right, and keeps only the rows that can be seen (plus one) active as
// the scroll view moves the content, so a long list costs a screenful of rows to draw.
class ContentActivator : public engine::Behaviour<ContentActivator> {
public:
    static constexpr const char* kTypeName = "ContentActivator";

    ContentActivator() = default;
    ContentActivator(const ContentActivator& other);  // authored settings only

    // The node whose layout width is the visible width; the content's grandparent when unset.
    engine::Node* scrollViewTrans = nullptr;
    std::string contentTemplate;  // resource path of the row template
    int32_t createCount = 0;
    int32_t maxCount = 0;
    int32_t spacingCount = 0;
    int32_t showCount = 0;
    float width = 0;
    int32_t currentIndex = 0;
    bool isSetup = false;

    // Builds every row once; later calls do nothing.
    void Setup();
    void RefreshContents(int32_t idx);
    ContentsRoot& GetContents(int32_t idx) const;

    void Start() override;
    void Update(float dt) override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

private:
    void ShowChild(int32_t k, bool shown) const;
};

}  // namespace tarvolin
