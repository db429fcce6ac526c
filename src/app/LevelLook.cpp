/*
 * Fills a LevelLook that starts with its defaults, overwriting just the values the JSON names. One
 * reader wraps the look object, and nested readers for its sections all write to the same error
 * slot, so the first failure anywhere stops the reads that follow. Each section must be closed
 * after its last read, since closing compares the object's members with the keys asked for so far.
 * A look with any error is dropped whole, and the caller gets the error instead.
 */
#include "app/LevelLook.h"

#include "numbers/NumberColors.h"

#include <optional>
#include <string_view>
#include <vector>

namespace orbisk {

namespace {

constexpr const char* kSizeExpected = "a size above 0";
constexpr const char* kVec3Expected = "three sizes above 0: [x, y, z]";

// Reads one object of the look member by member, each into the place that
// already holds its default, and keeps the first error it meets (later
// reads then do nothing). Close() refuses the members nobody asked for.
class LookReader {
public:
    // An absent object is accepted, so a section left out keeps its defaults; only a member that
    // is present with another type is refused.
    LookReader(JsonField field, std::optional<LoadError>& error) : field_(std::move(field)), error_(error) {
        if (!error_ && field_.Present() && !field_.IsObject()) error_ = field_.Error("an object");
    }

    /// True when the object has a member `key`.
    bool Has(std::string_view key) const { return field_[key].Present(); }

    /// The object at `key`, read with the same error.
    LookReader Object(std::string_view key) {
        // Marked as known even when the file lacks it, so that this reader's Close() accepts the
        // section. What is inside the section is checked by the returned reader's own Close().
        asked_.push_back(key);
        return LookReader(field_[key], error_);
    }

    void Read(std::string_view key, Color& value) {
        const JsonField field = Ask(key);
        if (error_ || !field.Present()) return;
        if (auto read = ReadColor(field))
            value = *read;
        else
            error_ = read.error();
    }

    void Read(std::string_view key, float& value) {
        const JsonField field = Ask(key);
        if (!error_ && field.Present()) ReadSize(field, value);
    }

    void Read(std::string_view key, Vec3& value) {
        const JsonField field = Ask(key);
        if (error_ || !field.Present()) return;
        auto count = field.ArraySize();
        // Counted before any element is read, so a value that is not an array, or has two or four
        // entries, gets the message about the whole triple.
        if (!count || *count != 3) {
            error_ = field.Error(kVec3Expected);
            return;
        }
        // Goes through a temporary so a bad component can't leave `value` half changed: with [1,
        // 0, 2] the y fails, z is skipped and the old size stays.
        Vec3 read;
        ReadSize(field[std::size_t{0}], read.x);
        ReadSize(field[std::size_t{1}], read.y);
        ReadSize(field[std::size_t{2}], read.z);
        if (!error_) value = read;
    }

    void Read(std::string_view key, std::string& value) {
        const JsonField field = Ask(key);
        if (error_ || !field.Present()) return;
        if (auto read = field.NonEmptyString())
            value = *read;
        else
            error_ = read.error();
    }

    /// Refuses the first member that no read asked for.
    void Close() {
        // An error met earlier is kept, so a wrong value in an object is reported ahead of an
        // unknown key in it.
        if (error_) return;
        if (auto known = field_.OnlyKeys(asked_); !known) error_ = known.error();
    }

private:
    // The member `key`, remembered as known.
    JsonField Ask(std::string_view key) {
        asked_.push_back(key);
        return field_[key];
    }

    void ReadSize(const JsonField& field, float& value) {
        if (error_) return;
        auto read = field.Float();
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // numbers.
        if (!read || !(*read > 0)) {
            error_ = field.Error(kSizeExpected);
            return;
        }
        value = *read;
    }

