// A multimap from object addresses to small values in one flat table: open addressing with
// linear probing, kept at most half full, and removals that shift the following entries back
// instead of leaving markers. The node containers look up an entry by its node at every removal;
// a table of address and value pairs keeps those lookups within a cache line or two and costs
// no allocation per entry, where a node-based map costs one and a chain of pointers to follow.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rothmel::ptr_container {

template <class Key, class Value>
class pointer_index_t {
public:
    std::size_t size() const { return size_; }

    // Adds the pair; an address may be added several times.
    void insert(const Key* key, Value value)
    {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        std::size_t at = home(key);
        while (slots_[at].key != nullptr) at = (at + 1) & mask_;
        slots_[at] = slot_t{key, std::move(value)};
        ++size_;
    }

    // Calls `take(value)` for every pair of the address and drops them.
    template <class F>
    void take_all(const Key* key, F&& take)
    {
        if (size_ == 0) return;
        std::size_t at = home(key);
        while (slots_[at].key != nullptr) {
            if (slots_[at].key != key) {
                at = (at + 1) & mask_;
                continue;
            }
            take(slots_[at].value);
            // The shift may bring a later pair of the same address into this slot.
            erase_at(at);
        }
    }

    // Drops the one pair of the address and value; false when there is none.
    bool erase(const Key* key, const Value& value)
    {
        if (size_ == 0) return false;
        for (std::size_t at = home(key); slots_[at].key != nullptr; at = (at + 1) & mask_) {
            if (slots_[at].key == key && slots_[at].value == value) {
                erase_at(at);
                return true;
            }
        }
        return false;
    }

    // Empties the table, keeping its room.
    void clear()
    {
        for (slot_t& slot : slots_) slot = slot_t{};
        size_ = 0;
    }

private:
    struct slot_t {
        const Key* key = nullptr;
        Value value{};
    };

    // Fibonacci hashing: the multiplication spreads the address's middle bits (its low ones are
    // the same for every aligned object) over the top bits, which pick the slot.
    std::size_t home(const Key* key) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void grow()
    {
        std::vector<slot_t> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? kFirstCapacity : old.size() * 2;
        slots_.assign(capacity, slot_t{});
        mask_ = capacity - 1;
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        size_ = 0;
        for (slot_t& slot : old)
            if (slot.key != nullptr) insert(slot.key, std::move(slot.value));
    }

    // Empties the slot and moves back every later pair of the run that may stand in it, so that
    // no probe stops early at the hole.
    void erase_at(std::size_t hole)
    {
        std::size_t next = hole;
        for (;;) {
            next = (next + 1) & mask_;
            if (slots_[next].key == nullptr) break;
            const std::size_t wanted = home(slots_[next].key);
            // The pair stays when its home lies cyclically in (hole, next].
            const bool stays = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
            if (stays) continue;
            slots_[hole] = std::move(slots_[next]);
            hole = next;
        }
        slots_[hole] = slot_t{};
        --size_;
    }

    static constexpr std::size_t kFirstCapacity = 8;

    std::vector<slot_t> slots_;
    std::size_t size_ = 0;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
};

}  // namespace rothmel::ptr_container
