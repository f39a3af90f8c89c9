// Two conditions that act on more than the unit's entries: 0x24000014 wears down the weapons the
// player wears instead of going on, and 0x24000009 newly put on an NPC by a unit of its own class
// sets its controller's flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/condition_fixture.h"
#include "battle/actions/struck_order.h"
#include "battle/logic/actions/condition_landing.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {

namespace condition_fixture_values {

namespace {

// Fires a condition skill at units and reads back what changed. SetUp loads the two condition
// records, the text and the tuning value; each test then sets its own effect row and starting
// state before use_skill. The results are read from the shared item container, the lines of the
// returned order and the units themselves.
constexpr std::int32_t kItemGuard = 0x24000014;
constexpr std::int32_t kFlagging = 0x24000009;

// The first word is the wearer and the second the plus that the guard lowers. Wearer 0 makes a
// dagger nobody wears.
item_t worn_dagger(std::int32_t wearer, std::int32_t plus)
{
    item_t item = make_item_ref(kDagger, 2);
    item.words[0] = wearer;
    item.words[1] = plus;
    return item;
}

class condition_item_guard : public condition_fixture {
protected:
    void SetUp() override
    {
        condition_fixture::SetUp();
        use_tables({condition_record(kItemGuard, 5, 5), condition_record(kFlagging, 5, 5)},
                   {passive_row(kFlagging, 7, 0)});
        folder_.write("btText", text_document(R"({"2": {"80": "#80 <item>"}})"));
        // Tuning value 10 is written as a positive 2 but acts as a floor of -2.
        use_config({{10, 2}});
    }

    battle_text_scope_t texts_;
};

TEST_F(condition_item_guard, each_weapon_the_player_wears_above_the_floor_loses_a_point)
{
    item_container_t& items = items_container().view_for_update();
    // The first dagger goes from 3 to 2 and the third from -1 to -2. The second is already at the
    // floor, and the last two are not the hero's, so exactly two lines are expected.
    items.records = {worn_dagger(kHero, 3), worn_dagger(kHero, -2), worn_dagger(kHero, -1),
                     worn_dagger(kCompanion, 3), worn_dagger(0, 3)};
    use_skill_rows({condition_row(kItemGuard, 100.0f)});
    const auto run = use_skill(kSkill, *goblin, {hero.get()});
    std::vector<std::int32_t> pluses;
    for (const item_t& item : items_container().view().records)
        pluses.push_back(item.words[1]);
    EXPECT_EQ(pluses, (std::vector<std::int32_t>{2, -2, -2, 3, 3})) << "tuning value 10 sets the floor at -2";
    const std::vector<std::u16string> lines = kind4_lines(run->order);
    ASSERT_EQ(lines.size(), 2u);
    // A result of 0 from rfind with start 0 means the line begins with this text; the weapon's
    // name after it is not checked.
    for (const std::u16string& line : lines)
        EXPECT_EQ(line.rfind(u"#80 [ffff40]", 0), 0u) << "the line names the weapon in the item colour";
    EXPECT_EQ(run->targets.front()->reacted, 1);
    EXPECT_FALSE(logic::carries_condition(*hero, kItemGuard)) << "it wears the weapons down instead";
}

TEST_F(condition_item_guard, nobody_else_and_no_bare_handed_player_is_touched)
{
    use_skill_rows({condition_row(kItemGuard, 100.0f)});
    item_container_t& items = items_container().view_for_update();
    items.records = {worn_dagger(kHero, -2)};
    const auto bare = use_skill(kSkill, *goblin, {hero.get()});
    EXPECT_TRUE(kind4_lines(bare->order).empty()) << "only a weapon above the floor lets it apply";
    EXPECT_EQ(items_container().view().records.front().words[1], -2);

    // This dagger is well above the floor, so only its wearer not being the player can keep it at
    // 3.
    items_container().view_for_update().records = {worn_dagger(kGoblin, 3)};
    const auto other = use_skill(kSkill, *hero, {goblin.get()});
    EXPECT_TRUE(kind4_lines(other->order).empty());
    EXPECT_FALSE(logic::carries_condition(*goblin, kItemGuard));
    EXPECT_EQ(items_container().view().records.front().words[1], 3);
}

struct flag_case_t {
    std::string name;
    bool hero_puts_it;
    bool already_carried;
    bool flagged;
};

TEST_F(condition_item_guard, a_newly_put_0x24000009_flags_an_npc_put_on_by_its_own_class)
{
    // The second and third cases each change one input of the first, so each shows one reason for
    // the flag to stay down.
    const std::vector<flag_case_t> cases = {
        {"by another NPC", false, false, true},
        {"by the player", true, false, false},
        {"already carried", false, true, false},
    };
    use_skill_rows({condition_row(kFlagging, 100.0f)});
    for (const flag_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The same goblin serves every case and ends each one carrying the condition, so both the
        // condition and the flag are reset here.
        unit::remove_passives_of(*second_goblin, kFlagging);
        if (c.already_carried)
            unit::add_passives_of(*second_goblin, kFlagging, 5.0);
        second_goblin->ai().condition_flag = false;
        use_skill(kSkill, c.hero_puts_it ? static_cast<unit::unit_t&>(*hero) : *goblin, {second_goblin.get()});
        // The condition is carried in all three cases, so the flag cannot simply follow from
        // carrying it.
        EXPECT_TRUE(logic::carries_condition(*second_goblin, kFlagging));
        EXPECT_EQ(second_goblin->ai().condition_flag, c.flagged);
    }
}

}  // namespace

}  // namespace condition_fixture_values

}  // namespace rothmel::battle::test
