#include "board/Line.h"

#include "board/IndicatorChecker.h"
#include "board/PlacementPoint.h"
#include "cref/Crefs.h"
#include "economy/ClickSpeedHandler.h"
#include "economy/MoneyGainer.h"
#include "numbers/Number.h"
#include "numbers/NumberColors.h"
#include "numbers/NumberManager.h"
#include "platform/engine/Engine.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/Rounding.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/TextLabel.h"
#include "progression/UnlockSystem.h"

#include <algorithm>

using orbisk::Vec3;

namespace {

const NumberColors* Palette() {
    NumberManager* manager = NumberManager::instance.Get();
    return manager ? manager->GetNumberColors() : nullptr;
}

void Paint(orbisk::MeshRenderer* renderer, orbisk::Color color) {
    if (renderer) renderer->SetColor(color);
}

} // namespace

int Line::PositionOf(const PlacementPoint* point) const {
    for (std::size_t i = 0; i < placementPoints.size(); ++i)
        if (placementPoints[i].Get() == point) return static_cast<int>(i);
    return -1;
}

bool Line::LeadsWithZero() const {
    const PlacementPoint* first = placementPoints.empty() ? nullptr : placementPoints[0].Get();
    return first && first->IsFull() && first->GetLevel() == 0;
}

bool Line::IsAllFull() const {
    for (const auto& ref : placementPoints)
        if (const PlacementPoint* p = ref.Get(); p && !p->IsFull() && p->CanTakeNumber()) return false;
    return true;
}

bool Line::IsAllUnlockedPointsFull() const {
    int unlocked = 0;
    int full = 0;
    for (std::size_t i = 0; i < placementPoints.size(); ++i) {
        const PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        if (p->CanTakeNumber()) ++unlocked;
        // A leading zero does not count: a line that starts with 0 is never complete.
        if (p->IsFull() && !(i == 0 && p->GetLevel() == 0)) ++full;
    }
    return full >= defaultPlacementPointCount && full == unlocked;
}

bool Line::HaveSpaceRightOfThis(const PlacementPoint* point) const {
    const int start = PositionOf(point);
    if (start < 0) return false;
    for (std::size_t i = static_cast<std::size_t>(start); i < placementPoints.size(); ++i)
        if (const PlacementPoint* p = placementPoints[i].Get(); p && !p->IsFull() && p->CanTakeNumber())
            return true;
    return false;
}

bool Line::HaveSpaceLeftOfThis(const PlacementPoint* point) const {
    const int start = PositionOf(point);
    if (start < 0) return false;
    for (int i = start; i >= 0; --i)
        if (const PlacementPoint* p = placementPoints[static_cast<std::size_t>(i)].Get(); p && !p->IsFull())
            return true;
    return false;
}

std::vector<PlacementPoint*> Line::GetFullsAfterThis(const PlacementPoint* point) const {
    std::vector<PlacementPoint*> run;
    const int start = PositionOf(point);
    if (start < 0) return run;
    for (std::size_t i = static_cast<std::size_t>(start); i < placementPoints.size(); ++i) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        if (!p->IsFull() || !p->CanTakeNumber()) break;
        run.push_back(p);
    }
    std::reverse(run.begin(), run.end());
    return run;
}

std::vector<PlacementPoint*> Line::GetFullsLeftOfThis(const PlacementPoint* point) const {
    std::vector<PlacementPoint*> run;
    const int start = PositionOf(point);
    if (start < 0) return run;
    for (int i = start; i >= 0; --i) {
        PlacementPoint* p = placementPoints[static_cast<std::size_t>(i)].Get();
        if (!p) continue;
        if (!p->IsFull() || !p->CanTakeNumber()) break;
        run.push_back(p);
    }
    std::reverse(run.begin(), run.end());
    return run;
}

int Line::GetConnectedCount() const {
    int count = 0;
    for (const auto& ref : placementPoints) {
        const PlacementPoint* p = ref.Get();
        if (!p || !p->IsFull()) break;
        ++count;
    }
    return count;
}

