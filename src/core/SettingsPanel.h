#pragma once
// The settings: a gear button in the top bar opens a sheet from the
// bottom of the screen (where a thumb reaches) with the sound and vibration
// switches, the player's statistics, the buttons that export and import the
// save, a button that shows how to play, and one that closes it. A dim
// backdrop behind the sheet closes it too and keeps presses off the board
// while it is open. The help card takes the sheet's place until it is
// closed again, and so does the question an import asks before it replaces
// the game ("Replace this game?").
//
// The sheet is made from its template when it opens and goes when it
// closes: closed, the settings cost the frame nothing but the gear.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransformRef.h"

#include <span>
#include <string>

namespace orbisk {
class TextLabel;
class UiCanvas;
} // namespace orbisk

class SaveExchange;

/// Opens and closes the settings sheet and its help card.
class SettingsPanel : public orbisk::Component {
public:
    /// The gear that opens the sheet, hidden while it is open.
    orbisk::TransformRef gear;
    /// Makes the backdrop and the sheet under the panel's object; it fills in the four parts below.
    orbisk::Template sheetTemplate;
    /// The canvas the sheet is drawn on.
    orbisk::Ref<orbisk::UiCanvas> canvas;
    /// Where the save buttons' work is done (none: they only say so).
    SaveExchange* saves = nullptr;

    // The open sheet's parts (empty while it is closed).
    /// The backdrop and sheet.
    orbisk::TransformRef sheet;
    /// The help card, shown instead of the sheet's own content.
    orbisk::TransformRef help;
    /// The sheet's own content (switches and buttons), hidden while the help shows.
    orbisk::TransformRef content;
    /// The card the sheet's content sits on: a press on the card is not a press on the backdrop.
    orbisk::TransformRef card;
    /// The question before an import replaces the game, shown instead of the content, and its text.
    orbisk::TransformRef confirm;
    orbisk::Ref<orbisk::TextLabel> question;
    /// The line under the save buttons that says how an export or an import went.
    orbisk::Ref<orbisk::TextLabel> message;

    bool IsOpen() const { return sheet.Object() != nullptr; }
    bool IsHelpOpen() const { return IsOpen() && help.Object() && help.Object()->ActiveSelf(); }
    bool IsConfirmOpen() const { return IsOpen() && confirm.Object() && confirm.Object()->ActiveSelf(); }
    /// The line the sheet shows about the last export or import (empty for none).
    const std::string& Message() const { return message_; }

    /// Makes and opens the sheet (the gear).
    void Open();
    /// Closes the sheet and its help, and lets them go (the close button).
    void Close();
    /// Closes the sheet when the press is beside its card (the backdrop).
    void CloseFromBackdrop();
    /// Shows how to play (the help button).
    void ShowHelp();
    /// Back from the help to the switches (the help card's button).
    void CloseHelp();

    /// Hands the player the save code (the export button).
    void ExportSave();
    /// Asks for a save code to import (the import button).
    void ImportSave();
    /// Asks the player whether `summary`'s game may replace theirs (an import that passed its checks).
    void OfferImport(const std::string& summary);
    /// Shows `line` under the save buttons, opening the sheet if it is closed.
    void Tell(const std::string& line);
    /// The player agreed: the game is replaced (the question's "Replace" button).
    void ReplaceGame();
    /// The player keeps their game (the question's other button).
    void KeepGame();

    std::span<const orbisk::Operation> Operations() const override;

private:
    void ShowMessage();

    std::string message_;
};
