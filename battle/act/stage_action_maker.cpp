/*
 * Turns one entry of a stage list into an action that can be played, or into null when a field is
 * malformed or out of range. make_stage_action reads the acting unit first and the targets next,
 * because the home cells, the thrown object and the warp's way back all come from the user, and
 * the focus cells from the targets. The readers report failure by returning false and may leave
 * their output half filled, so a failed entry is dropped whole. Optional members that are absent
 * leave the action's defaults in place.
 */
#include "battle/act/stage_action_maker.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/battle_utilities.h"
#include "battle/act/stage_order_makers.h"
#include "presentation/interface/battle_script.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::act {
namespace {

using Interface::read_int;
using Interface::read_number;

constexpr std::size_t kMaxStageTargets = 16;
constexpr std::size_t kMaxStageList = 16;

stratum::both_edge_t one_cell(const Interface::cell_t& cell)
{
    // The high edge lies one past the cell: cell (3,5) becomes lo (3,5), hi (4,6).
    return {{cell.x, cell.z}, {cell.x + 1, cell.z + 1}};
}

cell_rect_t cell_rect(const stratum::both_edge_t& cells)
{
    return {cells.lo.x, cells.lo.z, cells.hi.x, cells.hi.z};
}

// A list of whole numbers (absent: empty); false when it is not one or is too long.
bool read_stage_ints(const picojson::object& entry, const char* key, std::vector<std::int32_t>& out)
{
    const auto found = entry.find(key);
    // An absent key succeeds and leaves out as it was, so callers pass an empty vector and test it
    // for emptiness.
    if (found == entry.end())
        return true;
    if (!found->second.is<picojson::array>() || found->second.get<picojson::array>().size() > kMaxStageList)
        return false;
    for (const picojson::value& value : found->second.get<picojson::array>()) {
        // The range is checked on the 64-bit value before narrowing, so 2147483648 is refused
        // instead of turning into another number.
        if (!value.is<std::int64_t>() || value.get<std::int64_t>() < INT32_MIN || value.get<std::int64_t>() > INT32_MAX)
            return false;
        out.push_back(static_cast<std::int32_t>(value.get<std::int64_t>()));
    }
    return true;
}

const picojson::object* member_object(const picojson::object& entry, const char* key, bool& bad)
{
    // Null has two meanings, told apart by bad: absent leaves it unchanged, a member of the wrong
    // type sets it. It is not cleared here, so the caller must start it at false.
    const auto found = entry.find(key);
    if (found == entry.end())
        return nullptr;
    if (!found->second.is<picojson::object>()) {
        bad = true;
        return nullptr;
    }
    return &found->second.get<picojson::object>();
}

// The fields every record of a unit has: its id, record, side (the player's unit marked), cells
// before and after, and voices.
bool read_stage_record(const picojson::object& entry, std::int32_t width, std::int32_t height, pre_unit_t& record)
{
    Interface::cell_t cell, to;
    bool marked = false;
    std::int32_t side = 0;
    if (!read_stage_unit(entry, record.unit) || !read_int(entry, "record", record.sub_id, INT32_MIN, INT32_MAX) ||
        !read_stage_cell(entry, width, height, cell) || !read_stage_ints(entry, "voices", record.voice_kinds) ||
        !read_int(entry, "side", side, 0, 0xFF) || !read_stage_flag(entry, "marked", marked))
        return false;
    // The mark sets bit 0 on top of the side: side 4 marked gives 5, side 0 marked gives 1.
    record.flags = side | (marked ? 1 : 0);
    // A unit without a "to" ends where it began, so cells and cells2 come out equal; a "to" that
    // is present but unreadable fails the record.
    to = cell;
    if (entry.count("to") != 0 && !read_stage_cell(entry, width, height, to, "to"))
        return false;
    // An id without a table row is not refused here; the row is then null.
    record.row = find_unitinf(record.sub_id);
    record.cells = one_cell(cell);
    record.cells2 = one_cell(to);
    return true;
}

// [before, after, maximum] of HP; false when it is not such a triple.
bool read_stage_hp(const picojson::object& entry, const char* key, std::vector<std::int32_t>& hp)
{
    // An empty list counts as no HP and passes. [30, 12, 40] passes too, while [30, 12] has the
    // wrong length and [50, 12, 40] starts above its maximum.
    if (!read_stage_ints(entry, key, hp) || !(hp.empty() || hp.size() == 3))
        return false;
    return hp.empty() || (hp[2] > 0 && hp[0] >= 0 && hp[1] >= 0 && hp[0] <= hp[2] && hp[1] <= hp[2]);
}

// The unit a knocked-back target runs into, pushed on from its cell to its "to" cell; the
// target's "crash" HP show when they meet.
bool read_stage_pileup(const picojson::object& entry, std::int32_t width, std::int32_t height, subject_t& target)
{
    bool bad = false;
    const picojson::object* pushed_entry = member_object(entry, "pileup", bad);
    // Without a pileup, "crash" is not read at all; with one, it becomes mandatory.
    if (pushed_entry == nullptr)
        return !bad;
    auto pushed = std::make_shared<pileup_t>();
    std::vector<std::int32_t> crash_hp;
    // The crash HP come from the target's entry, not from the pushed unit's, because it is the
    // target that loses them.
    if (!read_stage_record(*pushed_entry, width, height, *pushed) || !read_stage_hp(entry, "crash", crash_hp) ||
        crash_hp.empty())
        return false;
    auto crash = std::make_unique<crash_t>();
    // The last argument is the signed change, after minus before: 30 to 12 gives -18.
    crash->damage = hp_ex(crash_hp[0], crash_hp[1], crash_hp[2], static_cast<double>(crash_hp[1]) - crash_hp[0]);
    // This link is weak, as crash_time has to lock it, so target.pileups below must keep the
    // pushed unit alive.
    crash->pileup = pushed;
    // Naming the target here makes show_crash treat this as the reacting unit's own crash, with
    // its extra wait.
    crash->unit = target.unit;
    crash->sub_id = target.sub_id;
    crash->row = target.row;
    crash->flags = target.flags;
    // The crash runs from the cell the pushed unit stood on to the cell where the target ended.
    crash->from_cells = pushed->cells;
    crash->to_cells = target.cells2;
    // The direction follows the target's own push: from (2,2) to (4,2) the offset is (2,0). It
    // relies on both cells having been set by read_stage_record.
    crash->direction = dir8_from_offset(static_cast<float>(target.cells2.lo.x - target.cells.lo.x),
                                        static_cast<float>(target.cells2.lo.z - target.cells.lo.z));
    target.crash = std::move(crash);
    target.pileups = std::move(pushed);
    return true;
}

bool read_stage_target(const picojson::value& value, std::int32_t width, std::int32_t height, subject_t& target)
{
    if (!value.is<picojson::object>())
        return false;
    const picojson::object& entry = value.get<picojson::object>();
    bool down = false;
    std::vector<std::int32_t> hp;
    if (!read_stage_record(entry, width, height, target) || !read_int(entry, "result", target.result, 0, 3) ||
        !read_stage_flag(entry, "down", down) || !read_stage_hp(entry, "hp", hp) ||
        !read_stage_pileup(entry, width, height, target))
        return false;
    // Without "hp" no change is added, which is not the same as a change of 0.
    if (!hp.empty())
        target.add_hp_change(static_cast<double>(hp[1]) - hp[0], 0, hp[0], hp[1], hp[2]);
    target.down_mark = down ? 1 : 0;
    return true;
}

bool read_stage_thrown(const picojson::object& entry, std::int32_t width, std::int32_t height, const user_t& user,
                       std::unique_ptr<thrown_t>& out)
{
    auto thrown = std::make_unique<thrown_t>();
    Interface::cell_t to;
    // These defaults hold when the keys are absent; they pass the range test below, which applies
    // to given and default values alike.
    double height_value = 0.0, count = 1.0, pace = 0.2;
    // The ranges are tested as a negated "all within", so a NaN, for which each comparison is
    // false, is refused as well.
    if (!read_stage_unit(entry, thrown->unit) || !read_stage_cell(entry, width, height, to, "to") ||
        !read_number(entry, "height", height_value) || !read_number(entry, "count", count) ||
        !read_number(entry, "pace", pace) || !read_int(entry, "kind", thrown->kind, 0, 3) ||
        !(height_value >= 0.0 && height_value <= 20.0 && count >= 0.0 && count <= 20.0 && pace >= 0.0 && pace <= 2.0))
        return false;
    // The flight starts from the user's cell before any move, so the user must have been read
    // already.
    thrown->from_cell[0] = user.cells.lo.x;
    thrown->from_cell[1] = user.cells.lo.z;
    thrown->to_cell[0] = to.x;
    thrown->to_cell[1] = to.z;
    thrown->height = static_cast<float>(height_value);
    thrown->count = static_cast<float>(count);
    thrown->pace = static_cast<float>(pace);
    thrown->arc = 1.0;
    out = std::move(thrown);
    return true;
}

bool read_stage_warp(const picojson::object& entry, std::int32_t width, std::int32_t height, const user_t& user,
                     std::shared_ptr<Interface::warp_t>& out)
{
    Interface::cell_t cell;
    std::int32_t direction = 0;
    if (!read_stage_cell(entry, width, height, cell) || !read_int(entry, "direction", direction, 0, 7))
        return false;
    auto destination = std::make_shared<Interface::warp_destination_t>();
    destination->x = cell.x;
    destination->z = cell.z;
    destination->direction = direction;
    // The way back is the user's starting cell and facing, taken from the action rather than from
    // the warp entry.
    destination->return_x = user.cells.lo.x;
    destination->return_z = user.cells.lo.z;
    destination->return_direction = user.facing;
    out = std::make_shared<Interface::warp_t>(user.unit, std::move(destination));
    return true;
}

bool read_stage_targets(const picojson::object& entry, std::int32_t width, std::int32_t height, action_t& action)
{
    const auto found = entry.find("targets");
    if (found == entry.end())
        return true;
    if (!found->second.is<picojson::array>() || found->second.get<picojson::array>().size() > kMaxStageTargets)
        return false;
    for (const picojson::value& value : found->second.get<picojson::array>()) {
        // Each target is added first and filled in place; back() is fetched anew each time, since
        // growing the vector can move its elements. A failure leaves the half-read target behind,
        // and the caller then drops the action.
        action.targets.emplace_back();
        if (!read_stage_target(value, width, height, action.targets.back()))
            return false;
        // The strike level ends as the highest result among the targets: results 0, 2 and 1 raise
        // it to 2 if it began lower.
        action.strike_level = std::max(action.strike_level, std::min(action.targets.back().result, 3));
    }
    return true;
}

bool read_stage_user(const picojson::object& entry, std::int32_t width, std::int32_t height, user_t& user)
{
    return read_stage_record(entry, width, height, user) && read_int(entry, "facing", user.facing, 0, 7);
}

}  // namespace