    JsonField field_;
    // Refers to the caller's variable, which must outlive the reader and those made from it.
    std::optional<LoadError>& error_;
    // Holds views, not copies: keys must outlive the reader, as the string literals passed here
    // do.
    std::vector<std::string_view> asked_;
};

// A new colour needs its own Read before Close(), otherwise files that set it are refused.
void ReadColors(LookReader look, LevelColors& c) {
    look.Read("slotPad", c.slotPad);
    look.Read("hover", c.hover);
    look.Read("notConnected", c.notConnected);
    look.Read("cap", c.cap);
    look.Read("lock", c.lock);
    look.Read("socket", c.socket);
    look.Read("lockRing", c.lockRing);
    look.Read("price", c.price);
    look.Read("coin", c.coin);
    look.Read("lineText", c.lineText);
    look.Read("piece", c.piece);
    look.Read("digit", c.digit);
    look.Read("dot", c.dot);
    look.Read("light", c.light);
    look.Read("floatingText", c.floatingText);
    look.Read("background", c.background);
    look.Read("priceRise", c.priceRise);
    look.Close();
}

void ReadColliders(LookReader look, LevelColliders& c) {
    look.Read("slot", c.slot);
    look.Read("lock", c.lock);
    look.Read("piece", c.piece);
    look.Close();
}

void ReadTile(LookReader look, TileShape& tile) {
    look.Read("size", tile.size);
    look.Read("cornerRadius", tile.cornerRadius);
    look.Close();
}

void ReadCylinder(LookReader look, CylinderShape& cylinder) {
    look.Read("radius", cylinder.radius);
    look.Read("height", cylinder.height);
    look.Close();
}

// A lock's badge or ring. Files written when locks were round give a cylinder
// ("radius", "height"): that is read as a badge as wide and as high, its depth
// and corners in the proportions of the default badge.
void ReadLockShape(LookReader look, TileShape& tile, const TileShape& proportions) {
    // Either key selects the round form. "size" and "cornerRadius" are then never asked for, so a
    // file mixing both forms is refused by Close().
    if (!look.Has("radius") && !look.Has("height")) return ReadTile(std::move(look), tile);
    // Starts from the tile's own width and height, so giving just one of the two keys keeps the
    // other's default.
    CylinderShape round{tile.size.x * 0.5f, tile.size.y};
    look.Read("radius", round.radius);
    look.Read("height", round.height);
    look.Close();
    const float width = 2 * round.radius;
    // With the default lock button (1.0 wide, 0.62 deep, corners 0.28), a radius of 0.8 gives a
    // width of 1.6, a depth of 0.992 and corners of 0.448.
    tile = {{width, round.height, width * proportions.size.z / proportions.size.x},
            width * proportions.cornerRadius / proportions.size.x};
}

void ReadShapes(LookReader look, LevelShapes& s) {
    ReadTile(look.Object("piece"), s.piece);
    ReadTile(look.Object("slotPad"), s.slotPad);
    ReadTile(look.Object("marker"), s.marker);
    LookReader cap = look.Object("cap");
    cap.Read("size", s.cap);
    cap.Close();
    LookReader dot = look.Object("dot");
    dot.Read("radius", s.dotRadius);
    dot.Close();
    ReadCylinder(look.Object("coin"), s.coin);
    const LevelShapes defaults;
    ReadLockShape(look.Object("lockButton"), s.lockButton, defaults.lockButton);
    ReadLockShape(look.Object("lockRing"), s.lockRing, defaults.lockRing);
    look.Close();
}

void ReadTextSizes(LookReader look, LevelTextSizes& t) {
    look.Read("digit", t.digit);
    look.Read("price", t.price);
    look.Read("multiplier", t.multiplier);
    look.Read("rising", t.rising);
    look.Close();
}

void ReadCard(LookReader look, CardLook& card) {
    look.Read("name", card.name);
    look.Read("color", card.color);
    look.Close();
}

void ReadUi(LookReader look, LevelUiLook& ui) {
    ReadCard(look.Object("speedCard"), ui.speedCard);
    ReadCard(look.Object("addCard"), ui.addCard);
    look.Read("cardGrey", ui.cardGrey);
    look.Read("cardOutline", ui.cardOutline);
    look.Read("cardText", ui.cardText);
    look.Read("cardRankText", ui.cardRankText);
    look.Read("incomeIcon", ui.incomeIcon);
    look.Read("incomeText", ui.incomeText);
    look.Close();
}

} // namespace

LoadResult<LevelLook> ReadLevelLook(const JsonField& field) {
    LevelLook look;
    std::optional<LoadError> error;
    LookReader reader(field, error);
    ReadColors(reader.Object("colors"), look.colors);
    ReadColliders(reader.Object("colliders"), look.colliders);
    ReadShapes(reader.Object("shapes"), look.shapes);
    ReadTextSizes(reader.Object("texts"), look.texts);
    ReadUi(reader.Object("ui"), look.ui);
    // Comes last, once all five sections have been asked for; earlier it would refuse the ones
    // still to come.
    reader.Close();
    if (error) return tl::unexpected(std::move(*error));
    return look;
}

} // namespace orbisk
