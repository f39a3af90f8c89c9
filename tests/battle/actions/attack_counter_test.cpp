// The struck unit's counter-attack: the skill its passive-46 entry names hurts the striker or puts
// its conditions on it, announced by the entry's line, and only physical blows it may answer.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/actions/attack_fixture.h"
#include "battle/act/effect_suborders.h"
#include "battle/actions/struck_order.h"
#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/condition_put.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {

namespace attack_counter_test {

// Lands one blow on a target that carries a kind-46 passive and checks what the answering skill
// does to the striker and to the log. The entry's id leads to a btPassive row and that row's skill
// id to a btSkill row, so the tables must be in place before a unit strikes. strike builds the
// units and hands over to land, which takes the snapshots and fills a new order; lines_of then
// picks the log lines out of it. The second fixture brings tables of its own for survival at 1 HP
// and a worn weapon's lines.
constexpr std::int32_t kCounterBlow = 0x22000300;       // kind 2: a fixed 30
constexpr std::int32_t kCounterPoison = 0x22000301;     // kind 4: poison, sure to land
constexpr std::int32_t kPoison = 0x24000001;
constexpr std::int32_t kCounter = 0x25000201;           // counters with the blow
constexpr std::int32_t kPoisonCounter = 0x25000202;     // counters with the poison, announced
constexpr std::int32_t kAnnouncedCounter = 0x25000203;  // the blow, announced
constexpr std::int32_t kAnnouncement = 300;
constexpr std::int32_t kPresentation = 0x07000010;

// The parts of a counter entry that the cases vary. With the defaults the entry answers the plain
// striker with the fixed 30, announces nothing and lets a harmless blow pass.
struct entry_bytes_t {
    std::int32_t skill = kCounterBlow;
    std::int32_t race = 0;
    std::int32_t announcement = 0;
    std::uint8_t logs = 1;
    std::uint8_t remembers = 0;
    std::uint8_t unhurt = 0;
};

info::passiveinf_t counter_entry(std::int32_t source, const entry_bytes_t& bytes)
{
    info::passiveinf_t row = passive_row(source, 46, bytes.skill, bytes.race);
    fields::write_at<std::int32_t>(row, 0x18, bytes.announcement);
    fields::write_at<std::uint8_t>(row, 0x1c, bytes.logs);
    fields::write_at<std::uint8_t>(row, 0x1d, bytes.remembers);
    fields::write_at<std::uint8_t>(row, 0x1e, bytes.unhurt);
    return row;
}

info::skillinf_t counter_blow_row(std::int32_t presentation)
{
    // 0x90 is a fixed amount that ignores defence, so the counter takes exactly 30 and a striker
    // of 100 HP ends at 70. Neither the physical bit 0x01 nor the magical bit 0x02 is set.
    info::skillinf_t row = attack_row({.f0 = 0x90, .addend = 30.0f});
    row.id = kCounterBlow;
    fields::write_at<std::int32_t>(row, 0x08, presentation);
    return row;
}

info::skillinf_t counter_poison_row()
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = kCounterPoison;
    row.kind = 4;
    // In this kind-4 row offset 0x20 holds the condition's id, where an attack row keeps its flag
    // byte f0.
    fields::write_at<std::int32_t>(row, 0x20, kPoison);
    // Durations left to the table make the btCondition record necessary, which is why SetUp writes
    // poison_record.
    for (std::size_t offset : {0x24, 0x28, 0x2c})
        fields::write_at<std::int32_t>(row, offset, logic::kDurationFromTable);
    fields::write_at<float>(row, 0x34, 100.0f);
    for (std::size_t offset : {0x38, 0x3c, 0x40})
        fields::write_at<float>(row, offset, std::numeric_limits<float>::quiet_NaN());
    return row;
}

