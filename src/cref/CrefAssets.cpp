/*
 * Builds shared variables from a JSON list in two phases. Each entry has its Id checked, is turned
 * into the matching kind with its default, and waits in a local list with its name and save folder
 * set. Only when the loop has finished without an error are the variables moved into the store,
 * which owns them, while the brain keeps plain pointers in file order.
 */
#include "cref/CrefAssets.h"

#include "cref/Crefs.h"

#include <memory>

namespace Tavel::Cref {

using orbisk::JsonField;
using orbisk::LoadResult;

bool IsSafeCrefId(std::string_view id) {
    // Two dots are refused anywhere, not just as a whole path part, so "a..b" fails while "a.b"
    // passes.
    if (id.empty() || id == "." || id.find("..") != std::string_view::npos) return false;
    for (char ch : id) {
        // Where char is signed, bytes above 0x7F would be negative and fail the control character
        // test; the cast lets UTF-8 Ids such as "é" through.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

namespace {

// Creates one variable of the given kind and applies its default through the reader passed in. A
// missing default is allowed and leaves the kind's own initial value; a default of the wrong type
// returns the reader's error, and the half-built variable is freed.
template<class Kind, class Read>
LoadResult<std::unique_ptr<CrefBase>> MakeValued(const JsonField& def, Read read) {
    auto cref = std::make_unique<Kind>();
    if (def.Present()) {
        auto value = read(def);
        if (!value) return tl::unexpected(value.error());
        cref->SetDefaultValue(*value);
    }
    return std::unique_ptr<CrefBase>(std::move(cref));
}

LoadResult<std::unique_ptr<CrefBase>> MakeCref(const JsonField& entry) {
    ORBISK_TRY(kind, entry["kind"].NonEmptyString());
    const JsonField def = entry["default"];
    if (kind == "BOOL") return MakeValued<CrefBOOL>(def, [](const JsonField& f) { return f.Bool(); });
    if (kind == "DOUBLE") return MakeValued<CrefDOUBLE>(def, [](const JsonField& f) { return f.Double(); });
    if (kind == "FLOAT") return MakeValued<CrefFLOAT>(def, [](const JsonField& f) { return f.Float(); });
    if (kind == "INT") return MakeValued<CrefINT>(def, [](const JsonField& f) { return f.Int(); });
    if (kind == "LONG") return MakeValued<CrefLONG>(def, [](const JsonField& f) { return f.Int64(); });
    if (kind == "ULONG") return MakeValued<CrefULONG>(def, [](const JsonField& f) { return f.UInt64(); });
    if (kind == "STRING") return MakeValued<CrefSTRING>(def, [](const JsonField& f) { return f.String(); });
    if (kind == "TRANSFORM" || kind == "EVENT") {
        // An authored default is refused instead of ignored, so a mistake in the data shows up at
        // load.
        if (def.Present()) return def.Fail("no default (a " + kind + " has no authored value)");
        if (kind == "EVENT") return std::unique_ptr<CrefBase>(std::make_unique<CrefEvent>());
        return std::unique_ptr<CrefBase>(std::make_unique<CrefTransform>());
    }
    return entry["kind"].Fail("one of BOOL, DOUBLE, FLOAT, INT, LONG, ULONG, STRING, TRANSFORM, EVENT");
}

} // namespace

LoadResult<void> LoadCrefAssets(const orbisk::JsonDocument& doc, orbisk::AssetStore& store, CrefBrain& brain,
                                orbisk::DataFolder* folder) {
    const JsonField list = JsonField::Root(doc)["crefs"];
    ORBISK_TRY(count, list.ArraySize());
    std::vector<std::unique_ptr<CrefBase>> made;
    for (std::size_t i = 0; i < count; ++i) {
        const JsonField entry = list[i];
        ORBISK_TRY(id, entry["Id"].String());
        if (!IsSafeCrefId(id))
            return entry["Id"].Fail("an Id usable as a save file name (not empty, no '/', '\\', '..' or "
                                    "control characters), got \"" +
                                    id + "\"");
        // Variables from this file are not in the brain yet, so duplicates need two searches: this
        // one within the file, and Find below for those registered earlier.
        for (const auto& other : made)
            if (other->Id == id)
                return entry["Id"].Fail("an Id not used by another variable (\"" + id + "\" is)");
        if (brain.Find(id)) return entry["Id"].Fail("an Id not used by another variable (\"" + id + "\" is)");
        ORBISK_TRY(cref, MakeCref(entry));
        cref->Id = id;
        cref->SetName(id);
        cref->SetSaveFolder(folder);
        made.push_back(std::move(cref));
    }
    // Register only once the whole file is good, so a refused file leaves nothing half-loaded.
    for (auto& cref : made) brain.allCrefs.push_back(&store.Add(std::move(cref)));
    return {};
}

} // namespace Tavel::Cref
