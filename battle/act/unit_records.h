// The actor records: value copies of what the presentation needs of each unit an order involves,
// made by the battle logic so that nothing reads the battle's unit objects while orders play.
// Each record also queues its own part of the hit presentation (reaction.cpp).
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "battle/act/hp_display.h"
#include "dungeon/floor_geometry.h"
#include "framework/driver.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/paths.h"
#include "presentation/interface/speak.h"
#include "presentation/interface/unit_view.h"

namespace rothmel::info {
struct unitinf_t;
}

namespace rothmel::battle::act {

struct reaction_scene_t;
struct timelines_t;
struct motion_clock_t;
class pileup_t;

// The unit's centre as the effect part computed it.
struct centre_cache_t {
    float x = 0.0f;
    float z = 0.0f;
    std::uint8_t computed = 0;
};

class pre_unit_t {
public:
    pre_unit_t() = default;
    virtual ~pre_unit_t() = default;
    // A copy shares nothing it would have to free: its step buffer is empty and its centre is
    // computed again.
    pre_unit_t(const pre_unit_t& other);
    pre_unit_t& operator=(const pre_unit_t& other);
    pre_unit_t(pre_unit_t&&) noexcept = default;
    pre_unit_t& operator=(pre_unit_t&&) noexcept = default;

    virtual bool has_crash() const { return false; }
    bool marked() const { return (flags & 1) != 0; }

    std::int32_t unit = 0;
    std::int32_t sub_id = 0;  // race or character number
    const info::unitinf_t* row = nullptr;
    std::int32_t flags = 0;  // bit 0: the marked unit; bits 0-7: its side
    std::uint8_t voiceless = 0;
    std::uint8_t hidden = 0;
    std::uint8_t masked = 0;
    stratum::both_edge_t cells;   // before the action
    stratum::both_edge_t cells2;  // after it
    std::unique_ptr<Interface::step_params_t> step_data;
    std::vector<std::int32_t> voice_kinds;
    Interface::answer_map_t unit_set;
    std::vector<std::int32_t> voice_choices;
    centre_cache_t centre_cache;
};

// Where a unit that moves with another starts and ends.
struct companion_t {
    stratum::both_edge_t from;
    stratum::both_edge_t to;
};

class unit_t : public pre_unit_t {
public:
    // Queues the record's reaction on the action's tracks at the clock's hit anchor.
    virtual bool play_reaction(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock,
                               const reaction_scene_t& scene);
    // at: the free track's node the reaction may advance.
    virtual bool react(Interface::interface_t& facade, driver::node_ptr& at, const reaction_scene_t& scene,
                       double delay);

    // Merges a change the logic applied into the record's HP change (made on the first one).
    void add_hp_change(double amount, std::int32_t footer_flag, double before, double after, double max_hp);

    std::int32_t down_mark = 0;  // 1: goes down; 0x80000000: vanishes
    std::int32_t down_text = 0;
    double reaction_offset = std::numeric_limits<double>::quiet_NaN();
    std::int32_t down_later = 0;
    std::shared_ptr<hp_ex> hp_change;  // shared with the logic while it merges changes
    double shown_value = 0.0;
    std::map<std::int32_t, companion_t> companions;
    std::uint8_t crash_react_only = 0;
};

class user_t : public unit_t {
public:
    std::int32_t facing = 0;
    std::int32_t combination = 0;
    std::uint8_t moved = 0;
    std::uint8_t conditions_changed = 0;
    std::vector<std::int32_t> condition_icons;
    std::vector<presentation::aura_request_t> condition_auras;
    std::shared_ptr<unit_t> captor;  // the unit that captures the downed units
};

// A unit's HP cost of a crash into another unit, and where it is shown.
struct crash_t {
    hp_ex damage;
    std::weak_ptr<pileup_t> pileup;  // times the crash
    std::int32_t unit = 0;           // the unit that shows it
    std::int32_t sub_id = 0;         // that unit's race or character number
    const info::unitinf_t* row = nullptr;  // and its btUnit row
    std::int32_t flags = 0;
    stratum::both_edge_t from_cells;
    stratum::both_edge_t to_cells;
    std::int32_t direction = 8;  // 0-7 clockwise from north; 8 or more: none
    std::int32_t down_mark = 0;
    std::int32_t down_text = 0;  // the down line, as a unit record's
    std::uint8_t immovable = 0;
};

class pre_subject_t {
public:
    pre_subject_t() = default;
    virtual ~pre_subject_t() = default;
    // Movable, so that the logic can grow an action's list of targets.
    pre_subject_t(pre_subject_t&&) noexcept = default;
    pre_subject_t& operator=(pre_subject_t&&) noexcept = default;

    std::int32_t strike_class = -1;  // -1, or the direction the blow came from
    std::unique_ptr<crash_t> crash;
    // The first unit this one was knocked into; in a pile-up, the next of the chain.
    std::shared_ptr<pileup_t> pileups;
    std::uint8_t reacted = 0;
};

// When a knocked-back unit crashes, as the knock-back part worked it out.
struct crash_timing_t {
    double travel_time = 0.0;
    double crash_ratio = 0.0;
    double crash_time = 0.0;  // from the reaction's start
    double start_time = 0.0;
};

class pileup_t : public pre_unit_t, public pre_subject_t, public crash_timing_t {
public:
    bool has_crash() const override { return crash != nullptr; }

    std::unique_ptr<crash_t> crash2;
};

// MP, TP and DP after the action; a triple whose marker is kMissing is absent.
struct cost_triple_t {
    std::int32_t marker = stratum::kMissing;
    std::int32_t first = 0;
    std::int32_t second = 0;
    bool present() const { return marker != stratum::kMissing; }
};
struct costs_t {
    cost_triple_t mp;  // current, maximum
    cost_triple_t tp;  // current, maximum
    cost_triple_t dp;  // value
};

// Hits taken from which a target counts as hard-struck: the hard hit mark and the hard hit sound.
inline constexpr std::int32_t kHardResult = 3;

struct subject_t : public unit_t, public pre_subject_t {
    bool has_crash() const override { return crash != nullptr; }
    bool play_reaction(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock,
                       const reaction_scene_t& scene) override;
    bool react(Interface::interface_t& facade, driver::node_ptr& at, const reaction_scene_t& scene,
               double delay) override;

    bool struck_repeatedly() const { return result > 1; }
    bool struck_three_times() const { return result > 2; }

    std::shared_ptr<const costs_t> costs;
    std::uint8_t strong_hit = 0;
    std::uint8_t spared = 0;
    std::uint8_t counter_flag = 0;
    std::int32_t result = 0;  // hits taken
    std::int32_t voice_owner = 0;  // 0: sub_id speaks
    std::uint8_t valet_returned = 0;  // a companion taken back whose record the collection kept
};

}  // namespace rothmel::battle::act
