/*
 * Turns a level's optional "conveyors" object into a checked ConveyorDescription.
 * ReadConveyorDescription walks the fields in a fixed order and hands places, sizes, kinds, belts
 * and the depot to small readers, each giving back a checked value or an error that names the
 * field. The first error ends the read and the partly filled description is dropped with it. The
 * spawn list is different: it goes into the caller's AssetStore as soon as it is read, so it stays
 * there even if a later field fails.
 */
#include "app/ConveyorDescription.h"

#include "conveyor/ConveyorObjectSpawnList.h"

#include <memory>
#include <string>

namespace orbisk {

namespace {

// Far above anything authored (two or three belts, a load of six); a mistyped number must not
// build a thousand belts or wait for a million objects.
constexpr std::size_t kMaxBelts = 16;
constexpr std::size_t kMaxTemplates = 16;
constexpr int kMaxLoad = 1000;
constexpr ConveyorObjectKind kKinds[] = {ConveyorObjectKind::crate, ConveyorObjectKind::coinSack,
                                         ConveyorObjectKind::gemBox};

// The length is checked before indexing, so both [1, 2] and [1, 2, 3, 4] are refused as a whole
// instead of being padded or cut.
LoadResult<Vec3> ReadPlace(const JsonField& field) {
    ORBISK_TRY(count, field.ArraySize());
    if (count != 3) return field.Fail("a place [x, y, z]");
    ORBISK_TRY(x, field[std::size_t{0}].Float());
    ORBISK_TRY(y, field[std::size_t{1}].Float());
    ORBISK_TRY(z, field[std::size_t{2}].Float());
    return Vec3{x, y, z};
}

LoadResult<Vec3> ReadSize(const JsonField& field) {
    ORBISK_TRY(size, ReadPlace(field));
    // Written as a negated "all above 0" so that a NaN, which fails every comparison, is refused
    // together with zero and negative sizes.
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) return field.Fail("three sizes above 0: [x, y, z]");
    return size;
}

// Matches against ConveyorObjectKindName, so reading and naming share one spelling, and "Crate" is
// not "crate". A new kind needs an entry in kKinds, a case in that switch and a mention in the
// message below.
LoadResult<ConveyorObjectKind> ReadKind(const JsonField& field) {
    ORBISK_TRY(name, field.String());
    for (ConveyorObjectKind kind : kKinds)
        if (name == ConveyorObjectKindName(kind)) return kind;
    return field.Fail("a known object template (crate, coinSack or gemBox), not \"" + name + "\"");
}

LoadResult<BeltDescription> ReadBelt(const JsonField& field) {
    BeltDescription belt;
    ORBISK_TRY(object, field.Object());
    if (auto ok = object.OnlyKeys({"start", "target", "speed", "pan", "width"}); !ok)
        return tl::unexpected(ok.error());
    ORBISK_TRY(start, ReadPlace(object["start"]));
    ORBISK_TRY(target, ReadPlace(object["target"]));
    belt.start = start;
    belt.target = target;
    // The member's own default is the fallback, here 150, so the defaults live only in
    // BeltDescription. A speed of 0 is accepted, while a width of 0 is not.
    ORBISK_TRY(speed, object["speed"].Float(belt.speed));
    if (!(speed >= 0)) return object["speed"].Fail("a speed of 0 or more");
    belt.speed = speed;
    ORBISK_TRY(width, object["width"].Float(belt.width));
    if (!(width > 0)) return object["width"].Fail("a width above 0");
    belt.width = width;
    // Without "pan" the belt keeps its default of {10, 0}. When given, it needs both numbers; one
    // alone is refused, not completed from the default.
    if (object["pan"].Present()) {
        const JsonField pan = object["pan"];
        ORBISK_TRY(count, pan.ArraySize());
        if (count != 2) return pan.Fail("a pan [x, y]");
        ORBISK_TRY(x, pan[std::size_t{0}].Float());
        ORBISK_TRY(y, pan[std::size_t{1}].Float());
        belt.pan = {x, y};
    }
    return belt;
}

// Writes into the caller's description directly. maxCount is stored before the places are read, so
// after an error `d` may be half updated and must be discarded, as the caller does.
LoadResult<void> ReadDepot(const JsonField& field, ConveyorDescription& d) {
    ORBISK_TRY(object, field.Object());
    if (auto ok = object.OnlyKeys({"maxCount", "start", "target", "exit"}); !ok)
        return tl::unexpected(ok.error());
    ORBISK_TRY(maxCount, object["maxCount"].Int());
    if (maxCount < 1 || maxCount > kMaxLoad)
        return object["maxCount"].Fail("a load from 1 to " + std::to_string(kMaxLoad));
    d.maxCount = maxCount;
    ORBISK_TRY(start, ReadPlace(object["start"]));
    ORBISK_TRY(target, ReadPlace(object["target"]));
    ORBISK_TRY(exit, ReadPlace(object["exit"]));
    d.depotStart = start;
    d.depotTarget = target;
    d.depotExit = exit;
    return {};
}

} // namespace

