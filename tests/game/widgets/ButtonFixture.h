#pragma once

#include "game/sound/GameSoundFixture.h"
#include "game/widgets/UIButton.h"

// A screen root holding a 100 × 100 button at the centre of the canvas, pressed with the mouse.
class ButtonTest : public GameSoundTest {
protected:
    static constexpr engine::Vec2 kOnButton{360, 640};  // the canvas centre, in screen pixels
    static constexpr engine::Vec2 kOffButton{360, 1000};

    ButtonTest() {
        screen.rect().size = {720, 1280};
        buttonNode.rect().size = {100, 100};
        buttonNode.SetLocalScale({0.5f, 0.5f, 1});
        button = &buttonNode.AddComponent<tarvolin::UIButton>();
    }
    void Pointer(engine::PointerEvent::Type type, engine::Vec2 at) {
        runtime.input.PushPointer({type, 0, at});
        Frame();
    }
    void Press() { Pointer(engine::PointerEvent::Type::Down, kOnButton); }
    void Release(engine::Vec2 at = kOnButton) { Pointer(engine::PointerEvent::Type::Up, at); }
    engine::Vec3 Scaled(float factor) const { return engine::Vec3{0.5f, 0.5f, 1} * factor; }

    engine::Node& screen = scene.root().CreateChild("Screen");
    engine::Node& buttonNode = screen.CreateChild("Button");
    tarvolin::UIButton* button = nullptr;
};