bool Line::IsAnyPlacementPointFull() const {
    for (const auto& ref : placementPoints)
        if (const PlacementPoint* p = ref.Get(); p && p->IsFull()) return true;
    return false;
}

PlacementPoint* Line::GetLastFullPlacementPoint() const {
    PlacementPoint* last = nullptr;
    for (const auto& ref : placementPoints)
        if (PlacementPoint* p = ref.Get(); p && p->IsFull() && p->haveConnection) last = p;
    return last;
}

int Line::GetMaxUnlockedColumn() const {
    int column = 0;
    for (std::size_t i = 0; i < placementPoints.size(); ++i)
        if (const PlacementPoint* p = placementPoints[i].Get(); p && p->CanTakeNumber())
            column = static_cast<int>(i);
    return column;
}

void Line::CheckConnectivityOfPlacementPoints() {
    bool open = true;
    int members = 0;
    int first = -1;
    int last = -1;
    const int n = static_cast<int>(placementPoints.size());
    for (int i = 0; i < n; ++i) {
        PlacementPoint* p = placementPoints[static_cast<std::size_t>(i)].Get();
        if (!p) continue;
        IndicatorChecker* caps = p->GetIndicatorChecker();
        const bool full = p->IsFull();
        if (full && open) {
            p->HideNotConnectedRoot();
            ++members;
            if (members > 1 && caps) caps->HideLeft();
            if (i > 0) {
                PlacementPoint* before = placementPoints[static_cast<std::size_t>(i - 1)].Get();
                if (before && before->IsFull() && before->GetIndicatorChecker())
                    before->GetIndicatorChecker()->HideRight();
            }
            if (first < 0) first = i;
            last = i;
        }
        // The first empty slot after the run closes it for good.
        if (members >= 1) open = open && full;
        if (!full || !open) {
            p->OpenNotConnectedRoot();
            if (caps) {
                caps->HideLeft();
                caps->HideRight();
            }
        }
    }
    if (first < 0) return;
    IndicatorChecker* firstCaps = placementPoints[static_cast<std::size_t>(first)]->GetIndicatorChecker();
    IndicatorChecker* lastCaps = placementPoints[static_cast<std::size_t>(last)]->GetIndicatorChecker();
    if (firstCaps) {
        firstCaps->RevealLeft();
        if (first != last) firstCaps->HideRight();
    }
    if (lastCaps) {
        lastCaps->RevealRight();
        if (first != last) lastCaps->HideLeft();
    }
}

void Line::UpdateConnections() {
    bool on = true;
    for (std::size_t i = 0; i < placementPoints.size(); ++i) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        if (!on || !p->IsFull()) {
            p->SetNotHaveConnection();
            on = false;
        } else if (i > 0 || p->GetLevel() != 0) {
            p->SetHaveConnection();
        } else {
            p->SetNotHaveConnection(); // a leading zero disconnects the whole line
            on = false;
        }
    }
}

void Line::CheckForColor() {
    const NumberColors* palette = Palette();
    if (!palette || palette->colors.empty()) return;
    const int k = GetConnectedCount();
    const std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(k - 1, 0)), palette->colors.size() - 1);
    const orbisk::Color run = palette->colors[index];
    bool on = true;
    for (std::size_t i = 0; i < placementPoints.size(); ++i) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        Number* piece = p->GetCurrentNumber();
        if (!on || !p->IsFull()) {
            on = false;
            if (piece) piece->ChangeNumberColor(palette->disabled);
        } else if (i > 0 || p->GetLevel() != 0) {
            if (piece) piece->ChangeNumberColor(run);
        } else {
            if (piece) piece->ChangeNumberColor(palette->disabled);
            on = false;
            if (orbisk::Transform* holder = p->GetNumberParent()) holder->SetLocalScale(Vec3::One());
        }
    }
}

