/*
 * Gives each entity a table slot on acquire and takes it back on release, reusing the most
 * recently freed slot first.
 */
#include "Handle.h"

namespace engine {

HandleTable::Table& HandleTable::table() {
    static Table t;
    return t;
}

Handle HandleTable::acquire(Entity* entity) {
    Table& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].entity = entity;
    return Handle{index, t.slots[index].generation};
}

void HandleTable::release(Handle handle) {
    Table& t = table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return;
    Slot& s = t.slots[handle.index];
    if (s.generation != handle.generation) return;
    s.entity = nullptr;
    // Releasing {5, 1} moves slot 5 to generation 2, so its next holder gets {5, 2}. A second
    // release of {5, 1} then fails the generation test, which keeps the index from entering the
    // free list twice.
    ++s.generation;
    t.free.push_back(handle.index);
}

} // namespace engine
