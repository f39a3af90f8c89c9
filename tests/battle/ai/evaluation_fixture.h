// Test support for the NPCs' skill evaluation and the enemy's act: the targeting floor with the
// hero (moved next to the east room), a companion and two goblins; enemy kinds whose skills are
// attacks reaching the whole floor; kinds numbered like the game's unit numbers for the family
// rule; and the passives the evaluation, the back step and the thief's keeping away read.
//   x: 0 1 2 3 4 5 6 7 8 9 10 11
//   z=1  # A A A # # # # B B B  #
//   z=2  # A A A - - - - B B B  #
//   z=3  # A A A # # # # B B B  #
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "battle/actions/attack_fixture.h"
#include "battle/actions/skill_use_harness.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/logic/ai/evaluation_state.h"
#include "battle/logic/ai/enemy_act.h"
#include "battle/logic/ai/skill_evaluation.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/turn/warps.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kFirstAttack = 0x22000200;
inline constexpr std::int32_t kSecondAttack = 0x22000201;
inline constexpr std::int32_t kSkillSet = 0x22000202;
inline constexpr std::int32_t kSetMembers[] = {0x22000203, 0x22000204, 0x22000205};
inline constexpr std::int32_t kModeTwoAttack = 0x22000206;
inline constexpr std::int32_t kSightAttack = 0x22000207;  // needs an enemy in sight
inline constexpr std::int32_t kWeighedAttack = 0x22000208;  // weighed by the attack kind's test
inline constexpr std::int32_t kRatedAttack = 0x22000209;    // a usage-rate row beside the attack

inline constexpr std::int32_t kLazyGoblin = 0x21000110;    // the first attack never by chance
inline constexpr std::int32_t kSetHolder = 0x21000111;     // expands its skill set
inline constexpr std::int32_t kModeTwoHolder = 0x21000112; // only an attack of use mode 2
inline constexpr std::int32_t kEvenGoblin = 0x21000113;    // the first attack at 50 percent
inline constexpr std::int32_t kShortPatroller = 0x21000114;
inline constexpr std::int32_t kSightCompanion = 0x21000005;  // a companion with the sight attack
inline constexpr std::int32_t kWaryCompanion = 0x21000006;   // the weighed attack, then the second
inline constexpr std::int32_t kCautiousGoblin = 0x21000115;  // the rated attack, then the second
inline constexpr std::int32_t kForcingFirst = 0x24000100;  // kind 98: the first attack, chance 0.5
// The first attack only on units holding the mark (kind 116), or one of the marks listed (130).
inline constexpr std::int32_t kMarkRequired = 0x24000101;
inline constexpr std::int32_t kAnyMarkRequired = 0x24000102;
inline constexpr std::int32_t kMarkHeld = 0x24000103;  // a mark of a kind no rule reads
inline constexpr std::int32_t kMarkKind = 250;
// Kind 123 in mode 1: the first attack taken away on floors of type 7.
inline constexpr std::int32_t kNoFirstOnFloorSeven = 0x24000104;
inline constexpr std::int32_t kWithholdFirst = 0x24000105;  // kind 141: the first attack
// Kind 52 with a value: its carrier keeps away while it carries loot, and fights with empty hands.
inline constexpr std::int32_t kKeepsAwayWithLoot = 0x24000106;
inline constexpr std::uint8_t kFloorTypeSeven = 7;

// Unit numbers as the family rule reads them.
inline constexpr std::int32_t kFamilyHead = 312;
inline constexpr std::int32_t kFamilyLow = 115;
inline constexpr std::int32_t kFamilyHigh = 318;
inline constexpr std::int32_t kStranger = 205;
inline constexpr std::int32_t kOtherStranger = 207;

// An attack of 10 that always hits, over the whole floor, aimed at opponents.
inline info::skillinf_t floor_attack(std::int32_t id)
{
    info::skillinf_t row = attack_row({.f0 = 0x91, .hit = 100, .addend = 10.0f, .byte54 = 0x20});
    row.id = id;
    row.effective = logic::kRangeOpenFloor;
    return row;
}

