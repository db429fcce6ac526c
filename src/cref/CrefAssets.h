#pragma once
// Loading the shared variables from their data file.
//
//   {"crefs": [{"Id": "money", "kind": "DOUBLE", "default": 0}, ...]}
//
// Every Id must be non-empty, unique and usable as a file name, because it
// names the variable's save file: two variables with one Id would overwrite
// each other's saves, and an Id with a path in it would write outside the
// save folder. Such data is refused when the assets load.

#include "cref/CrefBrain.h"
#include "platform/data/JsonField.h"

#include <string_view>

namespace Tavel::Cref {

/// True when `id` can name a save file: not empty, no path separators, no "..", no control characters.
bool IsSafeCrefId(std::string_view id);

/// Creates every variable of `doc` in `store`, registers it in `brain` and points its saves at `folder`.
orbisk::LoadResult<void> LoadCrefAssets(const orbisk::JsonDocument& doc, orbisk::AssetStore& store,
                                        CrefBrain& brain, orbisk::DataFolder* folder);

} // namespace Tavel::Cref
