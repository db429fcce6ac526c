#pragma once
// Data assets: plain data objects that live outside every scene for the
// whole run (shared variables, colour tables, spawn lists, ...). They are
// loaded from JSON files under assets/ and held by an `AssetStore`; scene
// components keep plain references to them.

#include "platform/events/Operation.h"
#include "platform/object/Object.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbisk {

/// Base of every data asset.
class DataAsset : public Object {
public:
    explicit DataAsset(std::string name = {}) : name_(std::move(name)) {}
    /// The asset's name, unique within its store.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Operations that authored event hooks may call by name (none by default).
    virtual std::span<const Operation> Operations() const { return {}; }

private:
    std::string name_;
};

/// Owns the data assets of a run and finds them by name and type.
class AssetStore {
public:
    /// Takes ownership of an asset; returns it.
    template<class T>
    T& Add(std::unique_ptr<T> asset) {
        T& ref = *asset;
        assets_.push_back(std::move(asset));
        return ref;
    }
    /// The asset called `name` if it has type T, or null.
    template<class T>
    T* Find(std::string_view name) const {
        for (const auto& a : assets_)
            if (a->Name() == name)
                if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    /// Every asset of type T, in the order they were added.
    template<class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (const auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }
    std::size_t Size() const { return assets_.size(); }

private:
    std::vector<std::unique_ptr<DataAsset>> assets_;
};

} // namespace orbisk