// The AI weighs only rows with a hit test.
inline info::skillinf_t weighed(info::skillinf_t row)
{
    row.flags_85[0] = static_cast<std::uint8_t>(row.flags_85[0] | 0x10);
    return row;
}

// Kind 65, a further row of the skill: no effect of its own, the usage-rate rule under the
// skill's id.
inline info::skillinf_t usage_rate_row(std::int32_t id)
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = id | logic::kEffectRowBit;
    row.kind = 65;
    return weighed(row);
}

inline info::skillinf_t skill_set_row()
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = kSkillSet;
    row.kind = 40;
    const float weights[] = {1.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f};
    for (std::size_t k = 0; k < 3; ++k) {
        fields::write_at<std::int32_t>(row, 0x20 + 4 * k, kSetMembers[k]);
        fields::write_at<float>(row, 0x34 + 4 * k, weights[k]);
    }
    return row;
}

inline info::skillinf_t back_step_row()
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = logic::kBackStepSkill;
    row.kind = 3;
    fields::write_at<std::uint8_t>(row, 0x57, 0x40);
    return row;
}

inline info::masterinf_t master_of(std::int32_t kind, std::vector<masterinf_entry_t> entries)
{
    auto master = rothmel::test::blank<info::masterinf_t>();
    master.id = kind;
    for (std::size_t i = 0; i < entries.size(); ++i)
        master.entries[i] = entries[i];
    return master;
}

class evaluation_fixture : public skill_use_harness {
protected:
    void SetUp() override
    {
        skill_use_harness::SetUp();
        use_config({{3, 100}, {4, 100}});
        hero->move_to({7, 2});
    }

