/*
 * Moves a damaged save aside before reporting it, since the message ends with either the file's
 * new name or the move's error.
 */
#include "platform/storage/SaveReading.h"

namespace orbisk {

void SetAsideSave(DataFolder& folder, std::string_view name, const std::string& problem,
                  std::string_view instead) {
    auto moved = folder.MoveAside(name);
    folder.Report(name,
                  problem + "; " + std::string(instead) + "; the file " +
                      (moved ? "is now " + *moved : "could not be moved aside (" + moved.error() + ")"));
}

} // namespace orbisk
