// Draws the upgrade screen over the play field without the rest of the game: one tab selected,
// its labels filled with sample texts, a few rows in its list (half owned with their looks, half
// not), or one of the result popups showing a look; then a PNG.
//
//   upgrade-preview --out upgrade.png [--tab 0..5] [--long] [--max] [--popup WeaponResultPopup]
//                   [--look 4] [--level 5] [--seconds 0.5]
//
// --long puts 30-digit numbers in every number label, to see that they still fit; --max shows the
// panel and the bought support weapons at their last level.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "PreviewStage.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "game/core/BigInteger.h"
#include "game/core/ColorTemplete.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/screens/GameView.h"
#include "game/screens/lists/LookPreview.h"
#include "game/state/UserData.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::ColorTemplete;
using tarvolin::GameData;
using tarvolin::LookPreview;

// Kept as text because 30 digits do not fit a 64-bit integer.
constexpr const char* kLongDigits = "123456789012345678901234567890";

// Indexed by tab number; each name completes a template path under UI/Upgrade/ in FillList.
const char* const kRowKinds[6] = {"HeroBulletCostumeContents", "HeroCostumeContents",
                                  "HeroWeaponCostumeContents", "WeaponContents",
                                  "SteelSheetCostumeContents", "LastWeaponCostumeContents"};
// In the same tab order as kRowKinds. ShowPopup turns a name's position here into the tab number
// that FamilySize, Subject and AttachLook switch on, so reordering would pair a popup with another
// family's looks.
const char* const kPopups[6] = {"HeroBulletCostumeResultPopup", "HeroCostumeResultPopup",
                                "HeroWeaponCostumeResultPopup", "WeaponResultPopup",
                                "SteelSheetResultPopup",        "LastWeaponResultPopup"};

// The tab and the popup are chosen separately, so a popup of one family can lie over another
// family's tab.
struct Options {
    std::filesystem::path out = "upgrade-preview.png";
    int tab = 0;
    bool longNumbers = false;
    bool max = false;
    std::string popup;  // empty: no popup
    int look = -1;      // the popup's look; -1 picks the family's last
    int level = 1;      // the support weapon's level in its popup (1 = new, 5, 10 = evolved)
    float seconds = 0.5f;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // These two are plain switches, so they are handled before the check that a value follows.
        if (flag == "--long" || flag == "--max") {
            (flag == "--long" ? o.longNumbers : o.max) = true;
            continue;
        }
        // Checked before the ++i below, which would otherwise step past the last argument.
        if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
        const std::string value = argv[++i];
        if (flag == "--out")
            o.out = value;
        else if (flag == "--tab")
            o.tab = std::stoi(value);
        else if (flag == "--popup")
            o.popup = value;
        else if (flag == "--look")
            o.look = std::stoi(value);
        else if (flag == "--level")
            o.level = std::stoi(value);
        else if (flag == "--seconds")
            o.seconds = std::stof(value);
        else
            throw std::invalid_argument("unknown option " + flag);
    }
    // The tab later indexes kRowKinds and forms node names such as ScrollView3, so it is limited
    // here before anything uses it.
    if (o.tab < 0 || o.tab > 5) throw std::invalid_argument("--tab takes 0 to 5");
    return o;
}