void Line::UpdateDots() {
    int visited = 0;
    int dots = 0;
    for (std::size_t i = placementPoints.size(); i-- > 0;) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        Number* piece = p->GetCurrentNumber();
        if (p->haveConnection) {
            if (visited > 0 && visited % 3 == 0) {
                if (piece) piece->RevealDot();
                ++dots;
            } else if (piece) {
                piece->HideDot();
            }
            p->OffsetForDot(dots);
            ++visited;
        } else if (p->IsFull() && piece) {
            piece->HideDot();
        }
    }
    for (const auto& ref : placementPoints)
        if (PlacementPoint* p = ref.Get(); p && p->haveConnection) p->OffsetNumberParent0(dots);
    dotCount = dots;
}

void Line::CheckFirstPlacementPointForUnlock() {
    PlacementPoint* first = placementPoints.empty() ? nullptr : placementPoints[0].Get();
    UnlockSystem* lock = first ? first->GetUnlockSystem() : nullptr;
    if (lock && !lock->GetStartAsUnlock() && !lock->GetIsUnlocked()) lock->Reveal();
}

void Line::OffsetRoot(int dotcount) {
    if (root) root->SetLocalPosition({0.1f * static_cast<float>(dotcount), 0, 0});
}

bool Line::IsAnyPlacementPointFullAndConnected() {
    const NumberColors* palette = Palette();
    for (const auto& ref : placementPoints) {
        PlacementPoint* p = ref.Get();
        if (!p || !p->IsFull() || !p->haveConnection) continue;
        if (p->GetLevel() != 0) {
            if (palette) Paint(dollarMeshRenderer.Get(), palette->dollarDefault);
            return true;
        }
        break;
    }
    if (palette) Paint(dollarMeshRenderer.Get(), palette->disabled);
    return false;
}

void Line::UpdateMultiplierPointTransform() {
    for (std::size_t i = static_cast<std::size_t>(std::max(defaultPlacementPointCount, 0));
         i < placementPoints.size(); ++i) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        if (!p->CanTakeNumber())
            p->MoveForMultiplierPoint();
        else if (!p->IsFull())
            p->ResetToDefaultPos();
    }
    UpdateMultiplierPointPos();
}

void Line::UpdateMultiplierPointPos() {
    const Vec3 p = CalculateMultiplierPointPos();
    lastPosOfMultiplierRoot = p;
    if (multiplierPointRoot) multiplierPointRoot->SetPosition(p);
}

Vec3 Line::CalculateMultiplierPointPos() const {
    Vec3 pos;
    const int base = defaultPlacementPointCount - 1;
    if (base >= 0 && static_cast<std::size_t>(base) < placementPoints.size())
        if (const PlacementPoint* p = placementPoints[static_cast<std::size_t>(base)].Get())
            if (const orbisk::Transform* holder = p->GetNumberParent())
                pos = holder->Position() + Vec3{1.85f, 0, 0};
    for (std::size_t i = static_cast<std::size_t>(std::max(defaultPlacementPointCount, 0));
         i < placementPoints.size(); ++i)
        if (const PlacementPoint* p = placementPoints[i].Get(); p && p->CanTakeNumber())
            if (const orbisk::Transform* holder = p->GetNumberParent())
                pos = holder->Position() + Vec3{1.5f, 0, 0};
    return pos;
}

void Line::CheckMultiplierColor() {
    const NumberColors* palette = Palette();
    orbisk::MeshRenderer* renderer = multiplierMeshRenderer.Get();
    if (!renderer) return;
    if (IsAllUnlockedPointsFull()) {
        if (palette) Paint(renderer, palette->multiplierDefault);
        if (GetConnectedCount() >= defaultPlacementPointCount) MoveSnapMultiplierRoot();
        return;
    }
    if (palette) Paint(renderer, palette->disabled);
    moveSnapMultiplierCorRef.Stop();
    const Vec3 d = lastPosOfMultiplierRoot;
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f || !multiplierPointRoot) return;
    GetEngine().GetTweens().Move(*multiplierPointRoot.Object(), lastPosOfMultiplierRoot, 0.2f);
}

void Line::MoveSnapMultiplierRoot() {
    moveSnapMultiplierCorRef.Stop();
    if (isStart) moveSnapMultiplierCorRef = StartRoutine(SnapMultiplierRoot());
}

