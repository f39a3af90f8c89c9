/*
 * Plays a stage list through on a private battle, so that the targeting logic picks whom each
 * skill action hits. The constructor builds an open floor and places the list's units; then each
 * action is aimed, which rewrites its targets in place, and followed, which moves or removes the
 * units it struck. Both steps must run for one action before the next is aimed, since follow reads
 * the targets aim just wrote and later aims depend on where follow leaves the units. Two maps link
 * list ids and battle units, one by id and one by serial.
 */
#include "battle/act/stage_action_aim.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "battle/act/stage_order_makers.h"
#include "battle/battle_system.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/unit_init.h"
#include "dungeon/floor.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::act {
namespace {

constexpr std::uint32_t kStagePlayerSide = 0x01;
constexpr std::uint32_t kStageEnemySide = 0x0100;

// Every cell of the list's floor open, one room.
void fill_open_room(ROGUE::CRogueMap& map, std::int32_t width, std::int32_t height)
{
    // The floor is one block holding one room: rooms gives it as a single block, cell_rooms as the
    // full width and height in cells. A 12 by 8 floor gets 96 identical cells.
    map.columns = map.rows = 1;
    map.blocks.assign(1, ROGUE::rogue_block_t{ROGUE::kRoom, 1});
    map.rooms.assign(1, ROGUE::rogue_room_t{0, 0, 1, 1});
    map.cells_w = width;
    map.cells_h = height;
    map.cells.assign(static_cast<std::size_t>(width * height), ROGUE::floor_cell_t{0, ROGUE::kCellRoom, 1, 1});
    map.cell_rooms.assign(1, ROGUE::rogue_room_t{0, 0, width, height});
}

picojson::value cell_value(stratum::horizontal_t cell)
{
    return picojson::value(picojson::array{picojson::value(static_cast<std::int64_t>(cell.x)),
                                           picojson::value(static_cast<std::int64_t>(cell.z))});
}

std::int32_t read_whole(const picojson::object& entry, const char* key)
{
    // A missing key and a value of another type both read as 0, so callers can't tell either from
    // a written 0.
    const auto found = entry.find(key);
    return found != entry.end() && found->second.is<std::int64_t>() ? static_cast<std::int32_t>(found->second.get<std::int64_t>())
                                                                     : 0;
}

bool read_true(const picojson::object& entry, const char* key)
{
    const auto found = entry.find(key);
    return found != entry.end() && found->second.is<bool>() && found->second.get<bool>();
}

bool is_action(const picojson::object& entry)
{
    const auto kind = entry.find("order");
    return kind != entry.end() && kind->second.is<std::string>() && kind->second.get<std::string>() == "action";
}

picojson::array* targets_of(picojson::object& entry)
{
    // The pointer leads into the entry itself and is void once "targets" is assigned anew.
    const auto found = entry.find("targets");
    return found != entry.end() && found->second.is<picojson::array>() ? &found->second.get<picojson::array>() : nullptr;
}

// The side a unit's records in the list give it: the marked player's, a companion's side byte,
// else an enemy's.
std::uint32_t stage_side(const picojson::object& record)
{
    // The mark beats any side byte. Unmarked, a side of 2 stays 2, while 0, a missing side or 300
    // gives the enemy side, 0x0100.
    if (read_true(record, "marked"))
        return kStagePlayerSide;
    const std::int32_t side = read_whole(record, "side");
    return side > 0 && side <= 0xFF ? static_cast<std::uint32_t>(side) : kStageEnemySide;
}

void note_sides(const picojson::object& action, std::map<std::int32_t, std::uint32_t>& sides)
{
    // emplace keeps the first value, so the earliest record naming a unit settles its side and
    // later ones can't change it.
    sides.emplace(read_whole(action, "unit"), stage_side(action));
    const auto found = action.find("targets");
    if (found == action.end() || !found->second.is<picojson::array>())
        return;
    for (const picojson::value& target : found->second.get<picojson::array>())
        if (target.is<picojson::object>())
            sides.emplace(read_whole(target.get<picojson::object>(), "unit"), stage_side(target.get<picojson::object>()));
}

// The list's units on the open floor, and where the actions leave them.
class stage_aim_battle_t {
public:
    stage_aim_battle_t(const Interface::battle_script_t& script, const stage_batches_t& batches)
        : width_(batches.width), height_(batches.height)
    {
        system_.floor_holder.floor = std::make_unique<stratum::floor_t>(
            stratum::seed_words_t{}, nullptr, nullptr,
            [&script](ROGUE::CRogueMap& map) { fill_open_room(map, script.width, script.height); });
        // Sides are gathered from all batches before any unit is placed, because a unit receives
        // its side when it is made. No aim has run yet, so the targets read here are still the
        // list's own. Units that no action names become enemies.
        std::map<std::int32_t, std::uint32_t> sides;
        for (const std::vector<picojson::object>& batch : batches.batches)
            for (const picojson::object& entry : batch)
                if (is_action(entry))
                    note_sides(entry, sides);
        for (const presentation::unit_view_t& view : script.units)
            place(view, sides.contains(view.id) ? sides[view.id] : kStageEnemySide);
    }

