// NPCs joining a use that calls for assistance: who answers, how far its skills reach, and the
// stamp that lets each NPC answer a use once.
#include "battle/logic/turn/assists.h"

#include <gtest/gtest.h>

#include "battle/battle_system.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace assists_test {

// A goblin strikes the hero with a row that calls for assistance, and the tests read what lands in
// system_.turn_step.follow_ups. The fixture prepares the calling row and gives a chosen unit a
// passive row that lets it answer, so an assistant has to stand in its place before
// give_assist_row measures its visibility. The stamps in ai().assist_serial and the round in
// system_.turn.current outlast a single strike, which is why the tests strike repeatedly and
// advance the round in between.
constexpr std::int32_t kAssisting = 0x24000094;
constexpr std::int32_t kAssistSkill = 0x22000192;

class assist_fixture : public use_fixture {
protected:
    void SetUp() override
    {
        use_fixture::SetUp();
        use_skill_rows({effect_row(kAssistSkill, 3)});
        calling = strike_row;
        // Bit 0x02 of byte 0x54 is what calls for help: 0x82 draws an assist, while 0x80 in the
        // table further down draws none.
        fields::write_at<std::uint8_t>(calling, 0x54, 0x82);
    }

    // The assistant's one row: the skill within `reach` cells at the level it sees the player from.
    void give_assist_row(unit::unit_t& assistant, std::int16_t reach)
    {
        // The level is measured from where the assistant stands now, so a unit moved after this
        // call keeps a row made for its old cell.
        const auto level = static_cast<std::int16_t>(logic::assist_visibility(system_, assistant));
        info::passiveinf_t row = passive_row(kAssisting, 126, 0, kAssistSkill);
        fields::write_at<std::int16_t>(row, 0x10, reach);
        fields::write_at<std::int16_t>(row, 0x12, level);
        fields::write_at<std::int32_t>(row, 0x18, static_cast<std::int32_t>(0x80000000u));
        fields::write_at<std::int32_t>(row, 0x1c, kAssistSkill);
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{row}));
        // Without this a table loaded earlier could still serve the previous reach.
        tables::btPassive.invalidate();
        grant(assistant, kAssisting);
    }

    void goblin_strikes_hero()
    {
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        use_at(calling, *goblin, {hero}, orders, order);
    }

    info::skillinf_t calling{};
};

TEST_F(assist_fixture, a_nearby_npc_assists_once_per_round_with_its_skill_on_itself)
{
    give_assist_row(*second_goblin, 3);
    goblin_strikes_hero();
    // Nothing drains the queue here, so through this reference its size runs 1, 1, 2 over the
    // three strikes.
    auto& queue = system_.turn_step.follow_ups;
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front().actor.lock(), second_goblin);
    EXPECT_EQ(queue.front().target.lock(), second_goblin);
    ASSERT_NE(queue.front().skill, nullptr);
    EXPECT_EQ(queue.front().skill->id, kAssistSkill);
    EXPECT_EQ(queue.front().announcement, logic::kAssistAnnouncement);
    EXPECT_EQ(goblin->ai().assist_serial, goblin->serial) << "the user is marked with the stamp";
    EXPECT_EQ(second_goblin->ai().assist_serial, goblin->serial);

    goblin_strikes_hero();
    EXPECT_EQ(queue.size(), 1u) << "the same stamp is answered once";
    ++system_.turn.current;
    goblin_strikes_hero();
    EXPECT_EQ(queue.size(), 2u) << "a new round renews the stamp";
}

TEST_F(assist_fixture, no_assist_out_of_reach_when_down_or_for_a_use_that_does_not_call)
{
    struct row_t {
        std::int16_t reach;
        std::uint8_t byte54;
        double hp;
        bool assisted;
    };
    // The first row is the working case; the others fail on reach 0, on the missing bit 0x02, and
    // on 0.5 hit points, which is above zero yet counts as down.
    for (const row_t& row : {row_t{1, 0x82, 100.0, true}, row_t{0, 0x82, 100.0, false},
                             row_t{3, 0x80, 100.0, false}, row_t{3, 0x82, 0.5, false}}) {
        SCOPED_TRACE(testing::Message() << row.reach << " " << int(row.byte54) << " " << row.hp);
        system_.turn_step.follow_ups.clear();
        ++system_.turn.current;
        const std::shared_ptr<unit::enemy_unit_t> assistant = enemy_at({9, 3});
        give_assist_row(*assistant, row.reach);
        assistant->set_stored_hp(row.hp, false);
        fields::write_at<std::uint8_t>(calling, 0x54, row.byte54);
        goblin_strikes_hero();
        const bool assisted = std::ranges::any_of(system_.turn_step.follow_ups, [&](const follow_up_request_t& request) {
            return request.actor.lock() == assistant;
        });
        EXPECT_EQ(assisted, row.assisted);
        // The assistant leaves so that cell (9, 3) is free for the next row's unit.
        system_.remove_unit(assistant->serial);
    }
}

TEST_F(assist_fixture, an_npc_next_to_the_player_sees_it_from_level_zero)
{
    second_goblin->move_to({2, 3});
    EXPECT_EQ(logic::assist_visibility(system_, *second_goblin), 0);
}

}  // namespace assists_test

}  // namespace rothmel::battle::test
