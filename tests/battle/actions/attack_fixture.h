// Test support for the attack: an attacker and targets of known statistics, attack rows built
// byte by byte, and the stored seeds the attack's rolls step.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/support/seed_roles.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {

// Builds the inputs the attack tests share and makes their dice predictable. SetUp writes a unit
// table of known statistics and gives each attack roll a fixed seed word in the dungeon record. A
// test then places striker() and target(), turns an attack_row_values_t into a skill row with
// attack_row, and runs the attack. Comparing seed_now with stepped afterwards tells exactly how
// many draws a roll took.
inline constexpr std::int32_t kStriker = 0x21000401;  // second stat 40, third 10, 100 HP
inline constexpr std::int32_t kTarget350 = 0x21000402;
inline constexpr std::int32_t kTarget57 = 0x21000403;
inline constexpr std::int32_t kTarget50 = 0x21000404;
inline constexpr std::int32_t kListedRace = 0x28000077;
inline constexpr std::int32_t kAttackRow = 0x22000100;

inline info::unitinf_t stat_record(std::int32_t id, float hp, float attack, float defence, std::int32_t race = 0)
{
    // The two statistics lie outside what unit_record takes, so they are written over its result
    // by byte offset.
    info::unitinf_t r = unit_record(id, 0, hp, 0);
    fields::write_at<float>(r, 48, attack);
    fields::write_at<float>(r, 52, defence);
    fields::write_at<std::int32_t>(r, 0x1c, race);
    return r;
}

// Byte by byte, as the table holds it: the four flag bytes, the three percentages, scale,
// addend and factor; element none.
struct attack_row_values_t {
    // Tests fill these through designated initialisers, which C++ accepts only in declaration
    // order, so moving a member breaks the cases that name it.
    std::uint8_t f0 = 0x01;
    std::uint8_t f1 = 0;
    std::uint8_t f2 = 0;
    std::int8_t critical = 0;
    std::int8_t hit = 0;
    std::int8_t lethal = 0;
    float scale = 1.0f;
    float addend = 0.0f;
    std::int32_t listed_race = 0;
    std::uint8_t byte54 = 0x80;
};

inline info::skillinf_t attack_row(const attack_row_values_t& s)
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = kAttackRow;
    fields::write_at<std::int32_t>(row, 0x1c, 2);
    fields::write_at<std::uint8_t>(row, 0x20, s.f0);
    fields::write_at<std::uint8_t>(row, 0x21, s.f1);
    fields::write_at<std::uint8_t>(row, 0x22, s.f2);
    fields::write_at<std::int32_t>(row, 0x24, s.listed_race);
    fields::write_at<std::int8_t>(row, 0x28, s.critical);
    fields::write_at<std::int8_t>(row, 0x29, s.hit);
    fields::write_at<std::int8_t>(row, 0x2a, s.lethal);
    fields::write_at<float>(row, 0x34, s.scale);
    fields::write_at<float>(row, 0x38, s.addend);
    fields::write_at<float>(row, 0x3c, 1.0f);
    fields::write_at<std::int32_t>(row, 0x44, -1);
    fields::write_at<std::uint8_t>(row, 0x54, s.byte54);
    return row;
}

// Returns a reference into the record opened for update, so an assignment changes the stored seed
// itself; seed_now reads the same word without opening it for update.
inline std::uint32_t& stored_seed(seed_role_t role) { return dungeon_instance().for_update().words[seed_position(role)]; }
inline std::uint32_t seed_now(seed_role_t role) { return dungeon_instance().get().words[seed_position(role)]; }

// Runs a separate engine from the given state and leaves the stored seed alone. With 0 steps it
// gives the seed back, which is how a test states that nothing was drawn.
inline std::uint32_t stepped(std::uint32_t seed, int steps)
{
    xorshift32_t engine(seed);
    for (int i = 0; i < steps; ++i)
        engine();
    return engine.x;
}

class attack_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // This becomes the whole btUnit table, so the hero and the companion have to be listed
        // next to the attack's own units.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    stat_record(kStriker, 100.0f, 40.0f, 10.0f),
                                    stat_record(kTarget350, 350.0f, 10.0f, 10.0f, kListedRace),
                                    stat_record(kTarget57, 57.0f, 10.0f, 0.0f),
                                    stat_record(kTarget50, 50.0f, 10.0f, 0.0f),
                                }));
        // The role's number is added so that the three words differ. They must not be zero either,
        // since a xorshift engine never leaves that state.
        for (seed_role_t role : {seed_role_t::attack_hit, seed_role_t::critical, seed_role_t::lethal})
            stored_seed(role) = 0x2468ACEu + static_cast<std::uint32_t>(role);
    }

    // The striker at {1, 1} and the target at {2, 1} stand on neighbouring cells.
    std::shared_ptr<unit::enemy_unit_t> striker() { return make_enemy(kStriker, 1, 0x0100, {1, 1}); }
    std::shared_ptr<unit::enemy_unit_t> target(std::int32_t race) { return make_enemy(race, 1, 0x0100, {2, 1}); }
};

}  // namespace rothmel::battle::test