    void aim(picojson::object& action, std::size_t batch)
    {
        const info::skillinf_t* skill = find_skillinf(read_whole(action, "skill"));
        const auto user = units_.find(read_whole(action, "unit"));
        Interface::cell_t cell;
        // An action without a known skill, a placed user or a valid cell keeps its listed targets;
        // follow still applies them afterwards. This also covers a user that an earlier action
        // downed, since remove takes it out of units_.
        if (skill == nullptr || user == units_.end() || !read_stage_cell(action, width_, height_, cell))
            return;
        // The action's own cell overrides wherever earlier pushes left the user, and it must be
        // set before the targets are collected from there.
        user->second->move_to({cell.x, cell.z});
        const std::int32_t facing = read_whole(action, "facing");
        user->second->dir = facing;
        // The seed depends on the skill's value alone, so a skill starts from the same seed in
        // whichever batch it is used.
        const logic::skill_targets_t found = logic::collect_targets_with_roll(
            *skill, logic::skill_roll_seed_init(static_cast<std::uint32_t>(skill->value)), *user->second, facing, false,
            false);
        const std::vector<std::int32_t> hit = hit_units(found);
        rewrite_targets(action, hit);
        log_aim(batch, skill->id, facing, hit);
    }

    // The cells the action's knock-backs and pile-ups end on; the units it downs leave the floor.
    void follow(const picojson::object& action)
    {
        const auto found = action.find("targets");
        if (found == action.end() || !found->second.is<picojson::array>())
            return;
        for (const picojson::value& value : found->second.get<picojson::array>()) {
            if (!value.is<picojson::object>())
                continue;
            const picojson::object& target = value.get<picojson::object>();
            // The target moves first, then the unit it ran into. A listed record keeps its "to"
            // cell through aiming; a plain strike has none, so its unit stays put.
            move_along(target);
            const auto pileup = target.find("pileup");
            if (pileup != target.end() && pileup->second.is<picojson::object>())
                move_along(pileup->second.get<picojson::object>());
            // Removal comes after the moves, as move_along finds units through units_. From then
            // on later skills can't hit this unit.
            if (read_true(target, "down"))
                remove(read_whole(target, "unit"));
        }
    }

private:
    void place(const presentation::unit_view_t& view, std::uint32_t sides)
    {
        const info::unitinf_t* record = find_unitinf(view.actor_id);
        // A unit without a table row is skipped rather than failing the stage; its own actions
        // then keep their listed targets, since aim doesn't find it.
        if (record == nullptr) {
            DebugPrintf("TestStage: actions unit %d has no record 0x%08x; no skill aims at it", view.id,
                        static_cast<unsigned>(view.actor_id));
            return;
        }
        unit::unit_init_t init = unit::make_unit_init(system_, record, {view.cell_x, view.cell_z},
                                                      static_cast<std::int32_t>(view.facing), sides, {1, 2, 3, 4}, nullptr);
        init.initial_level = 1;
        // Companions and the player's unit are built as this type too; what sets them apart in the
        // battle is the sides value in init.
        auto unit = std::make_shared<unit::enemy_unit_t>(init);
        system_.add_unit(unit);
        // Both maps need the entry: aim and the moves look a unit up by list id, while hit_units
        // turns the serials of found units back into list ids.
        units_[view.id] = unit;
        stage_ids_[unit->serial] = view.id;
    }

    void move_along(const picojson::object& record)
    {
        Interface::cell_t to;
        const auto unit = units_.find(read_whole(record, "unit"));
        // No "to" cell, an unreadable one or an unknown unit leaves everything where it is.
        if (unit != units_.end() && read_stage_cell(record, width_, height_, to, "to"))
            unit->second->move_to({to.x, to.z});
    }

    void remove(std::int32_t id)
    {
        const auto unit = units_.find(id);
        if (unit == units_.end())
            return;
        system_.remove_unit(unit->second->serial);
        units_.erase(unit);
    }