    void write_tables() override
    {
        info::unitinf_t set_holder = unit_record(kSetHolder, 0, 100.0f, 0);
        fields::write_at<std::uint8_t>(set_holder, 0x45, 0x80);
        info::unitinf_t short_patroller = unit_record(kShortPatroller, 0, 100.0f, 0);
        fields::write_at<std::uint8_t>(short_patroller, 0x48, 0x01);
        std::vector<info::unitinf_t> kinds{
            unit_record(kStranger, 0, 100.0f, 0),       unit_record(kOtherStranger, 0, 100.0f, 0),
            unit_record(kFamilyHead, 0, 100.0f, 0),     unit_record(kFamilyLow, 0, 100.0f, 0),
            unit_record(kFamilyHigh, 0, 100.0f, 0),     unit_record(kHero, 0, 150.0f, 0),
            unit_record(kCompanion, 1, 60.0f, 0),       unit_record(kGoblin, 0, 200.0f, 0),
            unit_record(kLazyGoblin, 0, 200.0f, 0),     set_holder,
            unit_record(kModeTwoHolder, 0, 200.0f, 0),  unit_record(kEvenGoblin, 0, 200.0f, 0),
            short_patroller,                            unit_record(kSightCompanion, 1, 60.0f, 0),
            unit_record(kWaryCompanion, 1, 60.0f, 0),   unit_record(kCautiousGoblin, 0, 200.0f, 0),
        };
        std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        folder_.write("btUnit", rothmel::test::fld1_of(kinds));
        tables::btUnit.invalidate();

        info::skillinf_t mode_two = floor_attack(kModeTwoAttack);
        fields::write_at<std::uint8_t>(mode_two, 0x4d, 0x80);
        info::skillinf_t sight_attack = floor_attack(kSightAttack);
        fields::write_at<std::uint8_t>(sight_attack, 0x50, 0x10);
        std::vector<info::skillinf_t> skills{floor_attack(kFirstAttack),   floor_attack(kSecondAttack), skill_set_row(),
                                             mode_two,                     sight_attack,                back_step_row(),
                                             weighed(floor_attack(kWeighedAttack)), floor_attack(kRatedAttack),
                                             usage_rate_row(kRatedAttack)};
        for (const std::int32_t member : kSetMembers)
            skills.push_back(floor_attack(member));
        use_skill_rows(skills);

        folder_.write("btMaster",
                      rothmel::test::fld1_of(std::vector<info::masterinf_t>{
                          master_of(kSightCompanion, {{kSightAttack, 1, 100, 100.0f}}),
                          master_of(kWaryCompanion, {{kWeighedAttack, 1, 100, 100.0f}, {kSecondAttack, 1, 100, 100.0f}}),
                          master_of(kCautiousGoblin, {{kRatedAttack, 1, 100, 100.0f}, {kSecondAttack, 1, 100, 100.0f}}),
                          master_of(kGoblin, {{kFirstAttack, 1, 100, 100.0f}, {kSecondAttack, 1, 100, 100.0f}}),
                          master_of(kLazyGoblin, {{kFirstAttack, 1, 100, 0.0f}, {kSecondAttack, 1, 100, 100.0f}}),
                          master_of(kSetHolder, {{kSkillSet, 1, 100, 50.0f}}),
                          master_of(kModeTwoHolder, {{kModeTwoAttack, 1, 100, 100.0f}}),
                          master_of(kEvenGoblin, {{kFirstAttack, 1, 100, 50.0f}, {kSecondAttack, 1, 100, 100.0f}}),
                      }));
        tables::btMaster.invalidate();

        // Sorted by id, as the table is searched.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kBlinding, 29, 0),
                                       passive_row(kBackStepSure, 158, 0, 0, 1.0f),
                                       passive_row(kForcingFirst, 98, kFirstAttack, 0, 0.5f),
                                       passive_row(kMarkRequired, 116, kMarkKind, kFirstAttack),
                                       passive_row(kAnyMarkRequired, 130, kMarkKind, kFirstAttack),
                                       passive_row(kMarkHeld, kMarkKind, 0),
                                       passive_row(kNoFirstOnFloorSeven, 123, kFloorTypeSeven, kFirstAttack, 0.0f, 1.0f),
                                       passive_row(kWithholdFirst, 141, kFirstAttack),
                                       passive_row(kKeepsAwayWithLoot, 52, 1),
                                   }));
        tables::btPassive.invalidate();
        write_usage_rates();
    }

    void TearDown() override
    {
        set_bt_param(nullptr);
        skill_use_harness::TearDown();
    }

    // The rated attack only below half HP: the friendly-unit chance of 1 lets it through there.
    void write_usage_rates()
    {
        auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
        root.put_string(std::to_string(kRatedAttack));
        auto param = root.begin_object();
        param.put_string("usage-rate");
        auto rule = param.begin_object();
        rule.put_string("life");
        rule.put_double(0.5);
        rule.put_string("friendly-unit");
        rule.put_double(1.0);
        rule.close();
        param.close();
        rothmel::test::bytes_t bytes;
        root.finish(bytes);
        folder_.write("btParam", bytes);
        set_bt_param(nullptr);
    }

    // The skill-set evaluation order is read from the action engine: high word 4 keeps the
    // list as the master record gives it.
    static void keep_list_order(unit::unit_t& unit) { unit.ai().action_engine.set_state(0x00000004'2545F491ull); }

    std::shared_ptr<unit::enemy_unit_t> enemy_of(std::int32_t kind, stratum::horizontal_t at)
    {
        return make_enemy(kind, 1, 0x0100, at);
    }

    // Every engine of the controller and its choice memory, to tell whether anything drew.
    struct engines_t {
        std::uint64_t move, pick, action, skill;
        std::uint8_t last_choice;
        std::int32_t streak;
        bool operator==(const engines_t&) const = default;
    };
    static engines_t engines_of(unit::unit_t& unit)
    {
        const logic::ai_t& ai = unit.ai();
        return {ai.move_engine.state(), ai.pick_engine.state(), ai.action_engine.state(), ai.skill_engine.state(),
                ai.choices.last, ai.choices.streak};
    }

    std::int32_t evaluate(unit::unit_t& unit, std::int32_t use_mode = 0, std::uint32_t min_candidates = 2)
    {
        logic::warpable_t warp;
        return logic::evaluate_skill_use(orders, action, unit, *hero, use_mode, warp, false, nullptr, min_candidates,
                                         -1, {0, 1, 1});
    }

    act::order_list_t orders;
    std::shared_ptr<act::action_t> action;
};

}  // namespace rothmel::battle::test
