#pragma once
// An authored identifier for an object that must be told apart across runs.
// The identifier is written when the object is authored; nothing makes one
// while the game runs.

#include "platform/scene/Component.h"

#include <string>

namespace Tavel::Genericsystems {

/// Holds an authored identifier (a shell: GenerateNewGuID does nothing at run time).
class GUIDGenerator : public orbisk::Component {
public:
    std::string _guid;

    const std::string& guid() const { return _guid; }
    void GenerateNewGuID() {}
};

} // namespace Tavel::Genericsystems
