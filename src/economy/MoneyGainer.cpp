#include "economy/MoneyGainer.h"

#include "platform/format/MoneyText.h"
#include "economy/MoneyComponent.h"
#include "economy/UI_FloatingText.h"
#include "input/PlayerController.h"
#include "platform/format/NumberFormat.h"

std::string MoneyGainer::ToMoneyString2(double val) {
    double divisor = 1;
    const char* suffix = orbisk::MoneySuffix(val, divisor);
    if (divisor == 1) return orbisk::FormatGeneral(val);
    return orbisk::FormatFixed(val / divisor, 1, 1) + " " + suffix;
}

void MoneyGainer::GainMoney(double amount) {
    if (floatingText) {
        orbisk::SceneObject& copy = GetScene().Instantiate(floatingText);
        if (orbisk::Transform* at = spawnPos.Get()) copy.GetTransform().SetPosition(at->Position());
        if (auto* text = copy.GetComponent<UI_FloatingText>()) text->BuilThis("+" + ToMoneyString2(amount), 5, 1, 0.5f, 1);
    }
    if (PlayerController* player = PlayerController::instance.Get())
        if (MoneyComponent* wallet = player->GetMoneyComp()) wallet->GainMoney(amount);
}
