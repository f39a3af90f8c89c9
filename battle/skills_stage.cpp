#include "battle/skills_stage.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/debug_log.h"
#include "battle/act/action.h"
#include "battle/act/battle_utilities.h"
#include "battle/logic/actions/action_passes.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/logic/actions/snapshot_vitals.h"
#include "battle/logic/targeting/action_unit_records.h"
#include "battle/support/log_entries.h"
#include "battle/text/battle_message.h"
#include "battle/unit/player_unit.h"
#include "battle/units_stage.h"
#include "battle/units_stage_battle.h"
#include "framework/core.h"
#include "framework/test_stage.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {
namespace {

constexpr double kUseSeconds = 1.0;
// The hero's swing, the motion its blows play with.
constexpr std::uint32_t kSwingMotion = 0x23000002;
constexpr std::int32_t kAttackKind = 2;
// Stat ids of the attack's base: the attacker's second or fourth stat, the target's third.
constexpr std::int32_t kPhysicalStat = 2;
constexpr std::int32_t kMagicalStat = 4;
constexpr std::int32_t kTargetDefence = 16;

enum class aim_t { nearest_enemy, user };

struct stage_skill_t {
    std::int32_t id;
    aim_t aim;
};

// The demo skills the hero uses in turn; a further skill joins with one line.
constexpr stage_skill_t kStageSkills[] = {
    {0x03000020, aim_t::nearest_enemy},  // the hero's sword
    {0x03000030, aim_t::nearest_enemy},  // the hero's poison strike
    {0x03000040, aim_t::user},           // the hero's heal
};

act::cell_rect_t cell_rect(const stratum::both_edge_t& cells) { return {cells.lo.x, cells.lo.z, cells.hi.x, cells.hi.z}; }

// The attack's numbers for this pair: scale x attack + addend, less half the defence, times the
// row's factor, and what the formula gives without the rolls.
std::string formula_text(const info::skillinf_t& row, const unit::unit_snapshot_t& user,
                         const unit::unit_snapshot_t& target, double estimate)
{
    const logic::attack_row_t attack(row);
    const std::int32_t stat = (attack.mode_flags() & logic::attack_flags::kMagical) ? kMagicalStat : kPhysicalStat;
    char text[160];
    std::snprintf(text, sizeof text, "%g x %g + %g - %g / 2, x %g = %g", static_cast<double>(attack.scale()),
                  logic::snapshot_stat(user, target, stat, 0.0), static_cast<double>(attack.addend()),
                  logic::snapshot_stat(user, target, kTargetDefence, 0.0), static_cast<double>(attack.factor()),
                  estimate);
    return text;
}

// One skill use a second, each a real use on the units stage's battle.
class skills_show_t final : public advancer::node_t {
public:
    explicit skills_show_t(units_view_t view) : advancer::node_t(0), view_(view) {}

    void advance(core::frame_t& frame) override
    {
        waited_ += frame.delta;
        Interface::implement_t& implement = view_.facade.implement();
        if (waited_ < kUseSeconds || !implement.front->engine->is_empty() || !implement.back->engine->is_empty())
            return;
        waited_ = 0.0;
        use(kStageSkills[next_]);
        next_ = (next_ + 1) % std::size(kStageSkills);
    }

private:
    std::shared_ptr<unit::unit_t> aimed_at(aim_t aim)
    {
        if (aim == aim_t::user)
            return view_.battle.player();
        return view_.battle.nearest_enemy();
    }