    // The stage ids of the units the entries hold, each once, in the entries' order.
    std::vector<std::int32_t> hit_units(const logic::skill_targets_t& found) const
    {
        // A unit found by several entries is kept at its first place. The order matters, because
        // rewrite_targets may make the first hit the focus.
        std::vector<std::int32_t> hit;
        for (const logic::target_entry_t& entry : found.entries)
            for (const std::shared_ptr<unit::unit_t>& unit : entry.units) {
                const auto id = stage_ids_.find(unit->serial);
                if (id != stage_ids_.end() && std::find(hit.begin(), hit.end(), id->second) == hit.end())
                    hit.push_back(id->second);
            }
        return hit;
    }

    // The list's own record of a unit hit, standing where the unit stands now; a plain strike
    // for a unit it does not name.
    picojson::value target_record(const picojson::array& listed, std::int32_t id) const
    {
        // The id must still be in units_, as at() throws otherwise; ids from hit_units taken just
        // before meet this.
        const unit::unit_t& unit = *units_.at(id);
        for (const picojson::value& value : listed)
            if (value.is<picojson::object>() && read_whole(value.get<picojson::object>(), "unit") == id) {
                // A copy is changed, so result, HP, "to" and "pileup" carry over and the cell
                // alone is replaced by where the unit stands after earlier actions.
                picojson::object record = value.get<picojson::object>();
                record["cell"] = cell_value(unit.position());
                return picojson::value(record);
            }
        picojson::object record;
        // Numbers are stored as int64 because read_whole accepts no other type and would read them
        // as 0.
        record["unit"] = picojson::value(static_cast<std::int64_t>(id));
        record["record"] = picojson::value(static_cast<std::int64_t>(unit.race()));
        record["cell"] = cell_value(unit.position());
        record["result"] = picojson::value(static_cast<std::int64_t>(1));
        // Without a "side" the record reads back as an enemy's in stage_side, so the byte is
        // written just for units that have one.
        if (unit::friendly_byte(unit.sides) != 0)
            record["side"] = picojson::value(static_cast<std::int64_t>(unit.sides & 0xFF));
        return picojson::value(record);
    }

    void rewrite_targets(picojson::object& action, const std::vector<std::int32_t>& hit) const
    {
        const picojson::array* listed = targets_of(action);
        // The new array is filled apart from the action and assigned at the end, because listed
        // points into the old array, which the assignment destroys.
        picojson::array targets;
        for (const std::int32_t id : hit)
            targets.push_back(target_record(listed != nullptr ? *listed : picojson::array{}, id));
        action["targets"] = picojson::value(targets);
        // With hits 4 and 7, a focus of 7 stays and a focus of 2 becomes 4. With no hits the focus
        // falls on the acting unit itself.
        const std::int32_t focus = read_whole(action, "focus");
        if (!hit.empty() && std::find(hit.begin(), hit.end(), focus) == hit.end())
            action["focus"] = picojson::value(static_cast<std::int64_t>(hit.front()));
        else if (hit.empty())
            action["focus"] = picojson::value(static_cast<std::int64_t>(read_whole(action, "unit")));
    }

    static void log_aim(std::size_t batch, std::int32_t skill, std::int32_t facing, const std::vector<std::int32_t>& hit)
    {
        std::string units;
        for (const std::int32_t id : hit)
            units += (units.empty() ? "" : " ") + std::to_string(id);
        // Batches count from 0 in the code and from 1 in the log, so index 0 is printed as batch
        // 1.
        DebugPrintf("TestStage: actions batch %zu skill 0x%08x facing %d hits [%s]", batch + 1,
                    static_cast<unsigned>(skill), facing, units.c_str());
    }

    std::int32_t width_;
    std::int32_t height_;
    system_t system_;
    std::map<std::int32_t, std::shared_ptr<unit::unit_t>> units_;  // by the list's unit id
    std::map<serial_t, std::int32_t> stage_ids_;
};

}  // namespace

void aim_stage_actions(const Interface::battle_script_t& units, stage_batches_t& batches)
{
    // One battle serves all batches, so pushes and removals in one batch carry over into the next.
    stage_aim_battle_t battle(units, batches);
    for (std::size_t batch = 0; batch < batches.batches.size(); ++batch)
        for (picojson::object& entry : batches.batches[batch]) {
            if (!is_action(entry))
                continue;
            battle.aim(entry, batch);
            battle.follow(entry);
        }
}

}  // namespace rothmel::battle::act
