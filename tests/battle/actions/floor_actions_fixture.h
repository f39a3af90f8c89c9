// Test support for the floor-wide and item-dropping actions: the skill-use harness with the battle
// texts those actions write (each keeps its placeholders visible), uses that come from a trap,
// and readers of the order's suborders by class.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/skill_use_harness.h"
#include "battle/actions/struck_order.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit/lower.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kFragilePotion = 0x210002e0;  // fragile, stacks to 9
inline constexpr std::int32_t kWornHelmet = 0x210002e1;  // worn in the second slot
inline constexpr std::int32_t kWornRing = 0x210002e2;    // worn in the third slot
inline constexpr std::int32_t kFragileRace = 0x21000061;

// Every item made here stacks to 9, the worn ones too, and has no race unless one is given.
inline info::unitinf_t floor_item_record(std::int32_t id, std::int32_t type, std::int32_t race = 0)
{
    info::unitinf_t record = unit_record(id, type, 0.0f, 0);
    record.race_id = race;
    record.stack_limit = 9;
    return record;
}

// The count is stored as given and is not held to the record's stack limit.
inline item_t item_stack(std::int32_t id, std::int32_t count)
{
    item_t item = make_item_ref(id, 2);
    item.stack.count = count;
    return item;
}

// The first word names the wearer. Extra flags are added to those the item already has, so none of
// them is lost.
inline item_t worn_item(std::int32_t id, std::int32_t wearer, std::uint32_t extra_flags = 0)
{
    item_t item = make_item_ref(id, 2);
    item.words[0] = wearer;
    item.flags |= extra_flags;
    return item;
}

// The keys of table 1 are ids in decimal: 553648864 is 0x210002e0, the fragile potion. A test that
// expects another unit or item by name needs its id added here in the same form.
inline const char* floor_action_texts()
{
    return R"({"1": {"553648129": "Hero", "553648130": "Ally", "553648385": "Goblin", "553648642": "Herb",
                     "553648641": "Dagger", "553648864": "Potion"},
               "2": {"16": "<unit> absorbs <num><col>", "17": "<unit> falls to <num>", "94": "Blocked by <str><col>",
                     "95": "<unit> lays a zone<col>", "96": "<unit> is sacrificed",
                     "103": "Items forgotten", "104": "Items dropped", "112": "Map forgotten", "113": "Radar lost",
                     "142": "Alert renewed", "143": "Alert!", "144": "Alert over",
                     "195": "<unit> deepens the loss", "196": "<unit> brings the loss",
                     "221": "Dropped <item>", "228": "Took off <item>",
                     "239": "<unit> keeps time still", "240": "<unit> stops time",
                     "246": "<item> broke", "247": "<num> of <item> broke",
                     "257": "Silence renewed", "258": "Silence!", "259": "Silence over",
                     "500": "Custom <unit>", "501": "<unit> used <item>", "502": "Traps by <unit>"}})";
}

// Instances of a suborder template with different numbers are different classes, so the exact one
// must be asked for. The pointers are borrowed from the order and do not outlive it.
template <class Suborder>
std::vector<const Suborder*> suborders_of_class(const act::action_t& order)
{
    std::vector<const Suborder*> found;
    for (const auto& suborder : order.suborders)
        if (const auto* as = dynamic_cast<const Suborder*>(suborder.get()))
            found.push_back(as);
    return found;
}

// A floor item placed where it was asked, or nothing while `refuse_floor_items` is set.
struct placed_item_t {
    std::int32_t id = 0;
    stratum::horizontal_t cell;
    std::int32_t mode = 0;
};

