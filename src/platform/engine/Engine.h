#pragma once
// The engine: one frame loop over the scene and the services beside it.
//
// A frame runs, in this order: the input that came in since the last frame
// is published, first-frame hooks of new components, the
// fixed steps due (rigid bodies, trigger notices, OnFixedUpdate), OnUpdate, routines waiting for the next
// frame or for time, delayed calls, tweens, OnLateUpdate, end-of-frame
// routines, the saves asked for during the frame, pending destroys and a
// scene change if one was asked for; the window loop renders afterwards.
// Scenes are builder functions registered by build index, as a shipped game
// lists its scenes.

#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/text/FontLibrary.h"
#include "platform/time/Clock.h"
#include "platform/time/Routines.h"
#include "platform/time/WallClock.h"
#include "platform/tween/Tweens.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orbisk {

class AudioDevice;
class DataFolder;

/// Owner of the clocks, scene, routines, tweens, random numbers, input, screen size and fonts.
class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Engine(std::uint64_t seed = 0);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& GetClock() { return clock_; }
    /// The time of day (seconds since 1970); runners and tests may set where it comes from.
    WallClock& GetWallClock() { return wallClock_; }
    Scene& GetScene() { return scene_; }
    Routines& GetRoutines() { return routines_; }
    Tweens& GetTweens() { return tweens_; }
    Random& GetRandom() { return random_; }
    /// Pointer, touches and keys; the window, page or runner feeds it between frames.
    Input& GetInput() { return input_; }
    /// Size of the drawing surface; the window or page keeps it current.
    Screen& GetScreen() { return screen_; }
    /// The game's fonts, loaded on first use.
    FontLibrary& GetFonts() { return fonts_; }
    /// The per-user data folder of this run (set by the app before the first scene).
    DataFolder* GetDataFolder() const { return dataFolder_; }
    void SetDataFolder(DataFolder* folder) { dataFolder_ = folder; }
    /// Where sound goes, if anywhere (the window and the page have one; headless runs none).
    AudioDevice* GetAudio() const { return audio_; }
    /// Sets the sound output; it is started on the first press of the pointer, as browsers require.
    void SetAudio(AudioDevice* audio) { audio_ = audio; }

    /// Registers a scene; returns its build index.
    int AddScene(SceneBuilder builder);
    /// Replaces the current scene by scene `index` at the end of this frame.
    void LoadScene(int index);
    /// The same, running `between` once the old scene is gone and the saves it asked for are written,
    /// before the new scene is built: the one moment no scene can write a save over what `between`
    /// puts into the data folder (an imported game).
    void LoadScene(int index, std::function<void()> between);
    /// Replaces the current scene by scene `index` right now (start-up).
    void LoadSceneNow(int index);
    /// Build index of the scene loaded last, -1 before the first.
    int ActiveSceneIndex() const { return activeScene_; }
    int SceneCount() const { return static_cast<int>(scenes_.size()); }

    /// Runs one frame of `dt` seconds; with `frames` above 1, one frame that stands for that many
    /// (Clock::BeginFrame).
    void Frame(float dt, int frames = 1);
    /// Writes the saves waiting for the end of the frame (the frame does it itself; call it when
    /// the game stops between frames, to be sure).
    void WriteFrameEndSaves();

private:
    Clock clock_;
    WallClock wallClock_;
    Routines routines_;
    Tweens tweens_;
    Random random_;
    Input input_;
    Screen screen_;
    FontLibrary fonts_;
    Scene scene_;
    DataFolder* dataFolder_ = nullptr;
    AudioDevice* audio_ = nullptr;
    std::vector<SceneBuilder> scenes_;
    int activeScene_ = -1;
    int requestedScene_ = -1;
    std::function<void()> betweenScenes_;
};

} // namespace orbisk
