// Whether an effect lands on one target: the outcome code of the condition, curse, appraise,
// capture and unequip actions (0 lands). Fixed rules come first; a chance roll decides the rest on
// the dungeon section's stored seeds. Each action keeps a memo of the outcomes it computed, so a
// second question about the same target answers the same and draws nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "battle/battle_ids.h"
#include "battle/unit/unit_snapshot.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle {

// Outcomes by target serial, one memo per action.
using hit_memo_t = std::map<serial_t, std::int32_t>;

inline constexpr std::int32_t kLands = 0;
inline constexpr std::int32_t kEvaded = 1;

// The marks a target's record keeps for the whole skill use (the snapshot's avoidance bytes).
inline constexpr std::size_t kTriedPassive36 = 0;
inline constexpr std::size_t kResistedBy36 = 1;
inline constexpr std::size_t kResistedBy105 = 2;

// The bytes of the inflicting row the condition test reads.
struct infliction_t {
    std::uint8_t mode = 0;   // 0x01: passive 36 and the first passive-105 rate resist; 0x02: the second rate
    std::uint8_t flags = 0;  // 0x08: always lands
    std::int8_t evade_percent = 0;
};

// 1 when the condition does not land. `sure_word` is the word the action's second context record
// holds at byte 52 (nonzero: lands); `resistance` asks the condition action's resistance check
// (2: not resistible this way), only when the target has passive 36.
std::int32_t inflict_evaded(hit_memo_t& memo, unit::unit_snapshot_t& target, const infliction_t& infliction,
                            std::int32_t sure_word, const std::function<std::int32_t()>& resistance);

// 1 when evaded. The party must wear a locked item, unless the skill's probability is NaN.
std::int32_t curse_evaded(hit_memo_t& memo, unit::unit_snapshot_t& target, std::int32_t seed_selector,
                          const info::skillinf_t& skill);
// 1 when evaded. The party must hold an item not yet known, unless the probability is NaN.
std::int32_t appraise_evaded(hit_memo_t& memo, unit::unit_snapshot_t& target, std::int32_t seed_selector,
                             const info::skillinf_t& skill);
// 1 when evaded: only the player's worn items in the slots the first parameter's bits name, and
// the first one that may come off decides.
std::int32_t unequip_evaded(hit_memo_t& memo, unit::unit_snapshot_t& target, std::int32_t seed_selector,
                            const info::skillinf_t& skill);

// What the capture action found for a target: both empty when it found none.
struct capture_info_t {
    std::int32_t key = 0;
    const info::captureinf_t* row = nullptr;
};
inline constexpr std::int32_t kCaptureRefused = -1;
inline constexpr std::int32_t kCaptureFailed = -2;
inline constexpr std::int32_t kCaptureNotReady = -4;

// 0 captured; 1 failed on a dying target, -2 failed otherwise; -1 and -4 refused before any roll.
// Every computed attempt counts in the companion's attempt counter.
std::int32_t capture_outcome(hit_memo_t& memo, unit::unit_snapshot_t& target, const unit::unit_t& actor,
                             const capture_info_t& info);

// Set when a battle is released and by the game data reset; captures are refused while clear.
std::uint8_t& capture_ready_flag();

}  // namespace rothmel::battle
