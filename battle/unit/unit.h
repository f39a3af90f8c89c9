// A battle unit: the player's unit, a companion or an enemy. Holds its area, direction and
// seeds, its side flags, its holds, and the derived state (statistics, basic passives) it caches.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/unit/object.h"
#include "battle/unit/unit_init.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/data/xorshift.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::unit {

// Side bytes of the `sides` word: byte 0 friendly (0x01 the player), byte 1 hostile (0x02 a boss).
inline constexpr std::uint32_t kPlayerSide = 0x01u;
inline std::uint32_t friendly_byte(std::uint32_t sides) { return sides & 0xFFu; }
inline std::uint32_t hostile_byte(std::uint32_t sides) { return (sides >> 8) & 0xFFu; }

// Record flag word bits.
inline constexpr std::uint32_t kFlagFixedHp = 0x00004000u;
inline constexpr std::uint32_t kFlagObject = 0x00020000u;
inline constexpr std::uint32_t kFlagSpeaks = 0x00200000u;
inline constexpr std::uint32_t kFlagNoInitialItem = 0x00800000u;

// One line a unit may speak: {race id, 0, occasion}.
struct speech_entry_t {
    std::int32_t race = 0;
    std::int32_t zero = 0;
    std::int32_t occasion = 0;
};

using passive_predicate_t = std::function<bool(const info::passiveinf_t&)>;

// The skill a unit uses as its basic attack.
struct basic_attack_t {
    std::int32_t requested = 0;
    const info::skillinf_t* row = nullptr;  // null when the requested id has no skill
    std::int32_t effective = 0;
};

// What the basic attack does, as the attack code reads it.
struct attack_description_t {
    bool flag = false;
    std::int32_t skill = 0;
    passive_counts_t conditions;  // kind-86 rows, when the attack's row asks for them
    std::int32_t zero = 0;
    std::uint8_t one = 1;
};
using field_passive_map_t = passive_row_set_t;

class unit_t : public object_t {
public:
    explicit unit_t(const unit_init_t& init);

    void save(tagged_writer_t& writer) const override;
    // Makes the saved hold again when its holder is this unit and the held unit is back.
    bool relink(const serial_map_t& serials) override;

    const stratum::both_edge_t& area() const override { return area_; }
    stratum::horizontal_t position() const { return area_.lo; }
    void move_to(stratum::horizontal_t position);

    // Levels.
    virtual std::int32_t level() const = 0;
    std::int32_t current_level() const { return level(); }
    virtual std::int32_t highest_level() const = 0;
    virtual std::int32_t level_cap() const = 0;
    virtual level_change_t set_level(std::int32_t level) = 0;
    virtual level_change_t gain_exp(std::int32_t exp) = 0;
    std::int32_t record_word() const;

    // HP.
    virtual double stored_hp() const = 0;
    double stored_hp_limited(double x) const;
    double hp();
    virtual double max_hp();
    virtual double nominal_max_hp() { return max_hp(); }
    virtual bool set_stored_hp_capped(double hp, bool clamp_heal, double cap) = 0;
    virtual bool set_stored_hp(double hp, bool clamp_heal) = 0;
    virtual bool is_dying();

    // Statistics: the base values at the level and sides, plus passives; the first at least 1.
    stat_block_t statistics();
    stat_block_t base_statistics();
    virtual stat_block_t passive_stat_bonus(const stat_block_t& base);
    virtual void finalize_stats(stat_block_t& statistics, const stat_block_t& base);

    // Passives from three sources: the unit's table by kind, its granted entries, and the
    // field-wide condition rows.
    virtual passive_map_ptr passive_sources() = 0;
    virtual const passive_list_t* entries() = 0;
    virtual passive_list_t& entries_for_update() = 0;
    const field_passive_map_t& passive_map();
    bool has_passive(std::int32_t kind);
    passive_counts_t collect_passives(std::int32_t kind);
    // True at the first row of the kind the predicate accepts (a row granted n times is seen n times).
    bool for_each_passive(std::int32_t kind, const passive_predicate_t& predicate);
    bool own_set_contains(std::int32_t source);

    // From a kind-94 passive, else the master record's band for the highest level; cached until
    // the unit gains or loses kind 94 or drops its caches.
    const basic_attack_t& attack_skill();
    // The description, and the attack row's value word (0 without a row).
    std::int32_t attack_info_ex(attack_description_t& description);
    // Kind-86 rows when the skill row has the flag for them, else none.
    passive_counts_t passives_if_flag(const info::skillinf_t* row);

    // Changes the current record or the switch byte; true (and the caches dropped) when either changed.
    virtual bool set_record(const info::unitinf_t* new_record, bool mark, std::uint8_t switch_byte);
    virtual void release_caches();

    virtual bool can_speak(std::int32_t occasion);
    std::vector<speech_entry_t> speech_lines(std::int32_t occasion);
    bool append_speech_lines(std::vector<speech_entry_t>& lines, std::int32_t occasion);

    std::shared_ptr<unit_t> shared_unit() { return std::static_pointer_cast<unit_t>(shared_from_this()); }

    std::int32_t size;
    std::int32_t dir;
    Xorshift::xorshift_t<64> seeds;
    Xorshift::xorshift_t<64>* generator;
    std::uint32_t sides;
    std::int32_t general;
    std::shared_ptr<hug_t> hold;
    std::weak_ptr<hug_t> hold_link;
    std::uint8_t record_switch = 0;

private:
    stratum::both_edge_t area_;
    std::shared_ptr<const field_passive_map_t> field_passives_;
    bool attack_cache_has_override_ = false;
    std::optional<basic_attack_t> attack_cache_;
    bool stat_cache_valid_ = false;
    std::uint32_t stat_cache_sides_ = 0;
    std::int32_t stat_cache_level_ = 0;
    stat_block_t stat_cache_{};
};

// Lets the next unit without a field map build a fresh one (the turn step calls it).
void drop_shared_passive_map();

}  // namespace rothmel::battle::unit
