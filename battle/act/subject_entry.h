// What the action playback keeps of each unit it brings down: a copy of the unit record's fields
// the down needs, whether the unit is tied to a crash or a pile-up, and who captured it.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/unit_records.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::info {
struct unitinf_t;
}

namespace rothmel::battle::act {

struct subject_entry_t {
    subject_entry_t() = default;
    // A target's entry. linked_flag: the unit is one that a crash of the action's targets names;
    // a crash or a pile-up of its own links it as well.
    subject_entry_t(const subject_t& subject, bool linked_flag);

    // The entry of a unit that only a crash record names: no unit record, always linked.
    static subject_entry_t of_crash(const crash_t& crash);
    // The acting unit's entry, with its captor.
    static subject_entry_t of_user(const user_t& user);

    const unit_t* record = nullptr;  // null when made from a crash
    std::int32_t unit = 0;
    std::int32_t sub_id = 0;
    const info::unitinf_t* row = nullptr;
    stratum::both_edge_t cells{};  // where the unit ends the action
    std::int32_t flags = 0;
    std::int32_t down_mark = 0;
    std::int32_t down_text = 0;
    std::int32_t down_later = 0;
    std::uint8_t linked = 0;
    std::shared_ptr<unit_t> captor;

private:
    explicit subject_entry_t(const unit_t& record);
};

}  // namespace rothmel::battle::act