std::shared_ptr<order_t> make_stage_action(const picojson::object& entry, std::int32_t width, std::int32_t height)
{
    auto action = std::make_shared<action_t>();
    std::int32_t motion = 0, skill = 0;
    bool bad = false;
    if (!read_stage_user(entry, width, height, action->user) || !read_int(entry, "motion", motion, INT32_MIN, INT32_MAX) ||
        !read_int(entry, "skill", skill, INT32_MIN, INT32_MAX) ||
        !read_int(entry, "focus", action->focus_unit, 0, INT32_MAX) || !read_stage_targets(entry, width, height, *action) ||
        !read_stage_seconds(entry, "hold", action->hold_time))
        return nullptr;
    action->motion_id = static_cast<std::uint32_t>(motion);
    // Skill 0, or none given, means an action without a skill; any other id must be in the table
    // or the entry is refused.
    if (const info::skillinf_t* row = skill != 0 ? find_skillinf(skill) : nullptr)
        action->skill = *row;
    else if (skill != 0)
        return nullptr;
    action->home_cells = cell_rect(action->user.cells);
    // The focus falls back to the user's own cells when no target has the focus unit's id. A match
    // uses the target's starting cells, not those it is pushed to.
    action->focus_cells = action->home_cells;
    for (const subject_t& target : action->targets)
        if (target.unit == action->focus_unit)
            action->focus_cells = cell_rect(target.cells);
    // Without a "thrown" the flag keeps its value, and a bad one is remembered. The warp is then
    // skipped, since reading a good warp would overwrite the failure.
    if (const picojson::object* thrown = member_object(entry, "thrown", bad))
        bad = !read_stage_thrown(*thrown, width, height, action->user, action->thrown);
    if (const picojson::object* warp = member_object(entry, "warp", bad); warp != nullptr && !bad)
        bad = !read_stage_warp(*warp, width, height, action->user, action->warp);
    std::vector<std::int32_t> popped;
    if (bad || !read_stage_ints(entry, "popped", popped) || !read_stage_ints(entry, "valets", action->valet_ids))
        return nullptr;
    // popped_items is left unset for an absent or empty list, so when it is set it holds at least
    // one item.
    if (!popped.empty())
        action->popped_items = std::make_unique<std::vector<std::int32_t>>(std::move(popped));
    return action;
}

}  // namespace rothmel::battle::act