info::conditioninf_t poison_record()
{
    auto record = rothmel::test::blank<info::conditioninf_t>();
    record.id = kPoison;
    // Both halves of all six slots hold 5, the last pair at bytes 44 and 46, so the duration does
    // not depend on which slot is read.
    for (std::size_t slot = 0; slot < 6; ++slot) {
        fields::write_at<std::int16_t>(record, 24 + 4 * slot, 5);
        fields::write_at<std::int16_t>(record, 26 + 4 * slot, 5);
    }
    return record;
}

// The skip flag is shared with the suborder, not copied, so a test reads it as it stands once the
// blow is done. A line without a flag leaves the pointer null, hence the asserts before it is
// read.
struct line_t {
    std::u16string text;
    std::shared_ptr<const bool> skipped;
};

// The cast passes over suborders of other types, such as a shown effect, so an index into the
// result counts log lines and not suborders.
std::vector<line_t> lines_of(const act::action_t& order)
{
    std::vector<line_t> lines;
    for (const auto& suborder : order.suborders)
        if (const auto* line = dynamic_cast<const act::show_log_t<4>*>(suborder.get()))
            lines.push_back({std::u16string(line->text.view()), line->skip_flag});
    return lines;
}

class attack_counter_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        use_counter_tables(0);
        folder_.write("btCondition", rothmel::test::fld1_of(std::vector<info::conditioninf_t>{poison_record()}));
        tables::btCondition.invalidate();
        // The key 570426112 is kCounterBlow, 0x22000300, in decimal. Each template begins with its
        // own number, so an expected string also tells which line was logged.
        folder_.write("btText", text_document(R"({"1": {"570426112": "Riposte"},
            "2": {"14": "#14 <unit> <num>", "16": "#16 <unit> <num>", "168": "#168 <unit> <num> <skill>",
                  "300": "#300 <unit>"}})"));
    }

    // Only kCounter takes the caller's entry; the poison and the announced counter are the same at
    // each call. Both tables are rewritten whole and then invalidated, so that a case in a loop
    // does not meet the rows of the case before.
    void use_counter_tables(std::int32_t presentation, entry_bytes_t plain = {})
    {
        entry_bytes_t poison{.skill = kCounterPoison, .announcement = kAnnouncement};
        entry_bytes_t announced{.announcement = kAnnouncement};
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       counter_entry(kCounter, plain),
                                       counter_entry(kPoisonCounter, poison),
                                       counter_entry(kAnnouncedCounter, announced),
                                       passive_row(kPoison, 7, 0),
                                   }));
        tables::btPassive.invalidate();
        folder_.write("btSkill", rothmel::test::fld1_of(
                                     std::vector<info::skillinf_t>{counter_blow_row(presentation), counter_poison_row()}));
        tables::btSkill.invalidate();
    }

    // A blow of the amount from the striker at a 350-HP target carrying the counter.
    void strike(std::int32_t counter, attack_row_values_t values, float amount = 10.0f)
    {
        attacker_ = striker();
        defender_ = target(kTarget350);
        unit::add_passives_of(*defender_, counter, 1.0);
        land(values, amount);
    }

    // Sets the hit chance to 100 and the addend to amount, whatever the caller put in values, so
    // no case hangs on a miss. Snapshots, target list and order are renewed, which lets a loop
    // strike again and read the lines of the last blow alone.
    void land(attack_row_values_t values, float amount)
    {
        user_ = std::make_unique<unit::unit_snapshot_t>(attacker_);
        targets_.clear();
        targets_.push_back(std::make_unique<unit::unit_snapshot_t>(defender_));
        values.hit = 100;
        values.addend = amount;
        row_ = attack_row(values);
        order_ = std::make_unique<act::action_t>();
        EXPECT_TRUE(strike_first_target(*order_, *user_, targets_, row_));
    }

    std::shared_ptr<unit::enemy_unit_t> attacker_;
    std::shared_ptr<unit::enemy_unit_t> defender_;
    std::unique_ptr<unit::unit_snapshot_t> user_;
    logic::target_list targets_;
    info::skillinf_t row_{};
    std::unique_ptr<act::action_t> order_;
    battle_text_scope_t texts_;
};