orbisk::Routine Line::SnapMultiplierRoot() {
    if (!multiplierPointRoot) co_return;
    const Vec3 start = multiplierPointRoot->Position();
    float elapsed = 0;
    const float duration = 0.4f;
    orbisk::Ref<PlacementPoint> target = GetLastFullPlacementPoint();
    for (;;) {
        if (elapsed >= duration || !target || !multiplierPointRoot) break;
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const Vec3 goal = target->GetTransform().Position() + Vec3{1.75f, 0, 0};
        multiplierPointRoot->SetPosition(start + (goal - start) * t);
        elapsed += GetEngine().GetClock().DeltaTime();
        co_await orbisk::EndOfFrame{};
    }
    moveSnapMultiplierCorRef = {};
}

void Line::UpdatePositionOfFloatingTextSpawn() {
    PlacementPoint* first = placementPoints.empty() ? nullptr : placementPoints[0].Get();
    if (!first || !floatingTextSpawnPoint) return;
    const Vec3 origin = first->GetTransform().Position();
    Vec3 p = origin;
    if (IsAnyPlacementPointFull())
        for (std::size_t k = 1; k < placementPoints.size(); ++k) {
            PlacementPoint* s = placementPoints[k].Get();
            if (!s || !s->IsFull()) break;
            p = origin + (s->GetTransform().Position() - origin) * 0.5f;
        }
    const Vec3 current = floatingTextSpawnPoint->Position();
    floatingTextSpawnPoint->SetPosition({p.x, current.y, p.z});
}

int Line::OutlinedCount() const {
    int count = 0;
    for (const auto& ref : placementPoints) {
        const PlacementPoint* p = ref.Get();
        const bool full = p && p->IsFull();
        if (full)
            ++count;
        else if (count > 0)
            break;
    }
    return count;
}

std::string Line::RunDigits() const {
    std::string digits;
    for (const auto& ref : placementPoints) {
        const PlacementPoint* p = ref.Get();
        if (!p || !p->IsFull() || !p->haveConnection) break;
        digits += std::to_string(p->GetLevel());
    }
    return digits;
}

std::optional<int> Line::RunColourIndex() const {
    const int k = GetConnectedCount();
    if (k == 0 || LeadsWithZero()) return std::nullopt;
    int index = k - 1;
    if (const NumberColors* palette = Palette(); palette && !palette->colors.empty())
        index = std::min(index, static_cast<int>(palette->colors.size()) - 1);
    return index;
}

void Line::OnCreate() {
    for (const auto& ref : placementPoints)
        if (PlacementPoint* p = ref.Get()) {
            p->OnEmpty.Add(orbisk::Callback::Of<&Line::CheckConnectivityOfPlacementPoints>(*this));
            p->OnOccupy.Add(orbisk::Callback::Of<&Line::CheckConnectivityOfPlacementPoints>(*this));
        }
    multiplierLabel = "X" + orbisk::FormatGeneral(multiplier);
    if (orbisk::TextLabel* label = text.Get()) label->SetText(multiplierLabel);
    if (canvas) defaultCanvasPos = canvas->LocalPosition();
}

void Line::OnStart() {
    CheckConnectivityOfPlacementPoints();
    isStart = true;
    Invoke<&Line::CheckFirstPlacementPointForUnlock>(0.1f);
}

void Line::UpdateMoneyGain(float amount) {
    const float ratio = amount / 5.0f;
    const float threshold = ratio >= 0 ? 0.1f + 0.3f * std::min(ratio, 1.0f) : 0.1f;
    if (amount < threshold && !isAlreadyGainedMoney) {
        if (IsAnyPlacementPointFull()) {
            isAlreadyGainedMoney = true;
            TryGainMoney();
        }
    } else if (amount > 0.5f && isAlreadyGainedMoney) {
        isAlreadyGainedMoney = false;
    }
}

