/*
 * Registers a test-stage view that plays through a list of skills by itself. InstallKindsStage
 * adds the content; Decorate builds the units view and attaches one node to the core. On its turn
 * that node takes the next skill, readies hero and target, has the use turned into orders and
 * hands them to the facade. A new use waits for both the timer and the facade's front and back
 * engines, so none starts while either still has work.
 */
#include "battle/kinds_stage.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/debug_log.h"
#include "battle/act/action.h"
#include "battle/act/battle_utilities.h"
#include "battle/logic/actions/action_kinds.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/skills_stage_uses.h"
#include "battle/unit/player_unit.h"
#include "battle/units_stage.h"
#include "battle/units_stage_battle.h"
#include "framework/core.h"
#include "framework/test_stage.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "zentlib/data/tables.h"

namespace rothmel::battle {
namespace {

// The least time between two uses, not a fixed period: orders that play longer delay the next use
// further.
constexpr double kKindSeconds = 3.0;
// The use is announced, charged and carried out on the target it is given.
constexpr std::uint8_t kAnnounceUse = 0x01;
constexpr std::int32_t kCommitToTargets = 1;

struct kind_skill_t {
    std::int32_t kind = 0;
    const info::skillinf_t* row = nullptr;
};

// Each kind of the factory's table with its first demo skill, in the table's order.
std::vector<kind_skill_t> kind_skills()
{
    std::vector<kind_skill_t> skills;
    for (const logic::action_kind_t& kind : logic::action_kind_table()) {
        kind_skill_t entry{kind.kind, nullptr};
        for (const info::skillinf_t& skill : tables::btSkill)
            if (skill.kind == kind.kind) {
                // Points into tables::btSkill instead of copying the row, so the table must stay
                // in place as long as the list is used.
                entry.row = &skill;
                break;
            }
        if (entry.row == nullptr)
            DebugPrintf("TestStage: kinds view: kind %d has no demo skill", kind.kind);
        else
            skills.push_back(entry);
    }
    return skills;
}

// The hero's figures at their maxima, so that no cost stops a use.
void fill_hero(unit::player_unit_t& hero)
{
    hero.player_set_mp(hero.player_max_mp());
    hero.player_set_tp(hero.player_max_tp());
    hero.player_set_dp(hero.max_dp());
}

void face(unit::unit_t& user, const unit::unit_t& target)
{
    const stratum::horizontal_t from = user.position();
    const stratum::horizontal_t to = target.position();
    // Two units on the same spot give a zero offset, which has no direction, so the user keeps the
    // one it has.
    if (from != to)
        user.dir = act::dir8_from_offset(static_cast<float>(to.x - from.x), static_cast<float>(to.z - from.z));
}

// One kind's skill every few seconds, each once the last one's orders have played.
class kinds_show_t final : public advancer::node_t {
public:
    explicit kinds_show_t(units_view_t view) : advancer::node_t(0), view_(view), skills_(kind_skills()) {}

    void advance(core::frame_t& frame) override
    {
        // Time also counts while orders play. If they take 5 seconds, the 3 second wait is already
        // over and the next use starts on the first frame that finds both engines empty.
        waited_ += frame.delta;
        Interface::implement_t& implement = view_.facade.implement();
        // The test for an empty list must come first: it also keeps the index and the modulo below
        // from working with a size of 0.
        if (skills_.empty() || waited_ < kKindSeconds || !implement.front->engine->is_empty() ||
            !implement.back->engine->is_empty())
            return;
        waited_ = 0.0;
        use(skills_[next_]);
        // Moves on even when use() returned early for want of a hero, so that kind waits for the
        // next round. With three skills the index runs 0, 1, 2, 0.
        next_ = (next_ + 1) % skills_.size();
    }

private:
    void use(const kind_skill_t& entry)
    {
        const std::shared_ptr<unit::player_unit_t> hero = view_.battle.player();
        if (!hero) {
            DebugPrintf("TestStage: kinds view: no hero for kind %d", entry.kind);
            return;
        }
        std::shared_ptr<unit::unit_t> target = pick_target(view_.battle, stage_target_t::nearest_enemy, *hero);
        if (!target)
            target = hero;
        fill_hero(*hero);
        target->set_stored_hp(target->max_hp(), false);
        if (target != hero)
            face(*hero, *target);
        DebugPrintf("TestStage: kinds view: kind %d skill 0x%08x on unit %u", entry.kind,
                    static_cast<unsigned>(entry.row->id), target->serial);
        unit::skill_use_t skill_use(entry.row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        // A local copy, because execute_skill takes the flags through a pointer to non-const.
        std::uint8_t flags = kAnnounceUse;
        const logic::unit_list_t targets{target};
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        logic::execute_skill(orders, order, *hero, false, skill_use, nullptr, kCommitToTargets, 0, nullptr, &flags,
                             nullptr, &targets, nullptr, 0, 0, {});
        act::play_orders(&view_.facade, orders);
    }

    units_view_t view_;
    std::vector<kind_skill_t> skills_;
    std::size_t next_ = 0;
    // Starts at the full wait, so the first use need not sit out the interval.
    double waited_ = kKindSeconds;
};

void Decorate(std::string_view, core::core_t& core)
{
    const std::optional<units_view_t> view = DecorateUnitsView(core, arrange_skills_stage);
    if (!view)
        return;
    auto show = std::make_shared<kinds_show_t>(*view);
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    // A second shared reference to the node, held as long as the core keeps it in this list.
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallKindsStage()
{
    // The value must match exactly; a longer one that merely begins with it does not select this
    // view.
    test_stage::stage_content_t content{[](std::string_view value) { return value == kKindsStageValue; }, Decorate};
    content.keepsCameraStill = true;
    test_stage::AddStageContent(std::move(content));
}

}  // namespace rothmel::battle
