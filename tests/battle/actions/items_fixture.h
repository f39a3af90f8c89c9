// Test support for the actions on the party's items, money and detection: the skill-use harness
// with item records of the theft races, a burnable and a sweets kind, a thief that takes only
// one race, passives that guard against theft and curses, and every log line these actions write
// as "#id" followed by its placeholders.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "battle/actions/skill_use_harness.h"
#include "battle/actions/struck_order.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kBagPotion = 0x020002a0;     // race 0x21000060 (theft weight 20), stacks to 9
inline constexpr std::int32_t kBagScroll = 0x020002a1;     // race 0x21000040 (10)
inline constexpr std::int32_t kBagPebble = 0x020002a2;     // a race without a theft weight
inline constexpr std::int32_t kBagBlade = 0x020002a3;      // a weapon (type 7), race 0x21000020 (3)
inline constexpr std::int32_t kBagFirewood = 0x020002a4;   // burnable (race 0x21000062)
inline constexpr std::int32_t kBagCandy = 0x020002a5;      // the only kind of the sweets pool
inline constexpr std::int32_t kBagShield = 0x020002a6;     // armour (type 8)
inline constexpr std::int32_t kBagHerb = 0x020002a7;  // a stack kind known from the start
inline constexpr std::int32_t kPickyThief = 0x210001a0;  // takes only items of race 0x21000060
inline constexpr std::int32_t kTheftGuard = 0x240000a0;  // passive kind 12
inline constexpr std::int32_t kCurseGuard = 0x240000a1;  // passive kind 107
inline constexpr std::uint8_t kItemRowHitTest = 0x10;

inline info::unitinf_t bag_item_record(std::int32_t id, std::int32_t type, std::int32_t race)
{
    info::unitinf_t record = unit_record(id, type, 0.0f, 0);
    record.race_id = race;
    record.stack_limit = 9;
    return record;
}

// A known stack of the kind.
inline item_t stack_of(std::int32_t id, std::int32_t count)
{
    item_t item = make_item_ref(id, 2);
    item.stack.count = count;
    return item;
}

// A known piece of equipment worn by `owner` (0: not worn).
inline item_t piece_of(std::int32_t id, std::int32_t owner, bool cursed = false)
{
    item_t item = make_item_ref(id, 2);
    item.words[0] = owner;
    if (cursed)
        item.flags |= item_flags::locked;
    return item;
}

inline item_t unknown_copy(item_t item)
{
    item.flags = (item.flags & ~item_flags::identified) | item_flags::unidentified;
    return item;
}

inline std::vector<item_t>& party_bag() { return items_container().view_for_update().records; }

// Each line's text as "#id" and its placeholders, so that a check sees what went into it.
inline std::string item_texts_json()
{
    std::string group2;
    const auto line = [&](std::int32_t id, const char* placeholders) {
        group2 += (group2.empty() ? "\"" : ", \"") + std::to_string(id) + "\": \"#" + std::to_string(id) + placeholders +
                  "\"";
    };
    for (const int id : {82, 84, 174, 218})
        line(id, " <unit>");
    for (const int id : {83, 87, 98, 146, 149, 81, 100})
        line(id, " <item>");
    for (const int id : {7, 145, 147, 148})
        line(id, "");
    line(99, " <item> +<num>");
    line(101, " <item> to <item2>");
    line(216, " <num>");
    line(217, " <num>");
    line(86, " <unit> <item> <num>");
    line(248, " <item>");
    line(249, " <item> to <item2>");
    for (const int id : {252, 253, 254, 255})
        line(id, " <unit> <num>");
    line(288, " <str>");
    auto name = [](std::int32_t id, const char* text) {
        return "\"" + std::to_string(id) + "\": \"" + text + "\"";
    };
    const std::string group1 = name(kHero, "Hero") + ", " + name(kCompanion, "Pal") + ", " + name(kGoblin, "Goblin") +
                               ", " + name(kBagPotion, "Potion") + ", " + name(kBagScroll, "Scroll") + ", " +
                               name(kBagBlade, "Blade") + ", " + name(kBagFirewood, "Firewood") + ", " +
                               name(kBagCandy, "Candy") + ", " + name(kBagPebble, "Pebble") + ", " + name(kBagShield, "Shield");
    const std::string group0 = R"("297": "%s, %s", "298": "enemies", "299": "items", "300": "traps", "301": "snares", )"
                               R"("302": "stairs", "303": "walls")";
    return "{\"0\": {" + group0 + "}, \"1\": {" + group1 + "}, \"2\": {" + group2 + "}}";
}

class items_fixture : public skill_use_harness {
protected:
    // The units and items of these tests; a fixture that needs more adds its own.
    static std::vector<info::unitinf_t> unit_rows()
    {
        info::unitinf_t candy = bag_item_record(kBagCandy, 6, 0x21000030);
        fields::write_at<std::uint8_t>(candy, 74, 0x02);
        info::unitinf_t known_herb = bag_item_record(kBagHerb, 6, 0x21000040);
        known_herb.flags = 0x01;
        info::unitinf_t picky = unit_record(kPickyThief, 0, 200.0f, 0x02);
        return {
            unit_record(kHero, 0, 150.0f, 0),
            unit_record(kCompanion, 1, 60.0f, 0),
            unit_record(kGoblin, 0, 200.0f, 0),
            picky,
            bag_item_record(kBagPotion, 6, 0x21000060),
            bag_item_record(kBagScroll, 6, 0x21000040),
            bag_item_record(kBagPebble, 6, 0x21000099),
            bag_item_record(kBagBlade, 7, 0x21000020),
            bag_item_record(kBagFirewood, 6, 0x21000062),
            candy,
            bag_item_record(kBagShield, 8, 0x21000021),
            known_herb,
        };
    }

    void write_tables() override
    {
        write_units(unit_rows());
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kTheftGuard, 12, 0),
                                       passive_row(kCurseGuard, 107, 0),
                                   }));
        tables::btPassive.invalidate();
        folder_.write("btText", text_document(item_texts_json()));
        items_container().view_for_update().records.clear();
    }

    void write_units(std::vector<info::unitinf_t> units)
    {
        // The table is searched by id.
        std::ranges::sort(units, {}, &info::unitinf_t::id);
        folder_.write("btUnit", rothmel::test::fld1_of(units));
        tables::btUnit.invalidate();
    }

    // One row of the kind under the skill id, its words from P0 on and its float at 0x34.
    void use_row(std::int32_t skill, std::int32_t kind, std::vector<std::int32_t> words, float chance = 0.0f,
                 std::uint8_t flags_85 = kItemRowHitTest)
    {
        info::skillinf_t row = effect_row(skill, kind, flags_85);
        for (std::size_t i = 0; i < words.size(); ++i)
            fields::write_at<std::int32_t>(row, 0x20 + 4 * i, words[i]);
        if (words.size() <= 5)
            row.probability = chance;
        use_skill_rows({row});
    }

    battle_text_scope_t texts_;
};

inline constexpr float kWholeMode = std::numeric_limits<float>::quiet_NaN();

}  // namespace rothmel::battle::test
