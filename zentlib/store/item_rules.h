// The rules of new items: attribute slots and their seeded draws (game variable 23), the roll of
// a new equipment item on a floor with the four engines of a roll context, identification with
// the process-wide streak, the attribute tables, and the stat sums an item adds.
#pragma once
#include <array>
#include <cstdint>

#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_container.h"
#include "zentlib/data/xorshift.h"

namespace rothmel {

inline constexpr std::int32_t special_attribute = 19;  // held as item flag 0x200
inline constexpr std::int32_t curse_attribute = 41;    // held as item flag 0x20
inline constexpr std::uint32_t special_flag = 0x200;

// Engine 0: attribute choice and plus value (through a copy); 1: attribute 19; 2: the curse;
// 3: identification.
struct item_roll_context_t {
    std::array<Xorshift::xorshift_t<64>, 4> engines;
};
// The store's own context for rolls made without a battle, seeded on first use.
item_roll_context_t& store_roll_context();

// Whether a battle is running; installed by the battle (none: no battle).
using battle_running_query_t = bool (*)();
void install_battle_running_query(battle_running_query_t query);
bool battle_running();

struct identification_streak_t {
    bool last_outcome = false;
    std::int32_t run_length = 0;
};
identification_streak_t& identification_streak();

std::int32_t item_kind(const item_t& item);
std::uint32_t item_table_flags(const item_t& item);

std::int32_t attribute_key(std::int32_t attribute, std::int32_t kind);
// The passive source an attribute grants for kind 7 or 8, or -1.
std::int32_t attribute_passive_source(std::int32_t attribute, std::int32_t kind);
// The message entry (battle texts, group 0) naming the attribute, or 0.
std::int32_t attribute_word(std::int32_t attribute);

bool add_attribute(item_t& item, std::int32_t attribute);
// add_attribute without a lasting change (slots, flags and variable 23 restored).
bool would_add_attribute(const item_t& item, std::int32_t attribute);
bool has_attribute(const item_t& item, std::int32_t value);
std::int32_t attribute_count(const item_t& item);
std::int32_t append_count(const item_t& item);
std::int32_t special_value(const item_t& item);

void roll_item_attributes(item_t& item, const info::floorinf_t& floor, item_roll_context_t& context,
                          std::int32_t difficulty, std::int32_t mode, std::int32_t selector);
void apply_roll(item_t& item, item_roll_context_t& context, std::int32_t mode, std::int32_t selector);
void init_item(item_t& item, const info::floorinf_t* floor, item_roll_context_t& context, std::int32_t difficulty,
               std::int32_t count, std::int32_t mode, std::int32_t selector);
void init_item_default(item_t& item, const info::floorinf_t* floor, item_roll_context_t& context,
                       std::int32_t difficulty);

// Adds the item's numbers to running sums (kinds 6 to 9).
void add_stats(const item_t& item, double& base, stat_block_t& bonus, double& passive_sum, double& plus_sum,
               const stat_block_t& scales, bool skip_passives);
// 3 for a kind-7 item with weapon-type bit 0x10, 1 for kinds 6 and 7, 2 for kind 8, else -1.
std::int32_t stat_slot(const item_t& item);
void add_stat_slots(const item_t& item, stat_block_t& record, const stat_block_t& scales, bool skip_passives);
stat_block_t stat_slots(const item_t& item, const stat_block_t& scales);
// {plus sum, passive sum, the chosen slot of the bonuses, base} for kinds 6 to 8, else zeros.
stat_block_t stat_summary(const item_t& item, const stat_block_t& scales);

}  // namespace rothmel
