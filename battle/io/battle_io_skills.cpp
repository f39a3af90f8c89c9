// The battle interface's skill slots: the player's skill list, whether a skill can be used now,
// its use as the player's turn, and its reach shown on the floor while a menu row holds it.
#include <memory>
#include <vector>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/io/battle_io.h"
#include "battle/io/carried_items.h"
#include "battle/io/item_throws.h"
#include "battle/io/skill_preview.h"
#include "battle/io/throw_arc.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/logic/turn/use_rows.h"
#include "battle/support/battle_main.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "dungeon/floor.h"
#include "presentation/hud/arrow.h"

namespace rothmel::battle {

namespace {

// The outlines of the reach and of the aim differ by colour, so both can show on the floor at
// once.
constexpr std::uint32_t kRangeColour = 0xffff8000;
constexpr std::uint32_t kAimColour = 0xffffff00;
// Calling a companion needs one on the floor to call.
constexpr std::int32_t kSummonSkill = 0x1000002C;

// The player faces south-east, south or south-west: a flight there ends under the balloon.
bool faces_south(const unit::player_unit_t& player) { return player.dir >= 3 && player.dir <= 5; }

// The floor's markers of the skill's reach from the player: the shared grid, the reach beyond
// the aim, the aim and the units hit; none without a floor.
io_t::preview_t reach_markers(main_t& driver, const info::skillinf_t& skill, unit::player_unit_t& player,
                              preview_form_t form)
{
    stratum::floor_t* floor = driver.system->floor_holder.floor.get();
    // The empty preview has a null page, which callers test before they add an arc.
    if (floor == nullptr)
        return {};
    // The form decides how the cells are worked out: skill_preview and throw_preview pass skill,
    // action_preview passes item.
    const preview_cells_t cells = preview_cells(skill, player, form);
    // Markers of differing types share one list as shared_ptr<void>, and the page's ownership of
    // the list keeps them alive. add_flight_arc casts the page back to exactly this vector type,
    // so the two must change together.
    auto markers = std::make_shared<std::vector<std::shared_ptr<void>>>();
    markers->push_back(floor->grid_lines());
    markers->push_back(floor->cell_outlines(cells.range, kRangeColour));
    markers->push_back(floor->cell_outlines(cells.aim, kAimColour));
    markers->push_back(floor->cell_boxes(cells.hits));
    DebugPrintf("battle: preview of skill 0x%08x facing %d: %zu cells in range, %zu aimed, %zu hit",
                static_cast<std::uint32_t>(skill.id), player.dir, cells.range.size(), cells.aim.size(),
                cells.hits.size());
    return {std::move(markers), cells.low};
}

// Adds the arc of a thrown flight from the player to the preview, logged with what flies; other
// flights have none.
void add_flight_arc(main_t& driver, const info::skillinf_t& flight, unit::player_unit_t& player, io_t::preview_t& preview,
                    const char* what, std::int32_t id)
{
    // An arrow needs the core to be made, so without one the preview keeps its floor markers and
    // gains no arc.
    if (flight.kind != logic::kThrownKind || driver.core == nullptr)
        return;
    const throw_arc_t arc = throw_arc(flight, player.position(), player.dir);
    // The cast is unchecked: the page must be non-null and come from reach_markers. The arrow
    // joins the shared list in place, so nothing has to be put back into the preview.
    std::static_pointer_cast<std::vector<std::shared_ptr<void>>>(preview.page)
        ->push_back(Interface::make_arrow(*driver.core, stratum::world_position(arc.start),
                                          stratum::world_position(arc.end), arc.height));
    // Dimming is only ever added here: facing 4 turns it on, while facing 2 keeps whatever the
    // cells had already asked for.
    preview.dim = preview.dim || faces_south(player);
    DebugPrintf("battle: throw arc of %s 0x%08x from %.2f,%.2f to %.2f,%.2f", what, static_cast<std::uint32_t>(id),
                arc.start.x, arc.start.z, arc.end.x, arc.end.z);
}

}  // namespace

void io_t::get_master_list(std::vector<entry_element_t>& out)
{
    // Cleared first, so a missing player or record leaves an empty list rather than the caller's
    // old entries.
    out.clear();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (unit != nullptr && unit->record != nullptr)
        out = masterinf_entries_in_range(unit->record->id, unit->highest_level(), 0);
}

bool io_t::can_use_skill(skill_t skill)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (skill == nullptr || unit == nullptr)
        return false;
    // The player's own attack is matched by id, not by row address, and is settled here: it needs
    // unsealed skills and skips both the companion test and the general one below.
    if (const info::skillinf_t* attack = unit->attack_skill().row; attack != nullptr && attack->id == skill->id)
        return logic::skills_unsealed(*unit);
    // An extra condition, not a shortcut: a summon that passes it must still pass the general
    // test.
    if (skill->id == kSummonSkill && !has_player())
        return false;
    return logic::can_use_skill(*unit, *skill);
}

