/*
 * A routine waits out the logo time without blocking the frames, then loads the following scene
 * index.
 */
#include "core/LogoSceneManager.h"

#include "platform/engine/Engine.h"

void LogoSceneManager::OnStart() { StartRoutine(ShowLogoThenContinue()); }

orbisk::Routine LogoSceneManager::ShowLogoThenContinue() {
    co_await orbisk::WaitSeconds{kLogoSeconds};
    orbisk::Engine& engine = GetEngine();
    engine.LoadScene(engine.ActiveSceneIndex() + 1);
}
