// Objects lying on the floor under the units: plain floor objects, items and traps. They take
// no turns and have no HP; the battle keeps them in the floor-object cell index.
#pragma once
#include <climits>
#include <cstdint>

#include "battle/unit/object.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/item_names.h"

namespace rothmel::battle::unit {

class lower_t : public object_t {
public:
    explicit lower_t(const object_init_t& init);

    // "unit", "race", "x", "z".
    void save(tagged_writer_t& writer) const override;
    const stratum::both_edge_t& area() const override { return area_; }
    stratum::horizontal_t position() const { return area_.lo; }
    void move_to(stratum::horizontal_t position) { area_ = {position, {position.x + 1, position.z + 1}}; }

private:
    stratum::both_edge_t area_;
};

// The name builder's options of a floor item's base name, which names items in battle log lines too.
inline constexpr item_name_options_t kBaseNameOptions{0, 5, 10, 3, 8, true, true, false};

class litem_t : public lower_t {
public:
    litem_t(const object_init_t& init, const item_t& item);

    // Then "item" unless the item is empty.
    void save(tagged_writer_t& writer) const override;

    std::u16string base_name() const override;
    std::u16string detailed_name() const override;
    std::u16string name() const override;

    item_t item;
};

// Special target codes of a trap.
inline constexpr std::int32_t kTrapNext = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::int32_t kTrapUnlimited = INT_MAX;

struct trap_state_t {
    std::int32_t no = 0;  // target code, 0 when none
    bool ext = false;     // hidden
    std::int32_t rem = kTrapUnlimited;
};

class ltrap_t : public lower_t {
public:
    ltrap_t(const object_init_t& init, const trap_state_t& state);

    // Then "no" when set, "ext" when hidden and "rem" when limited.
    void save(tagged_writer_t& writer) const override;

    // The name, then the remaining count in parentheses when it is limited.
    std::u16string detailed_name() const override;

    trap_state_t state;
};

// By the type word of the record: 6-11 items, 3-5 and 12 traps, anything else a plain object.
enum class lower_kind_t { plain, item, trap };
lower_kind_t lower_kind_of(const info::unitinf_t& record);

}  // namespace rothmel::battle::unit