// The general number format the panels use for their float values: at most 7 significant
// digits, no trailing zeros.
std::string General(float value) {
    // Seven digits plus sign, point and exponent stay well under 32 characters. Seven digits also
    // hide float noise: 0.1f prints as 0.1.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

// Sample texts: the table values at a mid-game level, or 30-digit numbers with --long.
class Samples {
public:
    // With the flag set, the methods ignore the value they are given and return the long sample
    // instead.
    explicit Samples(bool longNumbers) : long_(longNumbers) {}

    // The long digits pass through BigInteger too, so their separators come from the same
    // formatter as those of real values.
    std::string Comma(const BigInteger& value) const {
        return long_ ? BigInteger(std::string_view(kLongDigits)).ToComma() : value.ToComma();
    }
    std::string Plain(const BigInteger& value) const {
        return long_ ? std::string(kLongDigits) : value.ToString();
    }
    // A 32-bit field cannot hold 30 digits, so its long sample is the largest int32_t.
    std::string Int(int32_t value) const {
        return long_ ? std::string("2147483647") : std::to_string(value);
    }

private:
    bool long_;
};

// Throws no colour away: without a colour argument the label keeps the one it has.
void SetText(engine::Node& node, const std::string& value,
             std::optional<engine::Color> color = std::nullopt) {
    auto& label = node.RequireComponent<engine::Text>();
    label.SetText(value);
    if (color) label.SetColor(*color);
}

// What a panel or a support-weapon row shows at its last level: the steel icon goes.
void ShowMaximum(engine::Node& button, engine::Node& costLabel, const std::string& costText,
                 const std::string& label) {
    SetText(costLabel, costText);
    // Blue sets the closed state apart from the red used while an upgrade can be bought.
    SetText(button.Find("Text"), label, ColorTemplete::blue);
    button.Find("ImageSteel").SetActive(false);
}

// Fills one tab's upgrade panel from a fixed table row. Each case writes its own labels and leaves
// the cost text for the shared code below; the maximum state is then laid over the result. Tab 3
// returns at once, because FillWeaponRow puts the level, cost and button text in the support
// weapons' rows.
void FillPanel(engine::Node& view, int tab, const Samples& s, bool max) {
    if (tab == 3) return;
    engine::Node& panel = view.Find({"ScrollView" + std::to_string(tab), "UpgradeRoot"});
    auto set = [&panel](const char* name, const std::string& value) {
        SetText(panel.Find(name), value);
    };
    std::string cost;
    switch (tab) {
        case 0: {
            // In tabs 0 to 2 the shown level is the row index plus one, so row 11 goes with Lv.12.
            const auto& row = GameData::heroBulletList.at(11);
            set("TextLevel", "Lv.12");
            set("TextInfo", "위력 : " + s.Plain(row.power));
            cost = s.Comma(row.cost);
            break;
        }
        case 1: {
            const auto& row = GameData::heroCostumeList.at(5);
            set("TextLevel", "Lv.6");
            set("TextInfo", "속도 : " + General(row.interval) + "초");
            cost = s.Comma(row.cost);
            break;
        }
        case 2: {
            const auto& row = GameData::heroWeaponList.at(5);
            set("TextLevel", "Lv.6");
            set("TextInfo", "치명타 : " + General(row.critical));
            cost = s.Comma(row.cost);
            break;
        }
        case 4: {
            // Here, and in the last case, the shown level equals the row index: row 5 goes with
            // Lv.5.
            const auto& row = GameData::steelSheetList.at(5);
            set("TextLevel", "현재 Lv.5");
            set("TextUpgradeProbaility", "강화 성공률 : " + std::to_string(row.upgradeProbaility));
            cost = s.Comma(row.cost);
            break;
        }
        default: {
            const auto& row = GameData::lastWeaponList.at(3);
            set("TextLevel", "현재 Lv.3");
            set("TextInfo", "현재 배수 : 영웅 공격력의 " + s.Int(row.power) + "배");
            set("TextUpgradeProbaility", "제작 성공률 : " + std::to_string(row.upgradeProbaility));
            cost = s.Comma(row.cost);
            break;
        }
    }
    set("TextCost", "비용 : " + cost);
    SetText(panel.Find({"ButtonBuy", "Text"}), tab == 5 ? "제작가능" : "강화가능",
            ColorTemplete::red);
    // Must come after the normal texts, because it replaces the cost, the button caption and, in
    // tabs 4 and 5, the probability.
    if (!max) return;
    if (tab >= 4) set("TextUpgradeProbaility", tab == 4 ? ">.<" : ">_<");
    ShowMaximum(panel.Find("ButtonBuy"), panel.Find("TextCost"),
                tab == 5 ? "모든 최종병기 획득" : "최대 강화 달성",
                tab == 5 ? "제작불가" : "강화불가");
}

// The number of looks in a tab's table, used for the "1/12" style labels and to pick the last
// look. The default branch stands for tab 5.
int FamilySize(int tab) {
    switch (tab) {
        case 0:
            return static_cast<int>(GameData::heroBulletList.size());
        case 1:
            return static_cast<int>(GameData::heroCostumeList.size());
        case 2:
            return static_cast<int>(GameData::heroWeaponList.size());
        case 3:
            return static_cast<int>(GameData::weaponList.size());
        case 4:
            return static_cast<int>(GameData::steelSheetList.size());
        default:
            return static_cast<int>(GameData::lastWeaponList.size());
    }
}

// Returns a reference into the table, so a caller that wants to change the text must copy it
// first, as ShowPopup does.
const std::string& Subject(int tab, int idx) {
    switch (tab) {
        case 0:
            return GameData::heroBulletList.at(idx).subject;
        case 1:
            return GameData::heroCostumeList.at(idx).subject;
        case 2:
            return GameData::heroWeaponList.at(idx).subject;
        case 3:
            return GameData::weaponList.at(idx).subject;
        case 4:
            return GameData::steelSheetList.at(idx).subject;
        default:
            return GameData::lastWeaponList.at(idx).subject;
    }
}

// The look a collection row or popup shows, set up as the game sets it up.
void AttachLook(engine::Node& area, int tab, int idx, bool popup, int weaponLevel) {
    switch (tab) {
        case 0:
            LookPreview::HeroBullet(area, idx);
            break;
        case 1:
            LookPreview::Play(LookPreview::HeroCostume(area, idx, popup),
                              "Idle" + std::to_string(idx));
            break;
        case 2:
            LookPreview::HeroWeapon(area, idx);
            break;
        case 3: {
            engine::Node& copy = LookPreview::Weapon(area, idx, weaponLevel, !popup);
            engine::Node& picture = copy.Find("ImageWeapon");
            picture.SetLocalPosition({0, 0, 0});
            if (popup) break;
            // A row shrinks the picture to its area, keeping the aspect ratio, never enlarging.
            engine::Vec2& size = picture.rect().size;
            const engine::Vec2 room = area.rect().size;
            if (size.x > room.x) size = size * (room.x / size.x);
            if (size.y > room.y) size = size * (room.y / size.y);
            break;
        }
        case 4:
            LookPreview::Play(LookPreview::SteelSheet(area, idx, popup),
                              "Idle" + std::to_string(idx));
            break;
        default:
            LookPreview::Play(LookPreview::LastWeapon(area, idx), "Idle");
            break;
    }
}

// Table indexes start at 0 and labels at 1, so index 0 of 12 reads 1/12.
std::string IndexText(int idx, int count) {
    return std::to_string(idx + 1) + "/" + std::to_string(count);
}

// A row holds an owned and an unowned half, and exactly one is switched on. An unowned row shows
// just its index, so it returns before any look is attached.
void FillCollectionRow(engine::Node& row, int tab, int idx, int count, bool owned, bool equipped) {
    engine::Node& active = row.Find("Active");
    engine::Node& inactive = row.Find("Inactive");
    active.SetActive(owned);
    inactive.SetActive(!owned);
    if (!owned) {
        SetText(inactive.Find("TextIndex"), IndexText(idx, count));
        return;
    }
    SetText(active.Find({"ButtonEquipment", "Text"}), equipped ? "장착중" : "장착",
            equipped ? ColorTemplete::blue : ColorTemplete::black);
    SetText(active.Find("TextSubject"), Subject(tab, idx));
    SetText(active.Find("TextIndex"), IndexText(idx, count));
    // TryFind, unlike the lookups around it, lets a row do without this label. Where it exists, it
    // is blanked.
    if (engine::Node* info = active.TryFind("TextInfo")) SetText(*info, "");
    // The level of 1 is a filler: this function serves the tabs other than 3, where AttachLook
    // ignores it.
    AttachLook(active.Find("ImageShow"), tab, idx, false, 1);
}

// Works like FillCollectionRow, but shows power and cost in both halves, since an unbought weapon
// has a price too.
void FillWeaponRow(engine::Node& row, int idx, int count, bool bought, bool max, const Samples& s) {
    engine::Node& active = row.Find("Active");
    engine::Node& inactive = row.Find("Inactive");
    active.SetActive(bought);
    inactive.SetActive(!bought);
    // An unbought weapon is shown at level 0. Bought ones differ from row to row: index 0 shows
    // Lv.7 and index 2 shows Lv.9, unless --max puts each at its own last level.
    const int level = !bought ? 0 : (max ? GameData::weaponList.at(idx).maxLevel : 7 + idx);
    const std::string power = "초당 위력 : " + s.Comma(GameData::GetWeaponPower(idx, level));
    const std::string cost = "비용 : " + s.Comma(GameData::GetWeaponCost(idx, level));
    if (!bought) {
        SetText(inactive.Find("TextInfo"), power);
        SetText(inactive.Find("TextCost"), cost);
        SetText(inactive.Find("TextIndex"), IndexText(idx, count));
        // FillList leaves rows 1 and 3 unbought; row 1 shows as affordable in red and row 3 as too
        // expensive in black, so one picture has both states.
        SetText(inactive.Find({"ButtonBuy", "Text"}), idx % 4 == 1 ? "구매가능" : "비용부족",
                idx % 4 == 1 ? ColorTemplete::red : ColorTemplete::black);
        return;
    }
    SetText(active.Find("TextSubject"), GameData::weaponList.at(idx).subject);
    SetText(active.Find("TextLevel"), "현재 : Lv." + std::to_string(level));
    SetText(active.Find("TextPower"), power);
    SetText(active.Find("TextCost"), cost);
    SetText(active.Find("TextIndex"), IndexText(idx, count));
    SetText(active.Find({"ButtonBuy", "Text"}), "강화가능", ColorTemplete::red);
    // Comes after the normal cost and button caption because it overwrites both.
    if (max)
        ShowMaximum(active.Find("ButtonBuy"), active.Find("TextCost"), "최대 강화 달성",
                    "강화불가");
    // Passing the level lets the look follow the one written in the row.
    AttachLook(active.Find("ImageShow"), 3, idx, false, level);
}

// Builds four rows into an empty list, laid out as the list lays out its own rows.
void FillList(engine::Scene& scene, engine::Node& view, int tab, const Samples& s, bool max) {
    engine::Node& content =
        view.Find({"ScrollView" + std::to_string(tab), "Viewport", "ContentActivator"});
    // A list that already built its own rows is left as it is.
    if (content.ChildCount() > 0) return;
    // An empty list hides its content and stops; these rows are the preview's own.
    for (const auto& c : content.components()) c->SetEnabled(false);
    // Switched back on after its components are disabled, so that the rows added below can show.
    content.SetActive(true);
    const engine::Node& rowTemplate =
        scene.runtime().templates->Load(std::string("UI/Upgrade/") + kRowKinds[tab]);
    const float width = rowTemplate.rect().size.x;
    const int count = FamilySize(tab);
    for (int i = 0; i < 4; ++i) {
        engine::Node& row = scene.Instantiate(rowTemplate, &content);
        // Pivot and anchor at the left middle make x the row's left edge, so row i starts at i
        // times the width. With rows 200 wide, row 3 starts at 600.
        row.rect().pivot = {0, 0.5f};
        row.rect().anchor = {0, 0.5f};
        row.SetLocalPosition({width * static_cast<float>(i), 0, 0});
        row.SetName("idx : " + std::to_string(i));
        // The row components stay off: these rows are drawn by hand, not from a record.
        for (const auto& c : row.components()) c->SetEnabled(false);
        // Support weapons alternate bought and unbought, while the other families show two owned
        // rows and then two unowned.
        if (tab == 3) {
            FillWeaponRow(row, i, count, i % 2 == 0, max, s);
        } else {
            // Owned rows show the family's later looks, the largest ones.
            const int idx = i < 2 ? count - 1 - i * (count / 3) : i;
            // With 12 looks the four rows show indexes 11, 7, 2 and 3, the first of them marked as
            // equipped.
            FillCollectionRow(row, tab, idx, count, i < 2, i == 0);
        }
    }
    // Set by hand to the span of the four rows, so the content is as wide as what it holds.
    content.rect().size.x = width * 4;
}

// Reads the highlight colour from tab 0's button, so it relies on that tab being the highlighted
// one. The colour is copied before the loop repaints the buttons; a second call after choosing
// another tab would read white.
void SelectTab(engine::Node& view, int tab) {
    const engine::Color highlight =
        view.Find({"ButtonTap0", "Image"}).RequireComponent<engine::Image>().color();
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        view.Find({"ButtonTap" + n, "Image"})
            .RequireComponent<engine::Image>()
            .SetColor(i == tab ? highlight : engine::Color::White());
        view.Find("ScrollView" + n).SetActive(i == tab);
    }
}

