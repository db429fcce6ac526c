#pragma once
// The board save: which slots hold a piece of which level and which slots are
// unlocked, in "/MainSaveLoad.dat". The file is a .NET binary object stream of
// this class, and its list is the .NET generic list with its spare capacity
// and change counter, so the bytes we write are the ones the game always wrote.

#include "cref/CrefSaveReference.h"
#include "platform/nrbf/ClassLayout.h"

#include <tl/expected.hpp>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {
class DataFolder;
}

namespace orbisk::nrbf {
struct Object;
class ObjectGraph;
class Schema;
class Writer;
} // namespace orbisk::nrbf

/// A saved .NET generic list of class instances: null, or entries (each may be
/// null) plus the length of its backing array and its change counter. Both of
/// those are in the file, so Add, RemoveAt, Set and Clear move them exactly as
/// the .NET list does: capacity 0 → 4 → 8 → 16 …, version + 1 per change.
template<typename T>
class SavedList {
public:
    /// An empty list, as `new List<T>()` makes it.
    SavedList() = default;
    /// No list at all (a null field).
    static SavedList Null();
    /// A list as read from a file; an error unless 0 <= entries <= capacity.
    static tl::expected<SavedList, std::string> FromSaved(std::vector<std::optional<T>> entries,
                                                          std::int32_t capacity, std::int32_t version);

    /// True for no list at all.
    bool IsNull() const { return null_; }
    /// Number of entries (the list's Count).
    std::size_t Count() const { return entries_.size(); }
    /// Length of the backing array.
    std::int32_t Capacity() const { return capacity_; }
    /// The change counter.
    std::int32_t Version() const { return version_; }

    /// Entry `index`.
    const std::optional<T>& operator[](std::size_t index) const { return entries_[index]; }
    /// Entry `index`, to change its fields: as in .NET, that is not a change of the list.
    std::optional<T>& operator[](std::size_t index) { return entries_[index]; }
    /// The entries in order, for range-for.
    auto begin() const { return entries_.begin(); }
    /// End of the entries.
    auto end() const { return entries_.end(); }

    /// Appends an entry, doubling the capacity when full.
    void Add(std::optional<T> entry);
    /// Replaces entry `index` (a change of the list).
    void Set(std::size_t index, std::optional<T> entry);
    /// Removes entry `index`; the capacity stays.
    void RemoveAt(std::size_t index);
    /// Removes every entry; the capacity stays.
    void Clear();

    bool operator==(const SavedList&) const = default;

private:
    // The .NET list's largest backing array (Array.MaxLength).
    static constexpr std::int32_t kMaxCapacity = 0x7FFFFFC7;

    void Touch() { version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u); }

    std::vector<std::optional<T>> entries_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
    bool null_ = false;
};

/// The board save record: the data, its bytes, and the file "/MainSaveLoad.dat".
class MainSaveLoad {
public:
    /// File of the record inside the data folder.
    static constexpr const char* kFileName = "/MainSaveLoad.dat";
    /// The record in use, set by Load.
    static inline std::unique_ptr<MainSaveLoad> instance;

    /// Reads the board save; without a readable one, starts a new, empty record and writes it.
    /// A damaged file or one holding another record is moved aside first, so the player's data is kept.
    static void Load(orbisk::DataFolder& folder);
    /// Writes `instance` (atomically).
    static void Save(orbisk::DataFolder& folder);
    /// The same, encoding into `scratch`, which keeps its storage for the next save.
    static void Save(orbisk::DataFolder& folder, orbisk::nrbf::Writer& scratch);

    /// One saved slot: whether it held a piece, the piece's level (-1 without
    /// one), whether the slot was unlocked, and the slot's id.
    class PlacementReferences {
    public:
        PlacementReferences(bool full, std::int32_t pieceLevel, bool unlocked, std::int32_t id)
            : isFull(full), level(pieceLevel), isUnlocked(unlocked), ID(id) {}

        bool isFull;
        std::int32_t level;
        bool isUnlocked;
        std::int32_t ID;

        bool operator==(const PlacementReferences&) const = default;
    };

    /// 1 in every record the game creates; written at each save, never compared.
    std::int32_t SAVEVERSION = 1;
    /// One entry per saved slot, in the save handler's slot order.
    SavedList<PlacementReferences> SavedPlacementReferences;

    bool operator==(const MainSaveLoad&) const = default;
};

/// How "/MainSaveLoad.dat" holds the board save (see platform/nrbf/RecordCodec.h).
struct MainSaveLoadCodec {
    using Record = MainSaveLoad;
    static constexpr std::string_view kName = "MainSaveLoad";
    static constexpr std::string_view kLibrary = Tavel::Cref::kSaveLibraryName;

    static std::span<const orbisk::nrbf::ClassLayout> Roots();
    /// The list, its entries and its backing array.
    static void AddMemberClasses(orbisk::nrbf::Schema& schema);
    static void WriteMembers(orbisk::nrbf::Writer& out, const MainSaveLoad& record);
    static tl::expected<MainSaveLoad, std::string> ReadMembers(const orbisk::nrbf::ObjectGraph& graph,
                                                               const orbisk::nrbf::Object& root, std::size_t);
};

// ---- SavedList ----

template<typename T>
SavedList<T> SavedList<T>::Null() {
    SavedList list;
    list.null_ = true;
    return list;
}

template<typename T>
tl::expected<SavedList<T>, std::string> SavedList<T>::FromSaved(std::vector<std::optional<T>> entries,
                                                                std::int32_t capacity, std::int32_t version) {
    if (capacity < 0 || entries.size() > static_cast<std::size_t>(capacity)) {
        return tl::make_unexpected("a list of " + std::to_string(entries.size()) +
                                   " entries cannot have capacity " + std::to_string(capacity));
    }
    SavedList list;
    list.entries_ = std::move(entries);
    list.capacity_ = capacity;
    list.version_ = version;
    return list;
}

template<typename T>
void SavedList<T>::Add(std::optional<T> entry) {
    assert(!null_);
    Touch();
    if (entries_.size() == static_cast<std::size_t>(capacity_)) {
        assert(capacity_ < kMaxCapacity);
        const std::int64_t doubled = capacity_ == 0 ? 4 : std::int64_t{capacity_} * 2;
        capacity_ = static_cast<std::int32_t>(doubled > kMaxCapacity ? kMaxCapacity : doubled);
    }
    entries_.push_back(std::move(entry));
}

template<typename T>
void SavedList<T>::Set(std::size_t index, std::optional<T> entry) {
    assert(index < entries_.size());
    entries_[index] = std::move(entry);
    Touch();
}

template<typename T>
void SavedList<T>::RemoveAt(std::size_t index) {
    assert(index < entries_.size());
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    Touch();
}

template<typename T>
void SavedList<T>::Clear() {
    assert(!null_);
    entries_.clear();
    Touch();
}
