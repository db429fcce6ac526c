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
#include <memory>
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

/// Reads streams one after another into storage it keeps: once it has read a stream of some
/// size, reading another as large allocates nothing. Code that reads saves again and again keeps
/// one; ReadStream is a reader used once.
class Reader {
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    /// Reads `bytes` as ReadStream does. The graph is the reader's and stays valid until the next Read.
    tl::expected<const ObjectGraph*, std::string> Read(std::span<const std::uint8_t> bytes,
                                                       const Schema& schema, const ReadLimits& limits = {});
    /// Hands the graph of the last read over (and with it the storage it holds).
    ObjectGraph TakeGraph() { return std::move(graph_); }

    /// The parser's working lists, kept between reads.
    struct Scratch;

private:
    ObjectGraph graph_;
    std::unique_ptr<Scratch> scratch_;
};

} // namespace orbisk::nrbf