void Line::TryGainMoney() {
    ++currentRoundToEarnMoney;
    const int rounds = roundsToEarnMoney ? roundsToEarnMoney->Value() : 1;
    if (currentRoundToEarnMoney < rounds) return;
    currentRoundToEarnMoney = 0;
    if (MoneyGainer* gainer = moneyGainer.Get()) gainer->GainMoney(CalculateMoneyGain());
}

std::uint64_t Line::GetHowManyIsFullAfterThis(int index) const {
    std::uint64_t power = 1;
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < placementPoints.size(); ++i) {
        const PlacementPoint* p = placementPoints[i].Get();
        if (!p || !p->IsFull()) break;
        power *= 10;
    }
    return power;
}

double Line::CalculateMoneyGain() const {
    double sum = 0;
    for (std::size_t i = 0; i < placementPoints.size(); ++i) {
        const PlacementPoint* p = placementPoints[i].Get();
        if (p && p->IsFull() && p->haveConnection) {
            sum += static_cast<double>(p->GetLevel()) *
                   static_cast<double>(GetHowManyIsFullAfterThis(static_cast<int>(i)));
        } else if (sum >= 1) {
            break;
        }
    }
    if (IsAllUnlockedPointsFull()) sum *= static_cast<double>(multiplier);
    return orbisk::RoundHalfEven(sum, 2);
}

void Line::LerpSize(float alpha) {
    if (isClicking) return;
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (dollarRoot) dollarRoot->SetLocalScale(orbisk::Lerp(Vec3::One(), scaleMax, a));
    if (IsAllUnlockedPointsFull()) {
        if (canvas)
            canvas->SetLocalPosition(orbisk::Lerp(defaultCanvasPos, defaultCanvasPos + Vec3{0, 1, 0}, a));
        if (multiplierMeshRoot) multiplierMeshRoot->SetLocalScale(orbisk::Lerp(Vec3::One(), scaleMax, a));
    }
}

void Line::ClickMovement() {
    if (!IsAnyPlacementPointFullAndConnected()) return;
    for (const auto& ref : placementPoints)
        if (PlacementPoint* p = ref.Get(); p && p->IsFull() && p->haveConnection) p->ClickMovement();
    if (isClicking) return;
    isClicking = true;
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    if (dollarRoot)
        tweens.Scale(*dollarRoot.Object(), scaleMax, ClickSpeedHandler::CurrentTapDuration() / 3.0f)
            .OnComplete(orbisk::Callback::Of<&Line::DollarGrown>(*this));
    else
        DollarEnded();
    if (IsAllUnlockedPointsFull()) {
        if (multiplierMeshRoot)
            tweens
                .Scale(*multiplierMeshRoot.Object(), scaleMax, ClickSpeedHandler::CurrentTapDuration() / 3.0f)
                .OnComplete(orbisk::Callback::Of<&Line::MultiplierGrown>(*this));
        if (canvas)
            tweens
                .LocalMove(*canvas.Object(), defaultCanvasPos + Vec3{0, 1, 0},
                           ClickSpeedHandler::CurrentTapDuration() / 3.0f)
                .OnComplete(orbisk::Callback::Of<&Line::CanvasGrown>(*this));
    }
}

void Line::DollarGrown() {
    if (!dollarRoot) return DollarEnded();
    GetEngine()
        .GetTweens()
        .Scale(*dollarRoot.Object(), Vec3::One(), ClickSpeedHandler::CurrentTapDuration())
        .OnComplete(orbisk::Callback::Of<&Line::DollarEnded>(*this));
}

void Line::DollarEnded() {
    TryGainMoney();
    isClicking = false;
}

void Line::MultiplierGrown() {
    if (multiplierMeshRoot)
        GetEngine().GetTweens().Scale(*multiplierMeshRoot.Object(), Vec3::One(),
                                      ClickSpeedHandler::CurrentTapDuration());
}

void Line::CanvasGrown() {
    if (canvas)
        GetEngine().GetTweens().LocalMove(*canvas.Object(), defaultCanvasPos,
                                          ClickSpeedHandler::CurrentTapDuration());
}