// Opens the popup whose position in kPopups gives its family, whatever --tab says. An unknown name
// throws and ends the run with exit code 1.
void ShowPopup(engine::Node& view, const Options& o) {
    const auto* at = std::find(std::begin(kPopups), std::end(kPopups), o.popup);
    if (at == std::end(kPopups)) throw std::invalid_argument("no popup named " + o.popup);
    const int tab = static_cast<int>(at - std::begin(kPopups));
    engine::Node& popup = view.Find(o.popup);
    popup.SetActive(true);
    // A negative look picks the last one: 11 in a family of 12.
    const int idx = o.look >= 0 ? o.look : FamilySize(tab) - 1;
    std::string subject = Subject(tab, idx);
    // Level 1 counts as a new weapon and any other as an evolution, and the level joins the name,
    // as in "Lv5".
    if (tab == 3) {
        popup.Find("New").SetActive(o.level == 1);
        popup.Find("Evolution").SetActive(o.level != 1);
        subject += "Lv" + std::to_string(o.level);
    }
    AttachLook(popup.Find("ImageShow"), tab, idx, true, o.level);
    SetText(popup.Find("TextSubject"), subject);
}

// Loads the screens, lets one frame pass, then writes sample content over the upgrade screen and
// runs on until the picture is saved. The fill steps must follow that first frame, so that the
// lists' own setup is already done and FillList can tell whether they are empty.
int Run(const Options& o) {
    PreviewStage stage(
        {"Scene/PlayView", "Scene/GameView", "Scene/UpgradeView", "Scene/ColorTemplete"});
    stage.LoadScreens();
    engine::Node& view = stage.screen("Scene/UpgradeView");
    // Done before the fill functions below read colours such as ColorTemplete::red.
    ColorTemplete::SetupColorTemplete(stage.canvas());

    const Samples samples(o.longNumbers);
    auto& record = stage.record();
    record.AddSteel(BigInteger(std::string_view(o.longNumbers ? kLongDigits : "1234567890")),
                    false);
    stage.OpenGameView();

    const float dt = 1.0f / 40;
    stage.Frame(dt);  // the lists set themselves up on their first frame

    SelectTab(view, o.tab);
    // Takes the count from the record and not from Samples, because --long already chose the
    // amount added above.
    SetText(view.Find("TextSteelCount"), "x" + record.steel.ToComma());
    FillPanel(view, o.tab, samples, o.max);
    FillList(stage.scene(), view, o.tab, samples, o.max);
    if (!o.popup.empty()) ShowPopup(view, o);

    // At least one frame must run, since the last frame saves the picture; the default 0.5 s gives
    // 20.
    const int frames = std::max(1, static_cast<int>(o.seconds / dt));
    for (int f = 0; f < frames; ++f)
        stage.Frame(dt, f == frames - 1 ? o.out : std::filesystem::path());
    std::cout << "wrote " << o.out << "\n";
    return 0;
}

}  // namespace

// Errors from parsing, and from a popup name that is not in the list, end up here as one message
// and exit code 1.
int main(int argc, char** argv) {
    try {
        return Run(Parse(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "upgrade-preview: " << e.what() << "\n";
        return 1;
    }
}