    void use(const stage_skill_t& skill)
    {
        const info::skillinf_t* row = find_skillinf(skill.id);
        const std::shared_ptr<unit::player_unit_t> hero = view_.battle.player();
        const std::shared_ptr<unit::unit_t> target = aimed_at(skill.aim);
        if (row == nullptr || !hero || !target) {
            DebugPrintf("TestStage: skills skill 0x%08x has no %s", static_cast<unsigned>(skill.id),
                        row == nullptr ? "row" : "user or target");
            return;
        }
        face(*hero, *target);
        auto order = std::make_shared<act::action_t>();
        act::order_list_t orders;
        std::optional<std::string> formula;
        unit::unit_snapshot_t user(hero);
        if (row->kind == kAttackKind)
            keep_standing(*row, user, target);
        logic::target_list targets;
        targets.push_back(std::make_unique<unit::unit_snapshot_t>(target));
        if (row->kind == kAttackKind)
            formula = formula_line(*row, user, *targets.front(), orders);
        dress(*order, *row, *hero, *target);
        const double before = target->hp();
        unit::skill_use_t skill_use(row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        logic::known_item_set_t known_items;
        const logic::action_args_t args{order.get(), &user, &known_items, &skill_use, nullptr, nullptr};
        logic::action_list_t list = logic::make_actions(args, logic::build_effect_list(*row), targets);
        logic::run_action_passes(list, *order, skill_use, targets, {});
        DebugPrintf("TestStage: skills use 0x%08x by unit %u on unit %u: hit state %d, HP %g -> %g%s%s",
                    static_cast<unsigned>(skill.id), hero->serial, target->serial,
                    order->targets.empty() ? -1 : logic::hit_state(order->targets.front()), before, target->hp(),
                    formula ? "; formula " : "", formula ? formula->c_str() : "");
        for (const auto& suborder : order->suborders)
            if (const auto* line = dynamic_cast<const act::show_log_t<0>*>(suborder.get()))
                DebugPrintfW(u"TestStage: skills log: %s", std::u16string(line->text.view()).c_str());
        orders.push_back(order);
        act::play_orders(&view_.facade, orders);
    }

    static double estimate(const info::skillinf_t& row, const unit::unit_snapshot_t& user,
                           const unit::unit_snapshot_t& target)
    {
        const logic::condition_source_t source(*user.unit);
        return logic::attack_damage({user, source, target, row, nullptr, target.hp_now()}).damage;
    }

    // The target comes back to its full HP when the blow might fell it: the stage shows blows,
    // not deaths. A critical blow ignores the defence, so twice the estimate is the margin.
    static void keep_standing(const info::skillinf_t& row, const unit::unit_snapshot_t& user,
                              const std::shared_ptr<unit::unit_t>& target)
    {
        if (target->hp() - 2.0 * estimate(row, user, unit::unit_snapshot_t(target)) >= 1.0)
            return;
        target->set_stored_hp(target->max_hp(), false);
        DebugPrintf("TestStage: skills unit %u back to %g HP", target->serial, target->hp());
    }

    // The formula's numbers as a line of the battle log ahead of the use's own lines.
    static std::string formula_line(const info::skillinf_t& row, const unit::unit_snapshot_t& user,
                                    const unit::unit_snapshot_t& target, act::order_list_t& orders)
    {
        const std::string formula = formula_text(row, user, target, estimate(row, user, target));
        bttext_message_t message{u"<skill>: " + std::u16string(formula.begin(), formula.end())};
        bttext_put_skill(message, row.id);
        orders.push_back(make_log_order_single(log_text_t(std::u16string_view(message.text))));
        return formula;
    }

    static void face(unit::unit_t& user, const unit::unit_t& target)
    {
        const stratum::horizontal_t from = user.position();
        const stratum::horizontal_t to = target.position();
        if (from != to)
            user.dir = act::dir8_from_offset(static_cast<float>(to.x - from.x), static_cast<float>(to.z - from.z));
    }

    // What the presentation needs of the use besides what the actions record: the acting unit,
    // the skill, its motion and the cells the camera looks at.
    static void dress(act::action_t& order, const info::skillinf_t& row, unit::unit_t& user, const unit::unit_t& target)
    {
        logic::fill_user(order.user, user, false);
        order.skill = row;
        order.motion_id = kSwingMotion;
        order.focus_unit = static_cast<std::int32_t>(target.serial);
        order.home_cells = cell_rect(user.area());
        order.focus_cells = cell_rect(target.area());
    }

    units_view_t view_;
    std::size_t next_ = 0;
    double waited_ = 0.0;
};

void Decorate(std::string_view, core::core_t& core)
{
    const std::optional<units_view_t> view = DecorateUnitsView(core);
    if (!view)
        return;
    auto show = std::make_shared<skills_show_t>(*view);
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallSkillsStage()
{
    test_stage::stage_content_t content{[](std::string_view value) { return value == kSkillsStageValue; }, Decorate};
    content.keepsCameraStill = true;
    test_stage::AddStageContent(std::move(content));
}

}  // namespace rothmel::battle
