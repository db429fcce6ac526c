#include "core/SettingsPanel.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiCanvas.h"

void SettingsPanel::Open() {
    if (IsOpen() || !sheetTemplate) return;
    gear.SetActive(false);
    sheet = &GetScene().Instantiate(sheetTemplate, &Owner());
    CloseHelp();
}

void SettingsPanel::Close() {
    // The press that closes it comes from a button on the sheet, which may go from inside its own hook.
    if (orbisk::SceneObject* open = sheet.Object()) GetScene().Destroy(*open);
    sheet = help = content = card = nullptr;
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
