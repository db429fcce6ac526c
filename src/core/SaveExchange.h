#pragma once
// The settings' "Export save" and "Import save" buttons need the running
// game and its platform: the save code is made from the data folder and
// handed over as a file, a download or the clipboard, and a code to import
// comes from a file or from the player's paste. The settings reach all of it
// through this face; the app implements it for the desktop and for the page
// (app/SaveTransfer).

#include <string>

/// The running game's side of moving a save between devices.
class SaveExchange {
public:
    virtual ~SaveExchange() = default;
    /// Hands the player the save code of the game as it is now; answers what to tell them.
    virtual std::string Export() = 0;
    /// Asks for a save code to import. The answer comes later, through the settings panel's
    /// OfferImport (a code that can replace the game) or Tell (why it cannot); on the desktop at once,
    /// on the page once the player pasted or picked a file.
    virtual void AskForImport() = 0;
    /// Replaces the game with the code offered last: the player said yes.
    virtual void ConfirmImport() = 0;
    /// Forgets the code offered last: the player kept their game.
    virtual void CancelImport() = 0;
};