struct answer_case_t {
    std::string name;
    attack_row_values_t blow;
    double striker_hp;
};

TEST_F(attack_counter_fixture, only_a_physical_blow_that_allows_it_is_answered)
{
    const std::vector<answer_case_t> cases = {
        {"physical blow", {.f0 = 0x91}, 70.0},
        {"magical blow", {.f0 = 0x92}, 100.0},
        {"a blow never countered", {.f0 = 0x91, .f1 = 0x02}, 100.0},
    };
    for (const answer_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        strike(kCounter, c.blow);
        // 340 in each case: the 10 landed, so an unhurt striker means that no answer came, not
        // that the blow missed.
        EXPECT_EQ(defender_->stored_hp(), 340.0);
        EXPECT_EQ(attacker_->stored_hp(), c.striker_hp);
    }
}

TEST_F(attack_counter_fixture, the_counter_hurts_the_striker_marks_it_and_logs_its_damage)
{
    strike(kCounter, {.f0 = 0x91});
    ASSERT_TRUE(order_->user.hp_change);
    EXPECT_EQ(order_->user.hp_change->delta, -30.0);
    EXPECT_EQ(attacker_->ai().result_flags, defender_->sides) << "the striker learns who hit it";
    const std::vector<line_t> lines = lines_of(*order_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, u"#14 [ff8000]" + attacker_->base_name() + u"[] 30");
    EXPECT_EQ(user_->defeated_by, nullptr);
    EXPECT_TRUE(order_->suborders.size() == 2u) << "no presentation for a skill without one";
}

struct filter_case_t {
    std::string name;
    entry_bytes_t entry;
    std::uint8_t f0;
    double striker_hp;
};

TEST_F(attack_counter_fixture, an_entry_answers_its_race_and_a_harmless_blow_only_when_it_says_so)
{
    // 0xb1 is 0x91 with the no-damage bit 0x20. The last entry's skill id becomes 0x22800300,
    // which no btSkill row here carries, so the striker keeps its 100.
    const std::vector<filter_case_t> cases = {
        {"another race", {.race = kListedRace}, 0x91, 100.0},
        {"a harmless blow", {}, 0xb1, 100.0},
        {"a harmless blow, countered anyway", {.unhurt = 1}, 0xb1, 70.0},
        {"an effect row in place of a skill", {.skill = kCounterBlow | 0x00800000}, 0x91, 100.0},
    };
    for (const filter_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_counter_tables(0, c.entry);
        strike(kCounter, {.f0 = c.f0});
        EXPECT_EQ(attacker_->stored_hp(), c.striker_hp);
    }
}

TEST_F(attack_counter_fixture, a_striker_that_survived_a_lethal_hit_is_not_answered)
{
    attacker_ = striker();
    // The mark of a striker that has outlived a lethal hit: the protected striker further down
    // ends its blow with this count at 1. It must be set after the unit is built and before land,
    // a gap that strike does not leave.
    attacker_->ai().strike_count = 1;
    defender_ = target(kTarget350);
    unit::add_passives_of(*defender_, kCounter, 1.0);
    land({.f0 = 0x91}, 10.0f);
    EXPECT_EQ(attacker_->stored_hp(), 100.0);
}

TEST_F(attack_counter_fixture, a_counter_that_fells_the_striker_is_remembered_when_the_entry_asks)
{
    use_counter_tables(0, {.remembers = 1});
    attacker_ = striker();
    // 20 HP are fewer than the counter's 30, so the striker falls; from 100 it would stand at 70,
    // with no defeat to remember.
    attacker_->set_stored_hp(20.0, false);
    defender_ = target(kTarget350);
    unit::add_passives_of(*defender_, kCounter, 1.0);
    land({.f0 = 0x91}, 10.0f);
    EXPECT_LT(attacker_->stored_hp(), 1.0);
    EXPECT_EQ(user_->defeated_by, defender_);
}

