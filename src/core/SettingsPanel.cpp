#include "core/SettingsPanel.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiCanvas.h"

void SettingsPanel::Open() {
    gear.SetActive(false);
    sheet.SetActive(true);
    CloseHelp();
}

void SettingsPanel::Close() {
    help.SetActive(false);
    content.SetActive(true);
    sheet.SetActive(false);
    gear.SetActive(true);
}

void SettingsPanel::CloseFromBackdrop() {
    orbisk::UiCanvas* on = canvas.Get();
    const orbisk::SceneObject* onto = card.Object();
    if (on && onto) {
        const orbisk::Vec2 at = on->ScreenToCanvas(GetEngine().GetInput().PointerPosition());
        if (on->RectOf(*onto).Contains(at)) return;
    }
    Close();
}

void SettingsPanel::ShowHelp() {
    content.SetActive(false);
    help.SetActive(true);
}

void SettingsPanel::CloseHelp() {
    help.SetActive(false);
    content.SetActive(true);
}
