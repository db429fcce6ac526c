#include "numbers/NumberManager.h"

#include "board/PlacementPoint.h"
#include "numbers/Number.h"

#include <algorithm>

Number* NumberManager::SpawnNumber(orbisk::Transform* parent, int level, bool addToList) {
    // A save from a build with more levels may name a level we have no template for.
    if (level < 0 || level >= GetMaxNumberCount()) return nullptr;
    orbisk::SceneObject* parentObject = parent ? &parent->Object() : nullptr;
    orbisk::SceneObject& root =
        GetScene().Instantiate(numbersToSpawn[static_cast<std::size_t>(level)], parentObject);
    Number* number = root.GetComponent<Number>();
    if (number && addToList) spawnedNumbers.emplace_back(number);
    return number;
}

void NumberManager::DestroyNumber(const orbisk::Ref<Number>& ref) {
    Number* number = ref.Get();
    if (!number) return;
    if (PlacementPoint* slot = number->GetCurrentPlacementPoint()) slot->SetEmpty();
    auto it = std::find_if(spawnedNumbers.begin(), spawnedNumbers.end(),
                           [number](const orbisk::Ref<Number>& n) { return n.Get() == number; });
    if (it != spawnedNumbers.end()) spawnedNumbers.erase(it);
    GetScene().DestroyAtEndOfFrame(number->Owner());
}
