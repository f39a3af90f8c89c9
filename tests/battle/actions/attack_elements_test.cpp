// The element an attack takes (the row's, the user's own for -2, a used item's) and the attack
// rows that take their power from the item the skill is used with.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/actions/attack_fixture.h"
#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {

namespace attack_elements_test {

constexpr std::int32_t kFireStriker = 0x21000411;  // element 0; second stat 40
constexpr std::int32_t kPlainStriker = 0x21000412;
constexpr std::int32_t kWeakTarget = 0x21000413;  // defence 10
constexpr std::int32_t kSword = 0x26000411;       // a weapon of base value 20, element 1
constexpr std::int32_t kWeakToFire = 0x25000411;
constexpr std::int32_t kWeakToIce = 0x25000412;
constexpr std::int32_t kDoubling = 0x25000413;  // a physical attacker's bonus: twice the damage
constexpr std::int32_t kOwnElement = -2;

info::unitinf_t with_element(info::unitinf_t record, std::int8_t code)
{
    fields::write_at<std::int8_t>(record, 0x26, code);
    return record;
}

info::unitinf_t sword_record()
{
    info::unitinf_t r = with_element(unit_record(kSword, 7, 20.0f, 0), 2);
    r.stack_limit = 1;
    return r;
}

info::skillinf_t modifier_row()
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = kAttackRow + 1;
    row.kind = 1;
    return row;
}

class attack_elements_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    with_element(stat_record(kFireStriker, 100.0f, 40.0f, 10.0f), 1),
                                    stat_record(kPlainStriker, 100.0f, 40.0f, 10.0f),
                                    stat_record(kWeakTarget, 350.0f, 10.0f, 10.0f),
                                    sword_record(),
                                }));
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kWeakToFire, 44, 0, 0, 3.0f),
                                       passive_row(kWeakToIce, 44, 1, 0, 2.0f),
                                       passive_row(kDoubling, 96, 0, 0, 0.0f, 1.0f),
                                       passive_row(kSword, 96, 0, 0, 5.0f, 0.0f),
                                   }));
        target_ = make_enemy(kWeakTarget, 1, 0x0100, {2, 1});
        unit::add_passives_of(*target_, kWeakToFire, 1.0);
        unit::add_passives_of(*target_, kWeakToIce, 1.0);
        sword_.id = kSword;
        sword_.info = find_unitinf(kSword);
        sword_.flags = item_flags::individual;
    }

    // Each attacker on a cell of its own beside the target's row.
    std::shared_ptr<unit::enemy_unit_t> attacker(std::int32_t race)
    {
        return make_enemy(race, 1, 0x0100, {next_cell_++, 4});
    }

    double damage(const std::shared_ptr<unit::enemy_unit_t>& from, const info::skillinf_t& row,
                  const info::skillinf_t* modifier, const item_t* item)
    {
        const unit::unit_snapshot_t user(from);
        const unit::unit_snapshot_t aimed(target_);
        logic::condition_source_t source(*from);
        return logic::attack_damage({user, source, aimed, row, modifier, 350.0, false, false, false, item}).damage;
    }

    std::shared_ptr<unit::enemy_unit_t> target_;
    item_t sword_;
    std::int32_t next_cell_ = 1;
};

info::skillinf_t row_of_element(const attack_row_values_t& values, std::int32_t element)
{
    info::skillinf_t row = attack_row(values);
    fields::write_at<std::int32_t>(row, 0x44, element);
    return row;
}

TEST_F(attack_elements_fixture, a_row_of_the_users_own_element_takes_the_element_of_the_users_record)
{
    struct case_t {
        std::string name;
        std::int32_t striker;
        std::int32_t element;
        double damage;
    };
    // 40 - 10 / 2 = 35, times the target's weakness to the element taken.
    const case_t cases[] = {
        {"own element of a fire unit: fire", kFireStriker, kOwnElement, 105.0},
        {"own element of a unit without one: none", kPlainStriker, kOwnElement, 35.0},
        {"the row's own element whoever strikes", kFireStriker, 1, 70.0},
        {"no element", kFireStriker, -1, 35.0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(damage(attacker(c.striker), row_of_element({}, c.element), nullptr, nullptr), c.damage);
    }
}

TEST_F(attack_elements_fixture, an_item_row_takes_its_power_element_and_passives_from_the_used_item)
{
    const auto striker = attacker(kFireStriker);
    unit::add_passives_of(*striker, kDoubling, 1.0);
    const info::skillinf_t row = row_of_element({.f1 = 0x20, .scale = 1.5f, .addend = 4.0f}, kOwnElement);
    const info::skillinf_t modifier = modifier_row();
    // (4 + the sword's 20) x 1.5 = 36, no defence; the sword's own bonus (+5), not the striker's
    // doubling; the sword's element (weakness x2), not the striker's fire.
    EXPECT_EQ(damage(striker, row, &modifier, &sword_), (36.0 + 5.0) * 2.0);
    // Without a modifier, or without an item, the row strikes by the user's statistics.
    EXPECT_EQ(damage(striker, row, nullptr, &sword_), (1.5 * 40.0 + 4.0 - 5.0) * 2.0 * 3.0);
    EXPECT_EQ(damage(striker, row, &modifier, nullptr), (1.5 * 40.0 + 4.0) * 2.0 * 3.0);
    item_t unknown;
    unknown.id = 0x26000499;
    EXPECT_EQ(damage(striker, row, &modifier, &unknown), (1.5 * 40.0 + 4.0) * 2.0 * 3.0);
}

TEST_F(attack_elements_fixture, a_thrown_sword_lands_with_the_damage_of_the_sword)
{
    const auto striker = attacker(kPlainStriker);
    unit::unit_snapshot_t user(striker);
    logic::target_list targets;
    targets.push_back(std::make_unique<unit::unit_snapshot_t>(target_));
    const info::skillinf_t row = row_of_element({.f1 = 0x20, .hit = 100, .scale = 1.0f, .addend = 0.0f}, -1);
    const info::skillinf_t modifier = modifier_row();
    unit::skill_use_t use(&modifier, 0, 0, {}, 0);
    use.item = std::make_shared<item_t>(sword_);
    act::action_t order;
    logic::action_args_t args;
    args.order = &order;
    args.user = &user;
    args.skill_use = &use;
    args.effect = &row;
    args.modifier = &modifier;
    const std::unique_ptr<logic::action_t> action = logic::create_action(args);
    ASSERT_NE(dynamic_cast<logic::attack_t*>(action.get()), nullptr);
    logic::subject_ref_t subject = logic::append_subject(order, *target_);
    logic::hit_state(*subject) = logic::kHit;
    ASSERT_TRUE(action->compute_with_targets(subject, *targets[0], targets));
    // The sword's 20 and its own +5, doubled by the weakness to the sword's element; not the
    // striker's 40 less defence.
    EXPECT_EQ(target_->stored_hp(), 350.0 - 50.0);
}

}  // namespace attack_elements_test

}  // namespace rothmel::battle::test
