/*
 * Edits one shipped template or table at a time and expects the start-up check to report where the
 * damage is. The edited copy of a template goes into a temporary folder searched before the
 * shipped assets, then start-up, or the check called directly, runs over it. The unedited
 * templates are tested too, which ties the errors in the other tests to their edits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "PlayFixture.h"
#include "engine/scene/Resources.h"
#include "support/TempFolder.h"
#include "game/play/PlayTemplates.h"

namespace {

// A base class instead of a member of the fixture: bases are built in the order they are listed,
// so the folder exists by the time its path is passed to PlayTest, and it outlives PlayTest on the
// way down.
struct OverrideFolder {
    TempFolder dir;
};

// Start-up with a few shipped files replaced by broken ones, from a folder searched first.
class BrokenTemplates : private OverrideFolder, public PlayTest {
protected:
    BrokenTemplates() : PlayTest({dir.path()}) {}

    // Starts from the shipped file, so a second call for the same path drops the first edit. Just
    // the first match of the text is replaced. A failed ASSERT leaves this helper, not the test
    // that called it.
    void Override(const std::string& path, const std::string& from, const std::string& to) {
        std::string text = engine::ReadFileText(std::filesystem::path(TARVOLIN_SOURCE_DIR) /
                                                "assets" / (path + ".json"));
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::filesystem::create_directories((dir / path).parent_path());
        dir.Write(path + ".json", text);
    }
    std::string StartUpError() {
        try {
            Build();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    using OverrideFolder::dir;
};

TEST_F(BrokenTemplates, TheShippedTemplatesPassTheCheck) { EXPECT_EQ(StartUpError(), ""); }

TEST_F(BrokenTemplates, AMissingSpriteNamesTheRowTheTemplateAndThePath) {
    Override("HeroBullet/7", "\"Art/HeroBullet/7_1\"", "\"Art/HeroBullet/77_1\"");
    const std::string error = StartUpError();
    EXPECT_NE(error.find("HeroBullet table, row 7"), std::string::npos) << error;
    EXPECT_NE(error.find("\"HeroBullet/7\""), std::string::npos) << error;
    EXPECT_NE(error.find("Art/HeroBullet/77_1"), std::string::npos) << error;
}

TEST_F(BrokenTemplates, AMissingPartOrAnimatorStateIsCaughtAtStartUp) {
    struct Case {
        const char* path;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"HeroWeapon/4", "\"BulletPos\"", "\"BulletPosition\"", "HeroWeapon table, row 4"},
        {"LastWeapon/9", "\"EffectPosition\"", "\"Effect\"",
         "has no part \"LastWeapon/EffectPosition\""},
        {"Weapon/3_25", "\"Path1\"", "\"Path1\", \"active\": true",
         ""},  // harmless edit: still fine
        {"Weapon/5_35", "\"Art/Weapon/5_35\"", "\"Art/Weapon/5_36\"",
         "Weapon table, row 5, level 35"},
        {"SteelSheet/2", "\"Anim/SteelSheet\"", "\"Anim/HeroWeapon\"",
         "no animator state \"Idle2\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Override(c.path, c.from, c.to);
        // The store keeps one template per path, so a new one is made for each case; a reused
        // store could answer with a template loaded before the edit.
        resources = engine::Resources(Roots({dir.path()}));
        engine::TemplateStore fresh(resources, registry);
        std::string error;
        try {
            tarvolin::PlayTemplates::CheckAll(fresh, resources);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (*c.expected == 0)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Without this the next case would still find the broken file and might report the wrong
        // row.
        std::filesystem::remove(dir.path() / (std::string(c.path) + ".json"));
    }
}

TEST_F(BrokenTemplates, ATableRowWithoutATemplateStopsStartUp) {
    std::string bullets = resources.LoadText("CSV/HeroBullet");
    bullets += "\n25,새 탄환,1,1";
    // Swaps in the longer text for this one table and reads the others as shipped. It has to
    // happen before start-up, whose check then meets row 25 with no template behind it.
    tarvolin::GameData::Load([&](std::string_view name) {
        return name == "HeroBullet" ? bullets : resources.LoadText("CSV/" + std::string(name));
    });
    const std::string error = StartUpError();
    EXPECT_NE(error.find("HeroBullet table, row 25: template \"HeroBullet/25\" cannot be loaded"),
              std::string::npos)
        << error;
}

}  // namespace
