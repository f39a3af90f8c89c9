// The status figures through the data interface: what wearing, taking off, refining and whetting
// a piece previews is what the panel shows once it is done.
#include "zentlib/store/worn_figures.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "zentlib/store/data_io.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/store_io_fixture.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel {
namespace {
// Named apart: the batched build compiles these cases beside the other store tests.
namespace worn {

constexpr std::int32_t hero = 10;
constexpr std::int32_t sword = 0x26000501;
constexpr std::int32_t shield = 0x2a000501;
using figures_t = std::array<std::int32_t, 4>;
// The hero's own figures: HP, Damage, Guard and the fourth.
constexpr figures_t bare = {100, 10, 6, 4};

class WornFigures : public test::store_fixture_t {
protected:
    void SetUp() override
    {
        store_fixture_t::SetUp();
        auto wearer = test::item_record(hero, 1);
        wearer.stack_limit = 0xFF;  // every weapon type
        for (std::size_t i = 0; i < bare.size(); ++i)
            fields::write_at(wearer, 44 + 4 * i, static_cast<float>(bare[i]));
        // The sword: table value 4 in Damage, its own row +2 Damage, its set row +3 while worn.
        auto blade = test::item_record(sword, 7);
        blade.stack_limit = 0x01;
        fields::write_at(blade, 44, 4.0f);
        // The shield: table value 5 in Guard.
        auto guard = test::item_record(shield, 8);
        fields::write_at(guard, 44, 5.0f);
        folder.write("btUnit", test::fld1_of(std::vector{wearer, blade, guard}));
        folder.write("btPassive",
                     test::fld1_of(std::vector{test::passive_row({.source = sword, .kind = 1, .p1 = 1, .addend = 2.0f}),
                                               test::passive_row({.source = sword, .kind = 60, .p1 = sword,
                                                                  .addend = 3.0f, .rank = 1})}));
        set_ivalue(0, hero);
    }
    item_container_t& items() { return items_container().view_for_update(); }
    // The bag changed behind the store's back: the passive caches follow it.
    void put(const item_t& item)
    {
        items().push_copy(item);
        bump_state_revision();
    }
    camp::io_t::equip_preview_t preview(const item_t* candidate, bool replace)
    {
        camp::io_t::equip_preview_t out;
        io.get_equip_preview(out, hero, candidate, replace, 0);
        return out;
    }
    static figures_t previewed(const camp::io_t::equip_preview_t& p)
    {
        figures_t out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = p.values[i] + p.differences[i];
        return out;
    }

    test::store_io_t io;
};

struct figure_case_t {
    const char* name;
    std::vector<item_t> bag;
    // The bag entry previewed, or a copy of that entry raised to this plus and worn by nobody
    // (the whetstone's preview of a worn piece).
    std::size_t candidate;
    std::optional<std::int32_t> raised_to;
    bool replace;
    figures_t shows;
    figures_t previews;
};

TEST_F(WornFigures, EachPreviewReadsAsTheFiguresOnceDone)
{
    const std::vector<figure_case_t> cases = {
        {"wearing the sword", {individual(sword, 0, 0, 0, 0)}, 0, std::nullopt, true, bare, {100, 19, 6, 4}},
        {"taking the worn sword off", {individual(sword, hero, 0, 0, 0)}, 0, std::nullopt, false, {100, 19, 6, 4}, bare},
        {"the refined sword worn", {individual(sword, hero, 5, 0, 0)}, 0, std::nullopt, false, {100, 24, 6, 4}, bare},
        {"whetting the worn sword by three", {individual(sword, hero, 5, 0, 0)}, 0, 8, true, {100, 24, 6, 4},
         {100, 27, 6, 4}},
        {"a refined sword for the worn one",
         {individual(sword, hero, 0, 0, 0), individual(sword, 0, 2, 0, 0)}, 1, std::nullopt, true, {100, 19, 6, 4},
         {100, 21, 6, 4}},
        {"wearing the shield", {individual(shield, 0, 0, 0, 0)}, 0, std::nullopt, true, bare, {100, 10, 11, 4}},
        {"the refined shield worn beside the sword",
         {individual(sword, hero, 0, 0, 0), individual(shield, hero, 1, 0, 0)}, 1, std::nullopt, false,
         {100, 19, 12, 4}, {100, 19, 6, 4}},
    };
    for (const figure_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        items().records.clear();
        for (const item_t& item : c.bag) put(item);
        const item_t* entry = &items_container().view().records[c.candidate];
        item_t raised = *entry;
        if (c.raised_to) {
            raised.words[0] = 0;
            raised.words[1] = *c.raised_to;
        }
        const auto p = preview(c.raised_to ? &raised : entry, c.replace);
        EXPECT_EQ(p.values, c.shows);
        EXPECT_EQ(previewed(p), c.previews);
    }
}

// Worn, the figures are what the preview promised; taken off, what they were before.
TEST_F(WornFigures, WearingAndTakingOffReadAsTheirPreviews)
{
    put(individual(shield, hero, 0, 0, 0));
    put(individual(sword, 0, 3, 0, 0));
    const figures_t before = preview(nullptr, true).values;
    const figures_t wearing = previewed(preview(&items_container().view().records[1], true));
    ASSERT_NE(wearing, before);
    equipment_t(items()).equip(1, hero, false, {});
    EXPECT_EQ(preview(nullptr, true).values, wearing);
    EXPECT_EQ(previewed(preview(&items_container().view().records[1], false)), before);
    equipment_t(items()).unequip(1);
    EXPECT_EQ(preview(nullptr, true).values, before);
}

// Refining and whetting go through the interface's plus change: the worn piece's Damage follows.
TEST_F(WornFigures, APlusRaisedThroughTheInterfaceCounts)
{
    put(individual(sword, hero, 0, 0, 0));
    const std::int32_t damage = preview(nullptr, true).values[1];
    camp::io_t::command_result_t out;
    io.change_plus(out, items(), 0, 5);
    io.change_plus(out, items(), 0, 3);
    EXPECT_EQ(preview(nullptr, true).values[1], damage + 8);
}

// The worn pieces' texts name what is worn, in the places of their kinds.
TEST_F(WornFigures, TheWornPiecesAreNamedInTheirPlaces)
{
    put(individual(shield, hero, 0, 0, 0));
    const auto p = preview(nullptr, true);
    EXPECT_TRUE(p.worn_names[0].empty());
    EXPECT_FALSE(p.worn_names[1].empty());
}

}  // namespace worn
}  // namespace
}  // namespace rothmel
