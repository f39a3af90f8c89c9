// An enemy killed by its own turn's loss, through the real turn end, HP change and death
// processing: the orders in their order and what the party was paid.
#include <gtest/gtest.h>

#include "battle/act/actor_orders.h"
#include "battle/unit/death_core.h"
#include "battle/unit/npc_turn_end.h"
#include "tests/battle/defeat_fixture.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::test {
namespace {

// Runs one enemy's turn end over small tables and checks everything its death brings about. The
// fixture adds a passive that costs 5 HP a turn and the log text for it, example_lines reduces the
// order list to the kinds being compared, and the test then looks at the party's pay and the
// dropped item.
constexpr std::int32_t kTurnLoss = 0x24000070;  // kind 22 keyed by itself: -5 a turn

class TurnEndDefeat : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        info::passiveinf_t loss = passive_row(kTurnLoss, 22, kTurnLoss, 0, -5.0f, -5.0f);
        fields::write_at<float>(loss, 40, -5.0f);
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{loss}));
        std::string texts = defeat_texts_json();
        // The 6 characters replaced are the opening of section 2, written back with text 14 in
        // front of its other entries. If the opening were not found, replace would throw.
        texts.replace(texts.find("\"2\": {"), 6, "\"2\": {\"14\": \"#14 <unit> <num>\", ");
        folder_.write("btText", text_document(texts));
    }
};

// The orders of the kinds the example names, in their order, each with its text or amount.
std::vector<std::string> example_lines(const act::order_list_t& orders, const order_names_t& names)
{
    std::vector<std::string> lines;
    for (const auto& order : orders) {
        // Each order is rendered in a list of its own, so the front line is the one belonging to
        // it.
        const std::string line = order_lines({order}, names).front();
        if (const auto* change = dynamic_cast<const act::change_hp_t*>(order.get()))
            lines.push_back("change " + std::to_string(static_cast<int>(change->hp.delta)));
        else if (const auto* pop = dynamic_cast<const act::pop_hp_t*>(order.get()))
            lines.push_back("pop " + std::to_string(static_cast<int>(pop->hp.delta)));
        else if (dynamic_cast<const act::dead_anime_t*>(order.get()) != nullptr)
            lines.push_back("anime");
        else if (line.rfind("log", 0) == 0 || line.rfind("hide", 0) == 0 || line.rfind("discard", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

TEST_F(TurnEndDefeat, AnEnemyDyingOfItsTurnLossPaysThePartyAndDropsItsItem)
{
    auto player = make_player({9, 2});
    auto goblin = make_carrier(30);
    // The enemy has 3 HP and loses 5. The expected lines show -5, not -3: the loss is reported in
    // full rather than cut to the HP that was left.
    goblin->set_stored_hp(3.0, false);
    unit::add_passives_of(*goblin, kTurnLoss, 10.0);
    const order_names_t names{{id_of(*player), "hero"}, {id_of(*goblin), "goblin"}};

    act::order_list_t orders;
    unit::enemy_turn_end(*goblin, orders, nullptr);

    const std::string goblin_name = "[ff8000]Goblin[]";
    EXPECT_EQ((std::vector<std::string>{"log @goblin #14 " + goblin_name + " 5", "change -5", "pop -5",
                                        "log @goblin #106 " + goblin_name + " <num>", "anime",
                                        "log @goblin #20 [80ffff]Hero[] 5", "log @goblin #219 " + goblin_name + " 30",
                                        "discard @goblin!", "hide @goblin goblin 0"}),
              example_lines(orders, names));
    EXPECT_EQ(nullptr, system_.find_unit(goblin->serial));
    // The 5 and the 30 are the amounts named by log lines #20 and #219, so what was announced is
    // also what was stored.
    EXPECT_EQ(5, store_sections().pc.get().exp);
    EXPECT_EQ(30, get_ivalue(3));
    // The size is asserted first because the lines below index the first entry.
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ(kHerb, placed[0].id);
    EXPECT_EQ(unit::kDropCarried, placed[0].mode);
    EXPECT_EQ((stratum::horizontal_t{2, 2}), placed[0].cell) << "the cell it died on is free again";
}

}  // namespace
}  // namespace rothmel::battle::test
