#include "platform/input/input_messages.h"

#include <cstddef>
#include <deque>
#include <mutex>

namespace platform::input {
namespace {

// Records stay readable long after their message was posted: a burst of pointer motion during a
// slow frame must not push a key's release out before its message is read (the key would stay
// down). Only the oldest beyond the bound go, so that a window that never reads its messages
// cannot make the store grow without end.
constexpr std::size_t kKeptRecords = 65536;

struct raw_store_t {
    std::mutex lock;
    bool mouse = false;
    bool keyboard = false;
    std::deque<raw_input_t> kept;  // the records of handles first, first + 1, ...
    std::intptr_t first = 1;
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
    store.kept.push_back(record);
    if (store.kept.size() > kKeptRecords) {
        store.kept.pop_front();
        ++store.first;
    }
    return store.first + static_cast<std::intptr_t>(store.kept.size()) - 1;
}

bool GetRawInputData(std::intptr_t handle, raw_input_t& out)
{
    raw_store_t& store = Store();
    std::lock_guard guard(store.lock);
    if (handle < store.first || handle >= store.first + static_cast<std::intptr_t>(store.kept.size())) {
        return false;
    }
    out = store.kept[static_cast<std::size_t>(handle - store.first)];
    return true;
}

}  // namespace platform::input
