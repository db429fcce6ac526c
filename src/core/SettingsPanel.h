#pragma once
// The settings: a gear button in the lower corner opens a sheet from the
// bottom of the screen (where a thumb reaches) with the sound and vibration
// switches, a button that shows how to play, and one that closes it. A dim
// backdrop behind the sheet closes it too and keeps presses off the board
// while it is open. The help card takes the sheet's place until it is
// closed again.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

namespace orbisk {
class UiCanvas;
}

/// Opens and closes the settings sheet and its help card.
class SettingsPanel : public orbisk::Component {
public:
    /// The gear that opens the sheet, hidden while it is open.
    orbisk::TransformRef gear;
    /// The backdrop and sheet, shown while the settings are open.
    orbisk::TransformRef sheet;
    /// The help card, shown instead of the sheet's own content.
    orbisk::TransformRef help;
    /// The sheet's own content (switches and buttons), hidden while the help shows.
    orbisk::TransformRef content;
    /// The card the sheet's content sits on, and the canvas it is drawn on: a press on the card
    /// is not a press on the backdrop around it.
    orbisk::TransformRef card;
    orbisk::Ref<orbisk::UiCanvas> canvas;

    bool IsOpen() const { return sheet.Object() && sheet.Object()->ActiveSelf(); }
    bool IsHelpOpen() const { return IsOpen() && help.Object() && help.Object()->ActiveSelf(); }

    /// Opens the sheet (the gear).
    void Open();
    /// Closes the sheet and its help (the close button).
    void Close();
    /// Closes the sheet when the press is beside its card (the backdrop).
    void CloseFromBackdrop();
    /// Shows how to play (the help button).
    void ShowHelp();
    /// Back from the help to the switches (the help card's button).
    void CloseHelp();

    void OnStart() override { Close(); }
};
