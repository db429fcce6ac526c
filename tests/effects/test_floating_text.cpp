/*
 * Checks the life of a floating text, from the spawner's static calls to its removal, and the end
 * action it may carry. The spawner makes texts from a template, so without a spawner the calls
 * return null and nothing happens later. With one, the tests run frames at 60 a second and look in
 * the scene to see whether the text still exists.
 */
#include "effects/FloatingText.h"
#include "effects/FloatingTextSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::FloatingText;
using Tavel::Genericsystems::FloatingTextSpawner;

// An end action that notes whether the text was still there when it ran.
struct EndProbe : Object {
    int calls = 0;
    bool textAlive = false;
    Engine* engine = nullptr;
    // Searches the scene at the moment of the call, so it can tell an end action run before the
    // removal from one run after it. The engine pointer must be set first.
    void End() {
        ++calls;
        textAlive = engine->GetScene().FindComponent<FloatingText>() != nullptr;
    }
};

Template TextTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& o = scene.CreateObject("Text", parent);
        // Since C++17 the right side of an assignment is evaluated first, so the label is added
        // before the FloatingText that points to it.
        o.AddComponent<FloatingText>().text = &o.AddComponent<TextLabel>();
        return o;
    };
}

TEST(FloatingText, NoSpawnerMeansNoTextAndNoEndAction) {
    Engine engine;
    EndProbe probe;
    probe.engine = &engine;
    EXPECT_EQ(FloatingTextSpawner::SpawnFloatingText({}, {0, 0, 1}, "+1", Color::White(), Color::White(), 1,
                                                     Callback::Of<&EndProbe::End>(probe)),
              nullptr);
    SceneObject& target = engine.GetScene().CreateObject("Target");
    EXPECT_EQ(FloatingTextSpawner::SpawnJumpingText({}, target.GetTransform(), "+1", Color::White(), 1,
                                                    Callback::Of<&EndProbe::End>(probe)),
              nullptr);
    // 1.5 s of frames would bring out an end action that was only delayed rather than dropped.
    for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(engine.GetScene().FindComponent<FloatingText>(), nullptr);
}

TEST(FloatingText, GlidesForASecondInWhiteThenEndsBeforeItGoes) {
    Engine engine;
    engine.GetScene().CreateObject("Spawner").AddComponent<FloatingTextSpawner>().textTemplate =
        TextTemplate();
    FloatingText* text = FloatingTextSpawner::SpawnFloatingText({0, 0, 0}, {0, 0, 2}, "+300");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text->Text(), "+300");
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    // Must pass before the text is read again, since the pointer is valid only while the scene
    // still holds it.
    ASSERT_NE(engine.GetScene().FindComponent<FloatingText>(), nullptr);
    EXPECT_EQ(text->text->color, Color::White());
    EXPECT_GT(text->GetTransform().Position().z, 0.5f);
    // 62 frames in all, just over the one second the text lasts.
    for (int i = 0; i < 32; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.GetScene().FindComponent<FloatingText>(), nullptr) << "gone after its second";

    // The long form's end action runs while the text is still there.
    EndProbe probe;
    probe.engine = &engine;
    SceneObject& target = engine.GetScene().CreateObject("Target");
    target.GetTransform().SetPosition({5, 0, 0});
    FloatingText* jumping = FloatingTextSpawner::SpawnJumpingText(
        {0, 0, 0}, target.GetTransform(), "WIN", Color::White(), 2, Callback::Of<&EndProbe::End>(probe));
    ASSERT_NE(jumping, nullptr);
    // The jumping text becomes a child of its target.
    EXPECT_EQ(jumping->GetTransform().Parent(), &target.GetTransform());
    for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
    // Exactly one call by the time the text has gone, within 40 frames.
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.textAlive);
    EXPECT_EQ(engine.GetScene().FindComponent<FloatingText>(), nullptr);
}

} // namespace
} // namespace orbisk::testing
