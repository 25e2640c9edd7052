// Draws the play field and the game screen without the rest of the game: a fresh record with
// the looks and levels given on the command line, a few seconds of automatic play, then a PNG.
//
//   play-preview --out field.png [--seconds 3] [--bullet 5] [--weapon 7] [--costume 4]
//                [--sheet 9] [--support 20] [--taps 8] [--items] [--last-weapon 0.5]
//                [--steel 123456789012345] [--use 2]
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "PreviewStage.h"
#include "game/core/BigInteger.h"
#include "game/play/PlayController.h"
#include "game/screens/GameView.h"
#include "game/state/UserData.h"

namespace {

// Flags overwrite these defaults, so a run with no arguments still draws a picture.
struct Options {
    std::filesystem::path out = "play-preview.png";
    float seconds = 3;
    int bullet = 0, weapon = 0, costume = 0, sheet = 0, support = 0, taps = 6;
    std::string steel = "1234567890";
    int use = 1;  // the item used when --items is given
    bool items = false;
    // A negative value means no shot.
    float lastWeapon = -1;  // seconds before the end at which the gauge shot fires
};

Options Parse(int argc, char** argv) {
    Options o;
    // A flag with a value needs two arguments left, which keeps the ++i below in range; --items
    // takes no value and may stand last.
    for (int i = 1; i + 1 < argc || (i < argc && std::string(argv[i]) == "--items"); ++i) {
        const std::string flag = argv[i];
        if (flag == "--items") {
            o.items = true;
            continue;
        }
        const std::string value = argv[++i];
        if (flag == "--out")
            o.out = value;
        else if (flag == "--seconds")
            o.seconds = std::stof(value);
        else if (flag == "--bullet")
            o.bullet = std::stoi(value);
        else if (flag == "--weapon")
            o.weapon = std::stoi(value);
        else if (flag == "--costume")
            o.costume = std::stoi(value);
        else if (flag == "--sheet")
            o.sheet = std::stoi(value);
        else if (flag == "--support")
            o.support = std::stoi(value);
        else if (flag == "--taps")
            o.taps = std::stoi(value);
        else if (flag == "--last-weapon")
            o.lastWeapon = std::stof(value);
        else if (flag == "--steel")
            o.steel = value;
        else if (flag == "--use")
            o.use = std::stoi(value);
        else
            throw std::invalid_argument("unknown option " + flag);
    }
    return o;
}

// Fills the record, opens the controller and the game view on it, then steps a fixed number of
// frames with scripted taps and effects. The record is filled first so that whatever the two read
// when they are created already holds the chosen looks and levels.
int Run(const Options& o) {
    PreviewStage stage;
    stage.LoadScreens();

    auto& record = stage.record();
    record.heroEquippedBulletCostume = o.bullet;
    record.heroEquippedWeaponCostume = o.weapon;
    record.heroEquippedCostume = o.costume;
    record.steelSheetEquippedCostume = o.sheet;
    // The costume number doubles as the hero's costume level.
    record.heroCostumeLevel = o.costume;
    for (auto& level : record.weaponLevels) level = o.support;
    record.AddSteel(tarvolin::BigInteger(std::string_view(o.steel)), false);
    // Items 0, 1 and 2 are added with 12, 42 and 72.
    if (o.items)
        for (int k = 0; k < 3; ++k) record.AddItem(k, 12 + k * 30, false);
    record.lastWeaponTouchCount = 117;

    auto& controller = stage.AddController();
    tarvolin::GameView& view = stage.OpenGameView();
    view.RefreshUpgradeIcon(2, true);
    if (o.items) view.OnItem(o.use);

    const float dt = 1.0f / 40;
    // The default 3 s gives 120 frames of 0.025 s.
    const int frames = static_cast<int>(o.seconds / dt);
    // With 120 frames and 6 taps, a tap falls on every 20th frame, starting at frame 0. The max
    // keeps the interval above 0, which stands for no taps. Rounding down can add a tap: 7 taps
    // give an interval of 17 and hits at 0 to 119, eight in all.
    const int tapEvery = o.taps > 0 ? std::max(1, frames / o.taps) : 0;
    for (int f = 0; f < frames; ++f) {
        // The remainders spread the taps over x 300 to 420 and y 640 to 760; frame 20 taps at 420,
        // 640.
        if (tapEvery && f % tapEvery == 0)
            stage.Tap(
                {300.f + static_cast<float>(f % 7) * 20, 640.f + static_cast<float>(f % 5) * 30});
        // With 120 frames, 0.5 s means 20 frames before the end, so frame 100. A time longer than
        // the run gives a negative frame and no shot.
        if (o.lastWeapon >= 0 && f == frames - static_cast<int>(o.lastWeapon / dt))
            controller.FireLastWeapon();
        if (f == frames / 2) controller.SteelSheetItemEffect();
        // An empty path just advances the stage; the last frame alone carries the output file.
        stage.Frame(dt, f == frames - 1 ? o.out : std::filesystem::path());
    }
    std::cout << "wrote " << o.out << "\n";
    return 0;
}

}  // namespace

// Unknown options, and numbers that std::stoi or std::stof cannot read, arrive here as exceptions
// and become a message and exit code 1.
int main(int argc, char** argv) {
    try {
        return Run(Parse(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "play-preview: " << e.what() << "\n";
        return 1;
    }
}
