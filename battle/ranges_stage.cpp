#include "battle/ranges_stage.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/debug_log.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/unit/player_unit.h"
#include "battle/units_stage.h"
#include "battle/units_stage_battle.h"
#include "dungeon/floor.h"
#include "dungeon/floor_overlays.h"
#include "framework/core.h"
#include "framework/test_stage.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "zentlib/data/tables.h"

namespace rothmel::battle {
namespace {

constexpr double kFacingSeconds = 1.0;
constexpr std::int32_t kFacings = 8;
// Reachable cells in pale blue outlines; hit cells in the boxes' own colour.
constexpr std::uint32_t kReachColour = 0xFF80C0FFu;

// The demo skills whose range the table holds, in the table's order, the first of each range
// only: skills sharing a range reach the same cells, and a round stays short as the demo grows.
std::vector<info::skillinf_t> ranged_skills()
{
    std::vector<info::skillinf_t> skills;
    std::set<std::int32_t> ranges;
    for (const info::skillinf_t& skill : tables::btSkill)
        if (logic::load_range_table().has_id(skill.effective) && ranges.insert(skill.effective).second)
            skills.push_back(skill);
    return skills;
}

std::string cells_text(const std::vector<stratum::horizontal_t>& cells)
{
    std::string text;
    for (const stratum::horizontal_t cell : cells)
        text += (text.empty() ? "" : " ") + std::to_string(cell.x) + "," + std::to_string(cell.z);
    return text;
}

// Shows one skill at a time: the hero turns through the eight facings, a facing a second, with
// that skill's reach and hit cells over the floor; then the next skill, and round again.
class ranges_show_t final : public advancer::node_t {
public:
    explicit ranges_show_t(units_view_t view) : advancer::node_t(0), view_(view), skills_(ranged_skills())
    {
        if (skills_.empty())
            DebugPrintf("TestStage: ranges no demo skill has a range");
    }

    void advance(core::frame_t& frame) override
    {
        waited_ += frame.delta;
        if (skills_.empty() || (shown_ >= 0 && waited_ < kFacingSeconds))
            return;
        waited_ = 0.0;
        shown_ = (shown_ + 1) % (kFacings * static_cast<std::int32_t>(skills_.size()));
        show(skills_[static_cast<std::size_t>(shown_ / kFacings)], shown_ % kFacings);
    }

private:
    void show(const info::skillinf_t& skill, std::int32_t facing)
    {
        const std::shared_ptr<unit::player_unit_t> hero = view_.battle.player();
        stratum::floor_t* floor = view_.battle.system().floor_holder.floor.get();
        if (!hero || floor == nullptr)
            return;
        hero->dir = facing;
        const auto id = static_cast<Interface::unit_id_t>(hero->serial);
        view_.facade.implement().front->push(view_.facade.turn(id, static_cast<std::uint32_t>(facing), false, true));
        const logic::skill_targets_t targets = logic::preview_targets(skill, *hero, facing);
        std::vector<stratum::horizontal_t> hits;
        for (const logic::target_entry_t& entry : targets.entries)
            hits.insert(hits.end(), entry.cells.begin(), entry.cells.end());
        DebugPrintf("TestStage: ranges skill 0x%08x facing %d reaches %s; hits %s", static_cast<unsigned>(skill.id),
                    facing, cells_text(targets.cells).c_str(), cells_text(hits).c_str());
        overlays_.clear();
        overlays_.push_back(floor->cell_outlines(targets.cells, kReachColour));
        overlays_.push_back(floor->cell_boxes(hits));
    }

    units_view_t view_;
    std::vector<info::skillinf_t> skills_;
    std::vector<std::shared_ptr<void>> overlays_;
    std::int32_t shown_ = -1;  // skill index x 8 + facing
    double waited_ = 0.0;
};

void Decorate(std::string_view, core::core_t& core)
{
    const std::optional<units_view_t> view = DecorateUnitsView(core);
    if (!view)
        return;
    auto show = std::make_shared<ranges_show_t>(*view);
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallRangesStage()
{
    test_stage::stage_content_t content{[](std::string_view value) { return value == kRangesStageValue; }, Decorate};
    content.keepsCameraStill = true;
    test_stage::AddStageContent(std::move(content));
}

}  // namespace rothmel::battle
