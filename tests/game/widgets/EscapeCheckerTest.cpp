/*
 * Drives the shared EscapeChecker through simulated Escape presses and checks which view opens or
 * closes. Opening an overlay pushes its Close onto the checker's stack, and closing takes that
 * entry off again. Letting go of the key runs the top entry; with an empty stack it opens the
 * menu, or closes it if already shown. A journal shared by the overlays records the order of those
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/ViewRoot.h"
#include "game/sound/GameSoundFixture.h"
#include "game/widgets/EscapeChecker.h"

namespace {

using tarvolin::Callback;
using tarvolin::EscapeChecker;

// A closable overlay as the screens write one: it registers its Close when it opens and
// removes that entry when it closes.
class Overlay : public tarvolin::ViewRoot {
public:
    Overlay(engine::Node& root, std::vector<std::string>& journal)
        : ViewRoot(root), journal_(journal) {}
    void Open() override {
        rootObj().SetActive(true);
        journal_.push_back(rootObj().name() + ".Open");
        EscapeChecker::instance().AddEscapeAction(Callback::Of<&Overlay::Close>(this));
    }
    void Close() override {
        rootObj().SetActive(false);
        journal_.push_back(rootObj().name() + ".Close");
        // A newly built Callback finds the stored entry because equality goes by object and
        // operation. When the checker itself runs Close, this line is what takes the entry off the
        // stack.
        EscapeChecker::instance().RemoveEscapeAction(Callback::Of<&Overlay::Close>(this));
    }

private:
    std::vector<std::string>& journal_;
};

class EscapeCheckerTest : public GameSoundTest {
protected:
    EscapeCheckerTest() {
        checker.SetMenuViewSource([this] { return &menu; });
    }
    // The press and the release each get a frame of their own; the checker acts on the release.
    void Back() {
        runtime.input.PressKey(engine::Key::Escape);
        Frame();
        runtime.input.ReleaseKey(engine::Key::Escape);
        Frame();
    }

    // Declared before the overlays, which keep a reference to it, so it is destroyed after them.
    std::vector<std::string> journal;
    Overlay menu{scene.root().CreateChild("Menu"), journal};
    Overlay achievements{scene.root().CreateChild("Achievements"), journal};
    Overlay popup{scene.root().CreateChild("Popup"), journal};
    EscapeChecker& checker = EscapeChecker::instance();
};

TEST_F(EscapeCheckerTest, BackOpensTheMenuAndBackAgainClosesIt) {
    Back();
    EXPECT_TRUE(menu.rootObj().activeSelf());
    EXPECT_EQ(checker.escapeAction.size(), 1u);
    Back();
    EXPECT_FALSE(menu.rootObj().activeSelf());
    EXPECT_TRUE(checker.escapeAction.empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"Menu.Open", "Menu.Close"}));
}

TEST_F(EscapeCheckerTest, BackClosesTheMostRecentOverlayFirst) {
    achievements.Open();
    popup.Open();
    Back();
    EXPECT_FALSE(popup.rootObj().activeSelf());
    EXPECT_TRUE(achievements.rootObj().activeSelf());
    Back();
    EXPECT_FALSE(achievements.rootObj().activeSelf());
    EXPECT_TRUE(checker.escapeAction.empty());
    Back();  // nothing left: the menu
    EXPECT_TRUE(menu.rootObj().activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"Achievements.Open", "Popup.Open", "Popup.Close",
                                                 "Achievements.Close", "Menu.Open"}));
}

// The stack is empty, so the menu's active state alone makes back close it; Close then finds no
// entry to remove, which is harmless.
TEST_F(EscapeCheckerTest, AShownMenuWithoutAnEntryIsClosedByTheFallback) {
    menu.rootObj().SetActive(true);  // shown by something that did not register it
    Back();
    EXPECT_FALSE(menu.rootObj().activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"Menu.Close"}));
}

TEST_F(EscapeCheckerTest, EachReleasePlaysTheButtonSoundOnceAndHoldingActsOnce) {
    achievements.Open();
    Back();  // closes an overlay
    Back();  // opens the menu
    EXPECT_EQ(PlaysOf("Button"), 2);
    runtime.input.PressKey(engine::Key::Escape);
    Frames(10);  // held: nothing until it is let go
    EXPECT_EQ(PlaysOf("Button"), 2);
    EXPECT_TRUE(menu.rootObj().activeSelf());
    runtime.input.ReleaseKey(engine::Key::Escape);
    Frame();
    Frames(5);
    EXPECT_EQ(PlaysOf("Button"), 3);
    EXPECT_FALSE(menu.rootObj().activeSelf());
}

// From a, b, a the removal takes index 0 and leaves b, a; searching from the top would leave a, b.
// An unknown entry changes nothing.
TEST_F(EscapeCheckerTest, RemoveTakesTheFirstEqualEntryFromTheBottom) {
    std::vector<char> calls;
    auto entry = [&](char tag) {
        return Callback(&calls, std::string(1, tag), [&calls, tag] { calls.push_back(tag); });
    };
    checker.AddEscapeAction(entry('a'));
    checker.AddEscapeAction(entry('b'));
    checker.AddEscapeAction(entry('a'));
    checker.RemoveEscapeAction(entry('a'));
    ASSERT_EQ(checker.escapeAction.size(), 2u);
    checker.escapeAction[0]();
    checker.escapeAction[1]();
    EXPECT_EQ(calls, (std::vector<char>{'b', 'a'}));
    checker.RemoveEscapeAction(entry('z'));
    EXPECT_EQ(checker.escapeAction.size(), 2u);
}

// An action that does not remove itself stays on top, so every back calls it again and the menu is
// never reached.
TEST_F(EscapeCheckerTest, TheTopActionIsCalledButNotRemovedByTheChecker) {
    int calls = 0;
    checker.AddEscapeAction(Callback([&] { ++calls; }));
    Back();
    Back();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(checker.escapeAction.size(), 1u);
    EXPECT_FALSE(menu.rootObj().activeSelf());
}

TEST_F(EscapeCheckerTest, AnActionThatReplacesTheStackRunsToItsEnd) {
    // A close that opens something else: it removes itself and pushes the next overlay.
    int ran = 0;
    const Callback swap(&checker, "Swap", [&] {
        // The null function does not matter: owner and name identify the entry.
        checker.RemoveEscapeAction(Callback(&checker, "Swap", nullptr));
        checker.escapeAction.clear();
        popup.Open();
        // By now the running entry has left the stack, so this increment relies on the checker
        // keeping the callable alive until it returns.
        ++ran;
    });
    checker.AddEscapeAction(swap);
    Back();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(popup.rootObj().activeSelf());
    Back();
    EXPECT_FALSE(popup.rootObj().activeSelf());
    EXPECT_EQ(ran, 1);
}

}  // namespace