TEST_F(attack_counter_fixture, a_presented_counter_names_its_skill_and_shows_its_effect)
{
    use_counter_tables(kPresentation);
    strike(kCounter, {.f0 = 0x91});
    const std::vector<line_t> lines = lines_of(*order_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text,
              u"#168 [ff8000]" + attacker_->base_name() + u"[] 30 [ff80ff]Riposte[]");
    // The effect has to be the last suborder, behind both lines; lines_of does not count it.
    const auto* effect = dynamic_cast<const act::singly_so*>(order_->suborders.back().get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->id, kPresentation);
    EXPECT_EQ(effect->unit, static_cast<std::int32_t>(attacker_->serial));
    EXPECT_EQ(effect->cells, attacker_->area());
}

TEST_F(attack_counter_fixture, a_landed_counter_shows_its_first_announcement_only)
{
    strike(kAnnouncedCounter, {.f0 = 0x91});
    const std::vector<line_t> lines = lines_of(*order_);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].text, u"#300 [ff8000]" + attacker_->base_name() + u"[]");
    EXPECT_EQ(lines[2].text, u"#300 [ff8000]" + defender_->base_name() + u"[]");
    // The two values differ, so each announcement has a flag of its own: the line naming the
    // striker is shown and the one naming the counterer is skipped.
    ASSERT_TRUE(lines[1].skipped && lines[2].skipped);
    EXPECT_FALSE(*lines[1].skipped);
    EXPECT_TRUE(*lines[2].skipped);
}

TEST_F(attack_counter_fixture, a_condition_counter_poisons_the_striker_and_announces_after_it)
{
    strike(kPoisonCounter, {.f0 = 0x91});
    EXPECT_EQ(attacker_->stored_hp(), 100.0) << "no attack row";
    EXPECT_TRUE(logic::carries_condition(*attacker_, kPoison));
    const std::vector<line_t> lines = lines_of(*order_);
    ASSERT_EQ(lines.size(), 4u);
    const std::u16string counterer = u"#300 [ff8000]" + defender_->base_name() + u"[]";
    EXPECT_EQ(lines[2].text, counterer);
    EXPECT_EQ(lines[3].text, counterer);
    // Of the three flagged lines just one is shown. For a condition it is the last, where the
    // announced blow in the test above shows its first.
    ASSERT_TRUE(lines[1].skipped && lines[2].skipped && lines[3].skipped);
    EXPECT_TRUE(*lines[1].skipped) << "the first announcement was let go unshown";
    EXPECT_TRUE(*lines[2].skipped);
    EXPECT_FALSE(*lines[3].skipped) << "the announcement again, after the condition";
}


// A counter's blow lands as any blow does: the survival rule of protected units and the worn
// weapon's lines logged with it.
constexpr std::int32_t kProtectedStriker = 0x21000405;  // 20 HP, protected (byte 0x45 bit 0x40)
constexpr std::int32_t kRacedStriker = 0x21000406;      // of the listed race
constexpr std::int32_t kSparesRace = 0x25000204;        // kind 67: the listed race

