#include "progression/UnlockSystem.h"

#include "board/LineManager.h"
#include "cref/Crefs.h"

void UnlockSystem::Init() {
    if (unlockLevel) unlockLevel->LoadValue();
    if (startAsUnlocked) Unlock();
}

void UnlockSystem::Unlock() {
    Root.SetActive(false);
    toUnlockRoot.SetActive(true);
    isUnlocked = true;
    onUnlock.Invoke();
    if (orbisk::BoxCollider* c = collider.Get()) c->SetEnabled(false);
    if (UnlockSystem* next = neighbour.Get(); next && !next->GetIsUnlocked()) next->Reveal();
    if (LineManager* lines = LineManager::instance.Get()) lines->CheckConnections();
}

void UnlockSystem::Reveal() {
    Owner().SetActive(true);
    Root.SetActive(true);
    if (orbisk::BoxCollider* c = collider.Get()) c->SetEnabled(true);
}
