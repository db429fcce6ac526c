#pragma once
// Reads a .NET binary object stream into an ObjectGraph, accepting only the
// classes the caller's Schema lists. Save files come from players' devices
// and may be damaged or forged, so the reader is a loop over records with an
// explicit stack (no recursion), checks every length and count against the
// bytes that remain before allocating, and has hard caps on records, nesting
// and values: any input ends in a graph or an error, quickly.

#include "platform/nrbf/ObjectGraph.h"
#include "platform/nrbf/Schema.h"

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace orbisk::nrbf {

/// Hard caps for one stream; the defaults are far above any save the game writes.
struct ReadLimits {
    std::size_t maxRecords = std::size_t{1} << 20; ///< Records of every kind.
    std::size_t maxDepth = 32;                     ///< Objects written inside one another.
    std::size_t maxValues = std::size_t{1} << 20;  ///< Member values and array items, all objects together.
};

/// Reads the stream at the start of `bytes` up to its MessageEnd record (bytes after it are
/// ignored). The root must be an instance of a class in `schema`; every reference must name an
/// object of the stream, and no object may reach itself through references.
tl::expected<ObjectGraph, std::string> ReadStream(std::span<const std::uint8_t> bytes, const Schema& schema,
                                                  const ReadLimits& limits = {});

} // namespace orbisk::nrbf
