/*
 * Recycles coroutine frames through free lists, one per size class. A header in front of each
 * frame names its pool and class, so Release needs only the frame pointer. A pool must outlive the
 * frames taken from it, since releasing one writes to its lists.
 */
#include "platform/time/RoutineFrames.h"

#include <new>

namespace orbisk {

RoutineFrames::~RoutineFrames() {
    for (FreeFrame*& head : free_) {
        while (head) {
            // The link lies inside the block about to be deleted, so it is read first.
            FreeFrame* next = head->next;
            ::operator delete(reinterpret_cast<Header*>(head) - 1);
            head = next;
        }
    }
}

void* RoutineFrames::Fresh(RoutineFrames* pool, std::uint32_t sizeClass, std::size_t bytes) {
    auto* header = static_cast<Header*>(::operator new(sizeof(Header) + bytes));
    header->pool = pool;
    header->sizeClass = sizeClass;
    return header + 1;
}

void* RoutineFrames::Allocate(std::size_t size) {
    // Rounds up: 100 bytes give class 2, a 128-byte frame. 1984 bytes still fit class 31, while
    // 1985 go unpooled.
    const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
    if (sizeClass >= kClasses) return AllocateUnpooled(size);
    if (FreeFrame* frame = free_[sizeClass]) {
        free_[sizeClass] = frame->next;
        return frame;
    }
    // Allocates the full class size, so the frame can later serve a larger request of the same
    // class.
    return Fresh(this, static_cast<std::uint32_t>(sizeClass), sizeClass * kGrain);
}

void* RoutineFrames::AllocateUnpooled(std::size_t size) { return Fresh(nullptr, 0, size); }

void RoutineFrames::Release(void* frame) noexcept {
    if (!frame) return;
    Header* header = static_cast<Header*>(frame) - 1;
    RoutineFrames* pool = header->pool;
    if (!pool) {
        ::operator delete(header);
        return;
    }
    // The frame's own first bytes now hold the list link, so its old contents must no longer be
    // needed.
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = pool->free_[header->sizeClass];
    pool->free_[header->sizeClass] = free;
}

std::size_t RoutineFrames::KeptCount() const {
    std::size_t count = 0;
    for (const FreeFrame* head : free_)
        for (const FreeFrame* f = head; f; f = f->next) ++count;
    return count;
}

} // namespace orbisk
