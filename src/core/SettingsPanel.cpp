/*
 * Switches the sheet between its content, the help and the import question by activating one and
 * hiding the others. Open makes the sheet from the template; Close destroys it and empties the
 * references, and IsOpen reads one of them. An import runs from ImportSave through OfferImport to
 * ReplaceGame or KeepGame, with the work itself left to `saves`.
 */
#include "core/SettingsPanel.h"

#include "core/SaveExchange.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"

namespace {
constexpr const char* kNoExchange = "Saves cannot be moved in this run";
} // namespace

void SettingsPanel::Open() {
    // A second sheet would overwrite the reference to the first, and Close could then no longer
    // reach it.
    if (IsOpen() || !sheetTemplate) return;
    gear.SetActive(false);
    sheet = &GetScene().Instantiate(sheetTemplate, &Owner());
    CloseHelp();
    ShowMessage();
}

void SettingsPanel::Close() {
    // The press that closes it comes from a button on the sheet, which may go from inside its own hook.
    if (orbisk::SceneObject* open = sheet.Object()) GetScene().Destroy(*open);
    // Emptied at once, so IsOpen is false from here on, whenever the destroyed object really goes.
    sheet = help = content = card = confirm = nullptr;
    question = message = nullptr;
    message_.clear();
    gear.SetActive(true);
}

void SettingsPanel::CloseFromBackdrop() {
    // Without a canvas or a card there is nothing to test the press against, and the sheet closes.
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
    confirm.SetActive(false);
    content.SetActive(true);
}

void SettingsPanel::ExportSave() { Tell(saves ? saves->Export() : kNoExchange); }

void SettingsPanel::ImportSave() {
    if (!saves) return Tell(kNoExchange);
    saves->AskForImport();
}

void SettingsPanel::OfferImport(const std::string& summary) {
    // Opening comes first: the label exists only with the sheet, and Open ends by hiding the
    // question.
    if (!IsOpen()) Open();
    if (orbisk::TextLabel* q = question.Get()) q->SetText(summary);
    content.SetActive(false);
    help.SetActive(false);
    confirm.SetActive(true);
}

void SettingsPanel::Tell(const std::string& line) {
    if (!IsOpen()) Open();
    message_ = line;
    ShowMessage();
}

void SettingsPanel::ReplaceGame() {
    if (!IsConfirmOpen()) return;
    // Hidden before the import starts, so a second press stops at the IsConfirmOpen test.
    CloseHelp();
    if (saves) saves->ConfirmImport();
}

void SettingsPanel::KeepGame() {
    if (!IsConfirmOpen()) return;
    if (saves) saves->CancelImport();
    CloseHelp();
    Tell("Kept this game");
}

void SettingsPanel::ShowMessage() {
    if (orbisk::TextLabel* m = message.Get()) m->SetText(message_);
}

std::span<const orbisk::Operation> SettingsPanel::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&SettingsPanel::Open>("Open"),
        orbisk::Op<&SettingsPanel::ExportSave>("ExportSave"),
        orbisk::Op<&SettingsPanel::ImportSave>("ImportSave"),
        orbisk::Op<&SettingsPanel::ReplaceGame>("ReplaceGame"),
    };
    return ops;
}
