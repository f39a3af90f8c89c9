// The AI's target test of the attack kind: a companion leaves a sleeping foe be unless the row may
// strike sleepers, and a held actor notes the direction for rows of the second class or with the
// threshold reaction for every class; every other candidate is a good target.
#include "battle/logic/actions/attack_ai_target.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/actions/attack_fixture.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {

namespace attack_ai_target_test {

// Checks, case by case, what logic::attack_ai_test answers: 1 where the foe is left be or only the
// direction is noted, 0 where the candidate is a good target. actor_of builds the acting unit, and
// the loop adds a new candidate and a row with the case's flag bytes. The candidate's HP is read
// before and after the call, because the test judges a strike and must not land it.
constexpr std::int32_t kSleep = 0x24000002;

enum class actor_t { companion, player, held_enemy, free_enemy };

struct ai_case_t {
    std::string name;
    actor_t actor;
    bool sleeping;
    // Goes into the row's f2, where 0x08 lets the row strike sleepers: the first two cases differ
    // in this bit alone and answer 1 and 0.
    std::uint8_t more_flags;
    std::uint8_t byte54;
    std::uint8_t byte50;
    std::int32_t answer;
};

class attack_ai_target_fixture : public attack_fixture {
protected:
    std::shared_ptr<unit::unit_t> actor_of(actor_t actor)
    {
        switch (actor) {
        case actor_t::companion:
            return make_valet(kCompanion, {1, 1}, 1);
        case actor_t::player:
            return make_player({1, 1});
        case actor_t::held_enemy: {
            auto held = striker();
            // A member owns the holder, since a local would give up its ownership when the
            // function returns. Each held case replaces the holder of the one before.
            holder_ = make_enemy(kTarget57, 1, 0x0100, {0, 1});
            unit::make_hold(*holder_, *held);
            return held;
        }
        case actor_t::free_enemy:
            return striker();
        }
        // Reached only by a value outside the enumerators. The test dereferences the result, so a
        // new kind of actor needs a case above.
        return nullptr;
    }

    std::shared_ptr<unit::unit_t> holder_;
};

TEST_F(attack_ai_target_fixture, the_attack_test_notes_the_direction_only_where_the_rules_say)
{
    const std::vector<ai_case_t> cases = {
        {"a companion leaves a sleeping foe be", actor_t::companion, true, 0x00, 0x00, 0x00, 1},
        {"unless the row may strike sleepers", actor_t::companion, true, 0x08, 0x00, 0x00, 0},
        {"an awake foe is a good target", actor_t::companion, false, 0x00, 0x00, 0x00, 0},
        {"the player strikes sleepers", actor_t::player, true, 0x00, 0x00, 0x00, 0},
        {"a held actor with a second-class row", actor_t::held_enemy, false, 0x00, 0x80, 0x00, 1},
        {"a held actor with the threshold reaction for every class", actor_t::held_enemy, false, 0x00, 0x00, 0x40, 1},
        {"a held actor with a plain row", actor_t::held_enemy, false, 0x00, 0x00, 0x00, 0},
        {"a free actor with a second-class row", actor_t::free_enemy, false, 0x00, 0x80, 0x40, 0},
    };
    for (const ai_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<unit::unit_t> actor = actor_of(c.actor);
        const auto candidate = target(kTarget350);
        if (c.sleeping)
            add_passive_entry(candidate->entries_for_update(), kSleep, 0, 5.0);
        info::skillinf_t row = attack_row({.f2 = c.more_flags, .byte54 = c.byte54});
        // Written after attack_row, which builds the whole row. The same 0x40 that gives 1 for a
        // held actor gives 0 for the free one in the last case.
        fields::write_at<std::uint8_t>(row, 0x50, c.byte50);
        const std::int32_t hp_before = static_cast<std::int32_t>(candidate->stored_hp());
        EXPECT_EQ(logic::attack_ai_test(*actor, *candidate, row, 2), c.answer);
        EXPECT_EQ(static_cast<std::int32_t>(candidate->stored_hp()), hp_before);
    }
}

}  // namespace attack_ai_target_test

}  // namespace rothmel::battle::test
