/*
 * Builds the speed table from a JSON list in list order, so a value's position becomes its rank,
 * and rejects an empty list or a negative speed.
 */
#include "economy/NumberSpeed.h"

orbisk::LoadResult<std::unique_ptr<NumberSpeed>> ReadNumberSpeed(const orbisk::JsonField& field) {
    auto table = std::make_unique<NumberSpeed>();
    const orbisk::JsonField list = field["speed"];
    ORBISK_TRY(count, list.ArraySize());
    if (count == 0) return list.Fail("at least one speed (rank 0)");
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(v, list[i].Float());
        if (v < 0) return list[i].Fail("a speed of zero or more");
        table->speed.push_back(v);
    }
    return table;
}