std::string_view ConveyorObjectKindName(ConveyorObjectKind kind) {
    switch (kind) {
    case ConveyorObjectKind::crate:
        return "crate";
    case ConveyorObjectKind::coinSack:
        return "coinSack";
    case ConveyorObjectKind::gemBox:
        return "gemBox";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind lacks its case.
    return "crate";
}

LoadResult<ConveyorDescription> ReadConveyorDescription(const JsonField& field, AssetStore& assets) {
    ConveyorDescription d;
    // An absent object is a success, not an error: `present` stays false, the lists stay empty and
    // spawnList stays null, so users have to check `present` first.
    if (!field.Present()) return d;
    ORBISK_TRY(object, field.Object());
    if (auto ok = object.OnlyKeys({"spawnRate", "maxLiveObjects", "templates", "calculateList", "spawnPoint",
                                   "belts", "destroyer", "depot"});
        !ok)
        return tl::unexpected(ok.error());
    d.present = true;
    ORBISK_TRY(rate, object["spawnRate"].Int());
    if (rate < 0) return object["spawnRate"].Fail("a spawn rate of 0 or more");
    d.spawnRate = rate;
    ORBISK_TRY(most, object["maxLiveObjects"].Int(d.maxLiveObjects));
    if (most < 0) return object["maxLiveObjects"].Fail("a limit of 0 (none) or more");
    d.maxLiveObjects = most;

    const JsonField templates = object["templates"];
    ORBISK_TRY(templateCount, templates.ArraySize());
    // At least one template is required because an empty calculateList falls back on the first.
    // Repeated names are kept as separate entries, so positions match the file's.
    if (templateCount == 0 || templateCount > kMaxTemplates)
        return templates.Fail("from 1 to " + std::to_string(kMaxTemplates) + " object templates");
    for (std::size_t i = 0; i < templateCount; ++i) {
        ORBISK_TRY(kind, ReadKind(templates[i]));
        d.templates.push_back(kind);
    }
    // An empty list is allowed: it always selects the first template.
    auto list = std::make_unique<ConveyorObjectSpawnList>(field.File() + ": conveyors.calculateList");
    const JsonField thresholds = object["calculateList"];
    ORBISK_TRY(thresholdCount, thresholds.ArraySize());
    for (std::size_t i = 0; i < thresholdCount; ++i) {
        ORBISK_TRY(threshold, thresholds[i].Int());
        list->CalculateList.push_back(threshold);
    }
    // The store takes ownership and the description keeps only a raw pointer, so the store must
    // outlive every copy of the description.
    d.spawnList = &assets.Add(std::move(list));

    ORBISK_TRY(spawnPoint, ReadPlace(object["spawnPoint"]));
    d.spawnPoint = spawnPoint;
    const JsonField belts = object["belts"];
    ORBISK_TRY(beltCount, belts.ArraySize());
    if (beltCount == 0 || beltCount > kMaxBelts)
        return belts.Fail("from 1 to " + std::to_string(kMaxBelts) + " belts");
    for (std::size_t i = 0; i < beltCount; ++i) {
        ORBISK_TRY(belt, ReadBelt(belts[i]));
        d.belts.push_back(belt);
    }
    // Unlike "pan", the destroyer and the depot have no presence check: a production line that
    // lacks either is refused.
    const JsonField destroyer = object["destroyer"];
    ORBISK_TRY(destroyerObject, destroyer.Object());
    if (auto ok = destroyerObject.OnlyKeys({"at", "size"}); !ok) return tl::unexpected(ok.error());
    ORBISK_TRY(at, ReadPlace(destroyerObject["at"]));
    ORBISK_TRY(size, ReadSize(destroyerObject["size"]));
    d.destroyerAt = at;
    d.destroyerSize = size;
    if (auto ok = ReadDepot(object["depot"], d); !ok) return tl::unexpected(ok.error());
    return d;
}

} // namespace orbisk
