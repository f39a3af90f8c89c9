// The condition hooks a new battle system fills: a dying unit's condition goes on with the
// table's duration and reports the ids before and after; the line of a change names the unit
// that received it, and a condition the unit does not carry afterwards has no line.
#include "battle/logic/actions/condition_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/actions/condition_fixture.h"
#include "battle/text/battle_text_fixture.h"

namespace rothmel::battle::test {

namespace condition_hooks_test {

using namespace condition_fixture_values;

// The poison's lines (22 for a unit that carried it, 23 for a new carrier) and two names.
class condition_hooks : public condition_fixture {
protected:
    void SetUp() override
    {
        condition_fixture::SetUp();
        folder_.write("btText", text_document("{\"1\": {\"" + std::to_string(kGoblin) + "\": \"Goblin\", \"" +
                                              std::to_string(kHero) + "\": \"Hero\"}, \"2\": {\"22\": "
                                              "\"<unit> suffers more\", \"23\": \"<unit> is poisoned\"}}"));
    }

    battle_text_scope_t texts_;
};

bool holds(const std::vector<std::int32_t>& ids, std::int32_t id) { return std::ranges::binary_search(ids, id); }

TEST_F(condition_hooks, a_laid_condition_takes_the_table_duration_and_reports_the_ids)
{
    const info::conditioninf_t poison = condition_record(kPoison, 5, 5);
    ASSERT_TRUE(system_.hooks.apply_condition_effect.is_set());
    const condition_effect_t effect = system_.hooks.apply_condition_effect.call_or(condition_effect_t{}, *goblin, poison);
    EXPECT_TRUE(effect.took_effect);
    EXPECT_FALSE(holds(effect.before, kPoison));
    EXPECT_TRUE(holds(effect.after, kPoison));
    EXPECT_TRUE(std::ranges::is_sorted(effect.after));
    EXPECT_EQ(remaining_turns(*goblin, kPoison), 5.0);
    EXPECT_TRUE(std::isnan(remaining_turns(*second_goblin, kPoison))) << "only the given unit";
}

TEST_F(condition_hooks, the_line_names_the_receiver_and_only_for_a_condition_it_carries)
{
    const info::conditioninf_t poison = condition_record(kPoison, 5, 5);
    const auto line = [&](unit::unit_t& unit, bool in_after, bool in_before) {
        return system_.hooks.condition_log_text.call_or(std::u16string{}, unit, poison, std::vector<std::int32_t>{},
                                                        std::vector<std::int32_t>{}, in_after, in_before);
    };
    const std::u16string new_carrier = line(*goblin, true, false);
    EXPECT_NE(new_carrier.find(u"Goblin"), std::u16string::npos);
    EXPECT_NE(new_carrier.find(u"is poisoned"), std::u16string::npos);
    EXPECT_NE(line(*goblin, true, true).find(u"suffers more"), std::u16string::npos);
    EXPECT_NE(line(*hero, true, false).find(u"Hero"), std::u16string::npos);
    EXPECT_EQ(line(*goblin, false, true), u"");
    EXPECT_EQ(line(*goblin, false, false), u"");
}

}  // namespace condition_hooks_test

}  // namespace rothmel::battle::test
