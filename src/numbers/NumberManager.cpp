#include "numbers/NumberManager.h"

#include "board/PlacementPoint.h"
#include "numbers/Number.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace {
// A piece leaves at the end of the frame it is destroyed in, as a destroy would have it go.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

void NumberManager::Init() {
    instance = this;
    if (!pool_) {
        orbisk::SceneObject& pool = GetScene().CreateObject("Pool", &Owner());
        pool.SetActive(false);
        pool_ = &pool;
    }
    Fill();
}

void NumberManager::Fill() {
    waiting_.reserve(piecesToKeep);
    leaving_.reserve(piecesToKeep);
    spawnedNumbers.reserve(piecesToKeep);
    if (numbersToSpawn.empty()) return;
    orbisk::Scene& scene = GetScene();
    while (waiting_.size() < piecesToKeep) {
        // Made under the inactive pool, a piece wakes (OnCreate, OnEnable, OnStart) only once handed out.
        orbisk::SceneObject& root = scene.Instantiate(numbersToSpawn.front(), pool_.Object());
        Number* number = root.GetComponent<Number>();
        if (!number) return; // a template that makes no piece: nothing to keep
        // The tray listens to each piece it makes: room for that listener now rather than in play.
        number->onPlaced.Reserve(1);
        waiting_.emplace_back(number);
    }
}

Number* NumberManager::SpawnNumber(orbisk::Transform* parent, int level, bool addToList) {
    // A save from a build with more levels may name a level we have no template for.
    if (level < 0 || level >= GetMaxNumberCount()) return nullptr;
    Number* number = nullptr;
    while (!number && !waiting_.empty()) {
        number = waiting_.back().Get(); // a piece may have been destroyed while it waited
        waiting_.pop_back();
    }
    if (number) {
        number->StartAsNew(level);
        // Taken out from under the pool, it wakes as a new piece would (keeping the local pose just set).
        orbisk::SceneObject& root = number->Owner();
        root.SetActive(true);
        root.GetTransform().SetParent(parent, false);
    } else {
        orbisk::SceneObject* parentObject = parent ? &parent->Object() : nullptr;
        orbisk::SceneObject& root =
            GetScene().Instantiate(numbersToSpawn[static_cast<std::size_t>(level)], parentObject);
        number = root.GetComponent<Number>();
    }
    if (number && addToList) {
        // References to pieces that left read empty: drop them before the list would have to grow.
        if (spawnedNumbers.size() == spawnedNumbers.capacity())
            std::erase_if(spawnedNumbers, [](const orbisk::Ref<Number>& n) { return !n; });
        spawnedNumbers.emplace_back(number);
    }
    return number;
}

void NumberManager::DestroyNumber(const orbisk::Ref<Number>& ref) {
    Number* number = ref.Get();
    if (!number) return;
    if (PlacementPoint* slot = number->GetCurrentPlacementPoint()) slot->SetEmpty();
    auto it = std::find_if(spawnedNumbers.begin(), spawnedNumbers.end(),
                           [number](const orbisk::Ref<Number>& n) { return n.Get() == number; });
    if (it != spawnedNumbers.end()) spawnedNumbers.erase(it);
    PutAwayAfter(*number, 0);
}

void NumberManager::PutAwayAfter(Number& number, float seconds) {
    // Without a running manager there is no frame end to wait for: the piece is destroyed instead.
    if (!IsActiveAndEnabled()) {
        GetScene().DestroyAfter(number.Owner(), seconds);
        return;
    }
    leaving_.push_back({&number, GetEngine().GetClock().Time() + seconds});
    if (!putAwayRoutine_.Running()) putAwayRoutine_ = StartRoutine(PutAwayAtFrameEnds());
}

orbisk::Routine NumberManager::PutAwayAtFrameEnds() {
    while (!leaving_.empty()) {
        co_await orbisk::EndOfFrame{};
        PutAwayDue();
    }
    putAwayRoutine_ = {};
}

void NumberManager::PutAwayDue() {
    const double now = GetEngine().GetClock().Time() + kTimeEpsilon;
    // In the order they were sent off; one destroyed meanwhile (or already put away) is skipped.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < leaving_.size(); ++i) {
        if (leaving_[i].time > now) {
            leaving_[kept++] = leaving_[i];
            continue;
        }
        if (Number* number = leaving_[i].number.Get()) PutAway(*number);
    }
    leaving_.resize(kept);
}

void NumberManager::PutAway(Number& number) {
    orbisk::SceneObject& root = number.Owner();
    if (!pool_) { // the pool went with a scene being torn down
        GetScene().Destroy(root);
        return;
    }
    // Under the inactive pool it leaves the game: its hooks see it disabled, then it begins a new life.
    root.GetTransform().SetParent(pool_.Get(), false);
    GetScene().BeginNewLife(root);
    waiting_.emplace_back(&number);
}
