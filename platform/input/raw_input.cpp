#include "platform/input/input_messages.h"

#include <array>
#include <mutex>

namespace platform::input {
namespace {

struct raw_store_t {
    std::mutex lock;
    bool mouse = false;
    bool keyboard = false;
    std::array<raw_input_t, 64> ring{};
    std::array<std::intptr_t, 64> handles{};
    std::intptr_t next = 1;
};

raw_store_t& Store()
{
    static raw_store_t store;
    return store;
}

}  // namespace

bool RegisterRawInputDevice(std::uint16_t usage, bool add)
{
    raw_store_t& store = Store();
    std::lock_guard guard(store.lock);
    if (usage == USAGE_MOUSE) {
        store.mouse = add;
    } else if (usage == USAGE_KEYBOARD) {
        store.keyboard = add;
    } else {
        return false;
    }
    return true;
}

bool IsRawInputRegistered(std::uint16_t usage)
{
    raw_store_t& store = Store();
    std::lock_guard guard(store.lock);
    return usage == USAGE_MOUSE ? store.mouse : usage == USAGE_KEYBOARD && store.keyboard;
}

std::intptr_t StoreRawInput(const raw_input_t& record)
{
    raw_store_t& store = Store();
    std::lock_guard guard(store.lock);
    const std::intptr_t handle = store.next++;
    const std::size_t slot = static_cast<std::size_t>(handle) % store.ring.size();
    store.ring[slot] = record;
    store.handles[slot] = handle;
    return handle;
}

bool GetRawInputData(std::intptr_t handle, raw_input_t& out)
{
    raw_store_t& store = Store();
    std::lock_guard guard(store.lock);
    if (handle <= 0) {
        return false;
    }
    const std::size_t slot = static_cast<std::size_t>(handle) % store.ring.size();
    if (store.handles[slot] != handle) {
        return false;
    }
    out = store.ring[slot];
    return true;
}

}  // namespace platform::input