// Replaces btUnit, btPassive, btSkill and btText whole, so a row that a test here needs must be
// listed again. The poison counter and the announced counter are left out; a test that uses either
// belongs with the base fixture.
class counter_landing_fixture : public attack_counter_fixture {
protected:
    void SetUp() override
    {
        attack_counter_fixture::SetUp();
        info::unitinf_t guarded = stat_record(kProtectedStriker, 20.0f, 40.0f, 10.0f);
        fields::write_at<std::uint8_t>(guarded, 0x45, 0x40);
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kDagger, 7, 0.0f, 0),
                                    stat_record(kStriker, 100.0f, 40.0f, 10.0f),
                                    stat_record(kTarget350, 350.0f, 10.0f, 10.0f, kListedRace),
                                    guarded,
                                    stat_record(kRacedStriker, 100.0f, 40.0f, 10.0f, kListedRace),
                                }));
        tables::btUnit.invalidate();
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kDagger, 67, kListedRace),
                                       counter_entry(kCounter, {}),
                                       passive_row(kSparesRace, 67, kListedRace),
                                   }));
        tables::btPassive.invalidate();
        // A physical blow, so that a race the counterer spares takes nothing.
        info::skillinf_t blow = counter_blow_row(0);
        // Takes the place of the 0x90 from counter_blow_row. Only the physical bit 0x01 is added,
        // so the amount stays a fixed 30 without defence.
        fields::write_at<std::uint8_t>(blow, 0x20, 0x91);
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{blow}));
        tables::btSkill.invalidate();
        folder_.write("btText", text_document(R"({"2": {"14": "#14 <unit> <num>", "172": "#172 <item> <unit>"}})"));
    }
};

TEST_F(counter_landing_fixture, a_counter_leaves_a_protected_striker_one_hp)
{
    attacker_ = make_enemy(kProtectedStriker, 1, 0x0100, {1, 1});
    defender_ = target(kTarget350);
    unit::add_passives_of(*defender_, kCounter, 1.0);
    land({.f0 = 0x91}, 10.0f);
    EXPECT_EQ(attacker_->stored_hp(), 1.0) << "the counter's 30 would have felled it";
    ASSERT_TRUE(system_.survivors.has_value());
    EXPECT_TRUE(system_.survivors->contains(attacker_->serial));
    EXPECT_EQ(attacker_->ai().strike_count, 1);
    ASSERT_TRUE(order_->user.hp_change);
    EXPECT_EQ(order_->user.down_mark, 0);
}

TEST_F(counter_landing_fixture, the_worn_weapons_line_follows_the_counters_own_blow)
{
    // The hero is the counterer here, while defender_ can hold enemy units only, so the test goes
    // through the steps of land by hand.
    const auto hero = make_player({2, 1});
    unit::add_passives_of(*hero, kCounter, 1.0);
    unit::add_passives_of(*hero, kSparesRace, 1.0);
    item_t dagger = make_item_ref(kDagger, 2);
    // Ties the dagger to the hero. The kind-67 row under the dagger's id then names the race it
    // spares, which the striker belongs to.
    dagger.words[0] = kHero;
    items_container().view_for_update().records = {dagger};
    attacker_ = make_enemy(kRacedStriker, 1, 0x0100, {1, 1});
    user_ = std::make_unique<unit::unit_snapshot_t>(attacker_);
    targets_.clear();
    targets_.push_back(std::make_unique<unit::unit_snapshot_t>(hero));
    row_ = attack_row({.f0 = 0x91, .hit = 100, .addend = 10.0f});
    order_ = std::make_unique<act::action_t>();
    EXPECT_TRUE(strike_first_target(*order_, *user_, targets_, row_));
    EXPECT_EQ(attacker_->stored_hp(), 100.0) << "the worn weapon spares the striker's race";
    const std::vector<line_t> lines = lines_of(*order_);
    // The checks count from the end, so the first blow may log more lines without harm; on a list
    // shorter than two, size() - 2 would wrap round.
    ASSERT_GE(lines.size(), 2u);
    const std::u16string striker = u"[ff8000]" + attacker_->base_name() + u"[]";
    EXPECT_EQ(lines[lines.size() - 2].text, u"#14 " + striker + u" 0");
    EXPECT_EQ(lines.back().text, u"#172 <item> " + striker);
    EXPECT_TRUE(user_->pending_logs.empty()) << "nothing waits for a later blow";
}

}  // namespace attack_counter_test

}  // namespace rothmel::battle::test