// Drops go through the system's hook for floor items, which this fixture fills in. A test can
// check what was asked for in placed, or what now lies on the floor through floor_items().
class floor_actions_fixture : public skill_use_harness {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the texts, the bag and the hook below are put into
        // what it prepares.
        skill_use_harness::SetUp();
        folder_.write("btText", text_document(floor_action_texts()));
        // The bag starts empty, so whatever a test finds in it was put there by the test or by the
        // skill.
        items_container().view_for_update().records.clear();
        system_.hooks.add_floor_item.set([this](const item_t& item, stratum::horizontal_t cell, std::int32_t mode,
                                                const std::shared_ptr<void>&) {
            // A refusal returns before anything is recorded, so it leaves neither an entry in
            // placed nor an item among the lowers, and the caller gets an empty placement.
            if (refuse_floor_items)
                return floor_item_placement_t{};
            placed.push_back({item.id, cell, mode});
            auto floor_item = std::make_shared<unit::litem_t>(
                unit::object_init_t{&system_, system_.take_serial(), item.info, cell.x, cell.z}, item);
            // The item is really added to the lowers, so later steps of the same use can meet it
            // there.
            system_.lowers.add(floor_item);
            return floor_item_placement_t{floor_item, nullptr};
        });
    }

    // The units and items of these tests; a fixture that needs more adds its own.
    static std::vector<info::unitinf_t> unit_rows()
    {
        return {unit_record(kHero, 0, 150.0f, 0), unit_record(kCompanion, 1, 60.0f, 0),
                unit_record(kGoblin, 0, 200.0f, 0), floor_item_record(kDagger, 7),
                floor_item_record(kHerb, 6),              floor_item_record(kFragilePotion, 6, kFragileRace),
                floor_item_record(kWornHelmet, 8),            floor_item_record(kWornRing, 9)};
    }

    // The list of rows is static and not virtual, so this method uses the one above. A fixture
    // with its own rows must override this method as well, as hiding the list alone changes
    // nothing.
    void write_tables() override
    {
        // The file is written before the table is invalidated, so that the next read loads the new
        // rows.
        folder_.write("btUnit", rothmel::test::fld1_of(unit_rows()));
        tables::btUnit.invalidate();
    }

    // This is the live list and not a copy: changes made through it are what the skill sees.
    static std::vector<item_t>& bag() { return items_container().view_for_update().records; }

    // The lowers also hold objects such as traps; the cast passes over anything that is not an
    // item. The shared pointers keep the items alive even if they leave the floor.
    std::vector<std::shared_ptr<unit::litem_t>> floor_items() const
    {
        std::vector<std::shared_ptr<unit::litem_t>> items;
        for (const auto& entry : system_.lowers.entries())
            if (auto item = std::dynamic_pointer_cast<unit::litem_t>(entry.object))
                items.push_back(item);
        return items;
    }

    std::vector<placed_item_t> placed;
    bool refuse_floor_items = false;

    // The use as a trap's: its power from a fixed record, touching its targets or not.
    std::unique_ptr<skill_use_run_t> use_skill_from_trap(std::int32_t skill, unit::unit_t& user,
                                                         const std::vector<unit::unit_t*>& targets,
                                                         bool affects_targets)
    {
        // The power record and the active flag are set between preparing and running, because the
        // actions are made from the use as it stands when it is run.
        std::unique_ptr<skill_use_run_t> run = prepare_use(skill, user, targets);
        run->skill_use->stats_record = &trap_stats_;
        run->skill_use->active = affects_targets ? 1 : 0;
        run_prepared(*run);
        return run;
    }

    // Makes the actions of a prepared use and runs the passes.
    static void run_prepared(skill_use_run_t& run)
    {
        // The finished list is stored in the run first, since the passes then work on it together
        // with the run's own order and targets.
        run.list = logic::make_actions(run.args(), logic::build_effect_list(*run.skill_use->skill), run.targets);
        run.reach = logic::run_action_passes(run.list, run.order, *run.skill_use, run.targets, {});
    }

    // All zero unless a test fills it in before the use. The run keeps a pointer to it, so it
    // lives in the fixture and not in the method.
    stat_block_t trap_stats_{};
    battle_text_scope_t texts_;
};

}  // namespace rothmel::battle::test
