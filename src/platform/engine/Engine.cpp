#include "platform/engine/Engine.h"

#include "platform/audio/AudioDevice.h"
#include "platform/storage/DataFolder.h"

#include <utility>

namespace orbisk {

Engine::Engine(std::uint64_t seed) : routines_(clock_), tweens_(clock_), random_(seed), scene_(*this) {}

int Engine::AddScene(SceneBuilder builder) {
    scenes_.push_back(std::move(builder));
    return static_cast<int>(scenes_.size()) - 1;
}

void Engine::LoadScene(int index) {
    if (index >= 0 && index < SceneCount()) requestedScene_ = index;
}

void Engine::LoadScene(int index, std::function<void()> between) {
    if (index < 0 || index >= SceneCount()) return;
    requestedScene_ = index;
    betweenScenes_ = std::move(between);
}

void Engine::LoadSceneNow(int index) {
    if (index < 0 || index >= SceneCount()) return;
    requestedScene_ = -1;
    scene_.DestroyAllExceptKept();
    if (betweenScenes_) {
        WriteFrameEndSaves();
        std::exchange(betweenScenes_, nullptr)();
    }
    activeScene_ = index;
    BuildScope scope(scene_);
    scenes_[static_cast<std::size_t>(index)](scene_);
}

void Engine::Frame(float dt, int frames) {
    input_.BeginFrame();
    // Sound may start only after a gesture in a browser; everywhere else the first press is as good a moment.
    if (audio_ && input_.PointerWentDown() && !audio_->Started()) audio_->Start();
    clock_.BeginFrame(dt, frames);
    scene_.RunStarts();
    while (clock_.ConsumeFixedStep()) {
        // Bodies move and trigger volumes report before the components' own fixed step.
        scene_.Physics().Step(clock_.FixedDeltaTime(), scene_);
        scene_.RunFixedUpdate();
    }
    scene_.RunStarts();
    scene_.RunUpdate();
    routines_.ResumeWaiting();
    routines_.RunDelayedCalls();
    tweens_.Update();
    scene_.RunLateUpdate();
    routines_.ResumeEndOfFrame();
    // The frame's saves go before a scene change, whose new scene reads them back.
    WriteFrameEndSaves();
    scene_.RunPendingDestroys();
    if (requestedScene_ >= 0) LoadSceneNow(requestedScene_);
    WriteFrameEndSaves();
    scene_.ReclaimDestroyed();
}

void Engine::WriteFrameEndSaves() {
    if (dataFolder_) dataFolder_->FrameEndSaves().Flush();
}

} // namespace orbisk
