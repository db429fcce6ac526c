/*
 * Collects pointers to accepted layouts and finds them by scanning in the order they were added,
 * so if two entries match the same name, the first one added wins.
 */
#include "platform/nrbf/Schema.h"

namespace orbisk::nrbf {

Schema& Schema::Add(const ClassLayout& layout) {
    classes_.push_back(&layout);
    return *this;
}

Schema& Schema::Add(std::span<const ClassLayout> layouts) {
    // The loop variable must stay a reference: the address of a copy would dangle after each pass.
    for (const ClassLayout& layout : layouts) classes_.push_back(&layout);
    return *this;
}

Schema& Schema::Add(const ArrayLayout& layout) {
    arrays_.push_back(&layout);
    return *this;
}

const ClassLayout* Schema::FindClass(std::string_view name, bool systemClass) const {
    for (const ClassLayout* layout : classes_) {
        if (layout->IsSystemClass() == systemClass && SameTypeName(layout->name, name)) return layout;
    }
    return nullptr;
}

const ArrayLayout* Schema::FindArray(std::string_view elementClass) const {
    for (const ArrayLayout* layout : arrays_) {
        if (SameTypeName(layout->elementClass, elementClass)) return layout;
    }
    return nullptr;
}

} // namespace orbisk::nrbf
