/*
 * Builds a strip of rows once, then slides a window of active rows along it. Setup counts the
 * children already present, appends createCount template copies and hands them their indices;
 * Update compares the content's x with currentIndex and switches one row at either end of the
 * window. GetContents and RefreshContents reach created rows by index, so Setup must have run
 * first.
 */
#include "game/screens/lists/ContentActivator.h"

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/screens/lists/ContentsRoot.h"

namespace tarvolin {

// The copy starts with isSetup false and scrollViewTrans unset, so it builds its own rows and
// looks up its own scroll view.
ContentActivator::ContentActivator(const ContentActivator& other)
    : Behaviour(other), contentTemplate(other.contentTemplate), createCount(other.createCount) {}

void ContentActivator::Setup() {
    if (isSetup) return;
    isSetup = true;
    engine::Node& content = node();
    if (!scrollViewTrans && content.parent()) scrollViewTrans = content.parent()->parent();
    spacingCount = static_cast<int32_t>(content.ChildCount());
    maxCount = spacingCount + createCount;
    if (maxCount == 0) {
        content.SetActive(false);
        return;
    }
    const engine::Node* row = nullptr;
    if (createCount > 0) row = &runtime().templates->Load(contentTemplate);
    width = row ? row->rect().size.x : content.Child(0)->rect().size.x;
    const float visible = scrollViewTrans ? scrollViewTrans->rect().size.x : width;
    // Rounded up so that a partly visible row counts: 700 visible over rows 200 wide gives 4. A
    // width of zero cannot be divided by, so every row then counts as visible.
    showCount = width > 0 ? static_cast<int32_t>(std::ceil(visible / width)) : maxCount;
    for (int32_t i = 0; i < createCount; ++i) {
        engine::Node& copy = scene().Instantiate(*row, &content);
        copy.rect().pivot = {0, 0.5f};
        copy.rect().anchor = {0, 0.5f};
        copy.SetLocalPosition({width * static_cast<float>(i + spacingCount), 0, 0});
        copy.SetName("idx : " + std::to_string(i));
        copy.RequireComponent<ContentsRoot>().SetIndex(i);
    }
    content.rect().size.x = width * static_cast<float>(maxCount);
    if (maxCount > showCount + 1) {
        for (int32_t k = 0; k < maxCount; ++k) ShowChild(k, k <= showCount);
    } else {
        for (int32_t k = 0; k < maxCount; ++k) ShowChild(k, true);
        SetEnabled(false);  // everything fits: nothing to switch while scrolling
    }
}

void ContentActivator::Start() { Setup(); }

void ContentActivator::Update(float /*dt*/) {
    if (!isSetup || maxCount <= showCount + 1) return;
    const float x = node().localPosition().x;
    const float w = width;
    // x falls as the list scrolls on. With w 200, showCount 4 and 10 rows, x = -200 hides row 0
    // and shows row 5; the second test stops currentIndex at 5, when rows 5 to 9 are active.
    if (x <= -w * static_cast<float>(currentIndex + 1) && currentIndex < maxCount - 1 - showCount) {
        ShowChild(currentIndex, false);
        ShowChild(currentIndex + showCount + 1, true);
        ++currentIndex;
    }
    if (x > -w * static_cast<float>(currentIndex)) {
        currentIndex = currentIndex - 1 < 0 ? 0 : currentIndex - 1;
        ShowChild(currentIndex, true);
        ShowChild(currentIndex + showCount + 1, false);
    }
}

void ContentActivator::ShowChild(int32_t k, bool shown) const {
    if (k < 0 || k >= static_cast<int32_t>(node().ChildCount())) return;
    node().Child(static_cast<size_t>(k))->SetActive(shown);
}

void ContentActivator::RefreshContents(int32_t idx) { GetContents(idx).RefreshContents(); }

ContentsRoot& ContentActivator::GetContents(int32_t idx) const {
    // idx counts created rows only: with 2 authored children, idx 0 is child 2.
    engine::Node* row = node().Child(static_cast<size_t>(idx + spacingCount));
    if (idx < 0 || !row) {
        throw engine::SceneError(node().Path() + ": no row " + std::to_string(idx));
    }
    return row->RequireComponent<ContentsRoot>();
}

void ContentActivator::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fields.Read("contentTemplate", contentTemplate);
    fields.Read("createCount", createCount);
    fields.Done();
}

}  // namespace tarvolin
