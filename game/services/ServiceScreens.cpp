/*
 * Fills a panel with one row per entry, cloning a template row when more are needed and hiding the
 * surplus when there are fewer. Show drives the work: it gets each node from RowAt, sets its texts
 * and icons, and then opens the screen. Clones stay in made_ for reuse, while shown_ lists those
 * the latest Show filled.
 */
#include "game/services/ServiceScreens.h"

#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/ColorTemplete.h"

namespace tarvolin {
namespace {
constexpr float kRowGap = 14;
}

GamesServiceView::GamesServiceView(engine::Node& rootObj) : OverlayView(rootObj) {
    rowParent_ = &rootTrans().Find({"Panel", "Rows"});
    rowTemplate_ = &rowParent_->Find("RowTemplate");
    rowTemplate_->SetActive(false);
}

engine::Node& GamesServiceView::RowAt(size_t index) {
    while (made_.size() <= index) {
        engine::Node& row = rowParent_->scene()->Instantiate(*rowTemplate_, rowParent_);
        row.SetName("Row" + std::to_string(made_.size()));
        const float height = rowTemplate_->rect().size.y;
        const float top = rowParent_->rect().size.y / 2;
        // Under a parent 400 high, rows 60 high have their centres at 200 - 30 = 170, then 170 -
        // 74 = 96, and so on down.
        const float y = top - height / 2 - static_cast<float>(made_.size()) * (height + kRowGap);
        row.SetLocalPosition({rowTemplate_->localPosition().x, y, 0});
        made_.push_back(&row);
    }
    return *made_[index];
}

void GamesServiceView::Show(const std::vector<Row>& rows) {
    shown_.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Node& row = RowAt(i);
        row.SetActive(true);
        row.Find("TextName").RequireComponent<engine::Text>().SetText(rows[i].name);
        auto& value = row.Find("TextValue").RequireComponent<engine::Text>();
        value.SetText(rows[i].value);
        value.SetColor(rows[i].achieved ? ColorTemplete::blue : ColorTemplete::black);
        row.Find("ImageIcon").SetActive(rows[i].achieved);
        // The locked icon is optional in the template, hence the lookup that may give null.
        if (engine::Node* locked = row.TryFind("ImageIconLocked"))
            locked->SetActive(!rows[i].achieved);
        shown_.push_back(&row);
    }
    for (size_t i = rows.size(); i < made_.size(); ++i) made_[i]->SetActive(false);
    Open();  // an open screen only has its rows refreshed
}

}  // namespace tarvolin
