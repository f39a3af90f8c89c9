// A battle unit: the player's unit, a companion or an enemy. Holds its area, direction and
// seeds, its side flags, its holds, and the derived state (statistics, basic passives) it caches.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/logic/controllers.h"
#include "battle/unit/object.h"
#include "battle/unit/unit_init.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/data/xorshift.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::unit {

// Side bytes of the `sides` word: byte 0 friendly (0x01 the player), byte 1 hostile (0x02 a boss).
inline constexpr std::uint32_t kPlayerSide = 0x01u;
// The boss bit of the hostile byte as it stands in the whole word.
inline constexpr std::uint32_t kBossSides = 0x0200u;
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

using passive_predicate_t = passive_visitor_t;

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

// The passive kind that leaves a unit blind.
inline constexpr std::int32_t kBlindKind = 29;

struct sight_t {
    std::int32_t radius = 0;
    bool blind = false;
};

// What one turn's advance of a unit's entries did.
struct advance_conditions_result_t {
    virtual ~advance_conditions_result_t() = default;

    bool changed = false;  // some entry ended
    std::vector<std::int32_t> ids_before;
    // The player only: the conditions that ended and ask to be announced (sorted, distinct).
    std::vector<std::int32_t> extra_ids;
};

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
    // Fits the experience into the level's band (mode 1 starts it from the band's bottom).
    virtual void normalize_level(std::int32_t) {}
    std::int32_t record_word() const;
    virtual std::int32_t record_word_effective() { return record_word(); }

    // HP.
    virtual double stored_hp() const = 0;
    double stored_hp_limited(double x) const;
    double hp();
    double max_hp() { return max_hp_of(statistics()); }
    // The maximum HP of the unit with these statistics.
    virtual double max_hp_of(const stat_block_t& statistics) { return statistics[0]; }
    virtual double nominal_max_hp() { return max_hp(); }
    virtual bool set_stored_hp_capped(double hp, bool clamp_heal, double cap) = 0;
    virtual bool set_stored_hp(double hp, bool clamp_heal) = 0;
    bool is_dying() { return dying_at_max(max_hp()); }
    // Whether the unit's stored HP counts as dying against that maximum HP.
    virtual bool dying_at_max(double max_hp);

    // Statistics: the base values at the level and sides, plus passives and adjustments; the
    // first at least 1.
    stat_block_t statistics();
    stat_block_t base_statistics();
    virtual stat_block_t passive_stat_bonus(const stat_block_t& base);
    // Equipment adjustments for these base values (none but the player's).
    virtual stat_block_t stat_adjustments_for(const stat_block_t&) { return {}; }
    virtual sight_t sight() { return {}; }

    // Passives from three sources: the unit's table by kind, its granted entries, and the
    // field-wide condition rows.
    passive_map_ptr passive_sources() { return kept_sources(); }
    // Whether that table holds the kind, read where it is kept: has_passive asks this hundreds of
    // times an act, and a share of the table taken and let go each time was a good part of it.
    bool sources_contain(std::int32_t kind);
    virtual const passive_list_t* entries() = 0;
    virtual passive_list_t& entries_for_update() = 0;
    // The table by kind where the unit keeps it (empty without one), valid until the unit drops
    // its caches or the store's revision moves.
    virtual const passive_map_ptr& kept_sources() = 0;
    const field_passive_map_t& passive_map();
    bool has_passive(std::int32_t kind);
    passive_counts_t collect_passives(std::int32_t kind);
    // True at the first row of the kind the predicate accepts (a row granted n times is seen n times).
    bool for_each_passive(std::int32_t kind, passive_predicate_t predicate);
    bool own_set_contains(std::int32_t source);

    // From a kind-94 passive, else the master record's band for the highest level; cached until
    // the unit gains or loses kind 94 or drops its caches.
    const basic_attack_t& attack_skill();
    // The description, and the attack row's value word (0 without a row).
    virtual std::int32_t attack_info_ex(attack_description_t& description);
    // True when the attack is the equipment's override rather than the basic attack.
    virtual bool attack_flag() { return false; }
    // Kind-86 rows when the skill row has the flag for them, else none.
    passive_counts_t passives_if_flag(const info::skillinf_t* row);

    // Changes the current record or the switch byte; true (and the caches dropped) when either changed.
    virtual bool set_record(const info::unitinf_t* new_record, bool mark, std::uint8_t switch_byte);
    virtual void release_caches();

    // Ids of kind-32 rows (first then second parameter, each when nonzero).
    virtual void collect_passive_32_ids(std::vector<std::int32_t>& ids);

    // Advances the entries by one turn and the passive-28 alternation.
    virtual std::unique_ptr<advance_conditions_result_t> advance_conditions();
    // The alternation, reset first once the unit no longer has passive kind 28.
    std::int32_t passive_28_counter();
    virtual bool is_hidden() const { return false; }
    // Out of sight by its AI's own choice; none but NPCs hide that way.
    virtual bool hidden_by_ai() const { return false; }
    // Bit 0x02 of the current record's byte 70: anyone may take the unit as a target.
    bool free_target() const;
    // What keeps a unit out of the targeting and acting rules: by default its free-target bit
    // (objects are no opponents and do not act); the base record's byte 69 bit 0x40 lets an
    // object act all the same. Enemies add their sealing condition.
    virtual bool excluded_as_enemy() { return free_target(); }
    virtual bool excluded_as_ally() { return false; }
    virtual bool never_acts() { return free_target(); }
    virtual bool action_blocked();
    virtual std::vector<logic::queue_entry_t> ai_queue() { return {}; }
    // The youriki rank of a companion; 0 for others.
    virtual std::int32_t race_table_value() { return 0; }
    // Advances the seeds a time-dependent number of steps: only bosses do.
    virtual void reseed() {}

    // Controllers, each made on first request and kept for the unit's life.
    logic::ai_t& ai();
    logic::pc_t& pc();
    logic::log_t& plain_controller();
    // The controller the turn logic drives: each kind of unit names its own, as the pass asks it
    // of every unit and a type test per ask is what it would otherwise cost.
    virtual logic::log_t& controller() { return plain_controller(); }
    const std::shared_ptr<logic::ai_t>& ai_if_made() const { return ai_; }
    const std::shared_ptr<logic::pc_t>& pc_if_made() const { return pc_; }
    void copy_controllers_to(unit_init_t& init) const;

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
    // Set by the turn logic while the unit is out of play: it counts as no striker then. Not saved.
    std::uint8_t out_of_play = 0;

protected:
    // The entries' one-turn advance, into the result.
    void advance_unit_entries(advance_conditions_result_t& result);
    // The base form, which overriding set_record and release_caches steps call directly.
    void release_unit_caches();
    // Sets or clears the mark bits in `sides`; true when that changed them.
    bool set_side_mark(std::uint32_t mark_bits, bool mark);
    // A party unit's form from its entries: condition 0x24000012 sets the mark bit and the changed
    // form, condition 0x24000035 the record switch.
    void take_form_from_entries(std::uint32_t mark_bit);

private:
    stratum::both_edge_t area_;
    std::shared_ptr<logic::log_t> plain_controller_;
    std::shared_ptr<logic::ai_t> ai_;
    std::shared_ptr<logic::pc_t> pc_;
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

// Statistics with their passives and adjustments: the sum, its first (the maximum HP) at least 1.
stat_block_t finished_statistics(const stat_block_t& with_passives, const stat_block_t& adjustments);

}  // namespace rothmel::battle::unit
