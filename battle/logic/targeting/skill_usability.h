// Whether a unit may act on its own, may use skills at all, whether its seals leave one skill
// usable and whether the player can pay for it. Seals come from kind-25 passives, whose first
// parameter is a mask of sealed categories.
#pragma once
#include <cstdint>

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Seal bits of a kind-25 passive.
inline constexpr std::uint32_t kSealActing = 0x0002;
inline constexpr std::uint32_t kSealEverySkill = 0x0F38;
inline constexpr std::uint32_t kSealEverything = 0x0F3A;

// 0 none; 1 blocked; 2-5 passive 54 with its two conditions; 6 a hostile unit under a detection
// hold.
std::int32_t action_restriction(unit::unit_t& unit);
bool can_act_freely(unit::unit_t& unit);
bool skills_unsealed(unit::unit_t& unit);
// The restriction code, or 6 when every skill category is sealed (for the command screens).
std::int32_t skill_seal_code(unit::unit_t& unit);
bool seal_allows_skill(const info::skillinf_t& skill, std::uint32_t seals);
bool skill_unsealed(unit::unit_t& unit, const info::skillinf_t& skill);
// skill_unsealed, and the player's MP and TP cover the costs.
bool can_use_skill(unit::unit_t& unit, const info::skillinf_t& skill);
bool kind1_skills_unsealed(unit::unit_t& unit);
// The test of the deviltry skills the companions carry out: skill_unsealed with a companion to
// act, the summoning rules and the party's DP; `skip` leaves all but the DP out.
bool can_use_valet_skill(unit::unit_t& unit, const info::skillinf_t& skill, bool skip);

// The TP a use of the skill spends, from its signed TP cost byte (byte 5): a byte of -n means all
// the current TP and at least n. The usability test and the turn's charge both ask it.
std::int32_t skill_tp_cost(const info::skillinf_t& skill, std::int32_t current_tp);

}  // namespace rothmel::battle::logic
