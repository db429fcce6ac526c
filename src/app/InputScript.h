#pragma once
// Scripted input for headless runs: a JSON list of timed events that go
// through the same input path as a real finger.
//
//   [{"t": 1.5, "down": {"slot": 25}},        press at a slot (its screen point through the real camera)
//    {"t": 1.6, "move": {"x": 270, "y": 600}}, move to screen pixels
//    {"t": 2.0, "up":   {"slot": 0}},          release
//    {"t": 2.5, "tap":  {"slot": 3}},          press and release in one frame ({} : empty board space)
//    {"t": 3.0, "call": {"object": "NumberTable", "op": "SpawnNewNumber"}},
//    {"t": 4.0, "buy":  {"slot": 7}},          tap the buy button of a slot's lock
//    {"t": 4.5, "card": {"name": "speed"}},    tap an upgrade card ("speed" or "add")
//    {"t": 5.0, "key": "r"},                   press and release a key in one frame
//    {"t": 5.5, "keyDown": "leftshift"},       hold a key down ... and let it go
//    {"t": 6.0, "keyUp": "leftshift"}]
//
// An event runs at the start of the first frame whose time has reached `t`
// (the level appears after the 3 s logo, so board events start after that).
// While a piece is carried, `move` and `up` at a slot aim so that the carried
// piece is over that slot: the piece floats a little up-screen of the finger,
// so that the finger does not hide it, and the player drops what they see.

#include "app/CommandLine.h"
#include "platform/data/JsonField.h"
#include "platform/input/Key.h"
#include "platform/math/Vec2.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbisk {

class Engine;

/// Where a scripted pointer event lands.
struct ScriptTarget {
    enum class Kind { EmptySpace, Pixel, Slot, LockOfSlot, Card } kind = Kind::EmptySpace;
    Vec2 pixel;
    int slot = 0;
    std::string card; // "speed" or "add"
};

/// One scripted event.
struct ScriptEvent {
    enum class Type { Down, Move, Up, Tap, Call, Key, KeyDown, KeyUp } type = Type::Tap;
    double t = 0;
    ScriptTarget target;
    std::string object;                   // Call
    std::string op;                       // Call
    orbisk::Key key = orbisk::Key::Space; // Key, KeyDown, KeyUp
    std::string field;                    // where it came from, for messages
};

/// Reads and checks a script file.
LoadResult<std::vector<ScriptEvent>> LoadInputScript(const std::filesystem::path& file);
/// Checks a script already parsed (LoadInputScript without the file).
LoadResult<std::vector<ScriptEvent>> ReadInputScript(const JsonDocument& doc);

/// Feeds a script to the engine's input as game time passes.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events);
    /// Applies the events due by `frameTime` (the time the coming frame will have);
    /// returns an error for an event that cannot be carried out (a slot or operation that does not exist).
    tl::expected<void, std::string> BeforeFrame(Engine& engine, double frameTime);
    bool Done() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

/// The player of the script file a command line names; none without one. The error is a one-line message.
/// The whole script is checked before it is returned: its keys when it is read, and what it names
/// (slots, locks, cards, objects and operations) against a rehearsal of the same level, so a run
/// with a wrong script stops before it has saved anything.
tl::expected<std::optional<ScriptPlayer>, std::string> LoadScriptPlayer(const CommandLine& cl);

/// Screen point of a target in the running game, or an error when it names nothing.
/// With `carrying`, a slot target gives the finger point that puts the carried piece over the slot.
tl::expected<Vec2, std::string> ScreenPointOf(Engine& engine, const ScriptTarget& target,
                                              bool carrying = false);

} // namespace orbisk