// Checks just that the driver, the player and the skill exist; can_use_skill is not asked here, so
// a menu should ask it beforehand.
io_t::result_id io_t::use_skill(skill_t skill, completion_t)
{
    // These local shared pointers keep the driver and the player alive while the turn runs inside
    // use_skill_now.
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (driver == nullptr || unit == nullptr || skill == nullptr)
        return nothing;
    DebugPrintf("battle: the player uses skill 0x%08x from a menu facing %d", static_cast<std::uint32_t>(skill->id),
                unit->dir);
    unit::skill_use_t use(skill, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    driver_input_t in;
    driver->use_skill_now(*unit, in, use);
    return handed_to_battle;
}

io_t::result_id io_t::use_skill_ref(skill_t skill, std::int32_t index, std::int32_t, std::int32_t)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (driver == nullptr || unit == nullptr || skill == nullptr)
        return nothing;
    unit::skill_use_t use(skill, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    // The item is written into the use before the driver sees it. If the choice fails, the method
    // returns nothing and no turn is started.
    if (!unit::choose_carried_item(use, index))
        return nothing;
    DebugPrintf("battle: the player uses skill 0x%08x on carried item %d", static_cast<std::uint32_t>(skill->id), index);
    driver_input_t in;
    driver->use_skill_now(*unit, in, use);
    return handed_to_battle;
}

io_t::preview_t io_t::skill_preview(skill_t skill)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (skill == nullptr || driver == nullptr || unit == nullptr)
        return {};
    // No arc is added here, even for a skill of the thrown kind; action_preview is the one that
    // draws it.
    return reach_markers(*driver, *skill, *unit, preview_form_t::skill);
}

io_t::preview_t io_t::action_preview(skill_t skill, skill_t)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (skill == nullptr || driver == nullptr || unit == nullptr)
        return {};
    // One skill serves twice here, giving both the cells and the flight, unlike throw_preview,
    // which takes them from two skills.
    preview_t preview = reach_markers(*driver, *skill, *unit, preview_form_t::item);
    if (preview.page != nullptr)
        add_flight_arc(*driver, *skill, *unit, preview, "skill", skill->id);
    return preview;
}

// Two skills take part: mode 0's skill shapes the arc, and the item's own throw skill gives the
// cells. For an item of type 7 without the stronger-throw passive these are normally 0x10000020
// and 0x10000031.
io_t::preview_t io_t::throw_preview(std::int32_t index)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const item_t* item = carried_item(index);
    const info::skillinf_t* flight = throw_mode_skill(0);
    // All the lookups are made first and tested together; item_throwable comes last because it
    // needs the item to exist.
    if (driver == nullptr || unit == nullptr || item == nullptr || flight == nullptr || !item_throwable(*item, false))
        return {};
    const info::skillinf_t* skill = item_throw_skill(*item, *unit);
    // Without a throw skill the preview stays empty, and its null page then skips the arc as well.
    preview_t preview = skill != nullptr ? reach_markers(*driver, *skill, *unit, preview_form_t::skill) : preview_t{};
    if (preview.page != nullptr)
        add_flight_arc(*driver, *flight, *unit, preview, "carried item", item->id);
    return preview;
}

}  // namespace rothmel::battle
