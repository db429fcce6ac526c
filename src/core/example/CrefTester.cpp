/*
 * Exposes four named operations that act on one shared integer and one label. Each does nothing
 * while the variable is unset, and the label changes only when UpdateText runs, so a load or a new
 * random value needs that call to become visible.
 */
#include "core/example/CrefTester.h"

#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"

namespace Tavel::Example {

void CrefTester::SaveValue() {
    if (rndVal) rndVal->SaveValue();
}

void CrefTester::LoadValue() {
    if (rndVal) rndVal->LoadValue();
}

void CrefTester::SetRandomValue() {
    if (rndVal) rndVal->SetValue(GetEngine().GetRandom().Range(0, kRandomLimit));
}

void CrefTester::UpdateText() {
    if (orbisk::TextLabel* label = text.Get(); label && rndVal) label->SetText(rndVal->ToString());
}

std::span<const orbisk::Operation> CrefTester::Operations() const {
    // Static storage keeps the array alive after the return, which the returned span relies on.
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&CrefTester::SaveValue>("SaveValue"),
        orbisk::Op<&CrefTester::LoadValue>("LoadValue"),
        orbisk::Op<&CrefTester::SetRandomValue>("SetRandomValue"),
        orbisk::Op<&CrefTester::UpdateText>("UpdateText"),
    };
    return ops;
}

} // namespace Tavel::Example
