#include "battle/duel_stage.h"

#include <optional>
#include <string>
#include <string_view>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "battle/btConfig.h"
#include "battle/duel_setup.h"
#include "battle/units_stage.h"
#include "battle/units_stage_battle.h"
#include "battle/unit/player_unit.h"
#include "framework/test_stage.h"
#include "presentation/hud/panel_commands.h"

namespace rothmel::battle {
namespace {

std::optional<duel_t> load_duel()
{
    std::uint32_t size = 0;
    const std::string path(kDuelListPath);
    const local_bytes_t bytes = LoadFile(std::u16string(path.begin(), path.end()), &size);
    if (!bytes) {
        DebugPrintf("TestStage: %s is missing; the battle view stays empty", kDuelListPath);
        return std::nullopt;
    }
    return read_duel(kDuelListPath, std::string_view(reinterpret_cast<const char*>(bytes.get()), size));
}

// Stand-ins for what the battle system fills, answering as the unset hooks do: no post-command
// step runs, the dungeon keeps no pending list, and a defeat pays the tuning's DP, rolls no drop,
// ends no group and takes no presentation record back. The enemies act as start-up lets them.
void fill_duel_stand_ins(units_stage_battle_t& battle)
{
    battle.driver().hooks.post_command_step.set([](std::int32_t, bool) {});
    system_hooks_t& hooks = battle.system().hooks;
    hooks.clear_dungeon_pending_list.set([] {});
    hooks.defeat_dp.set([](std::int32_t key) { return bt_config_int(static_cast<std::uint32_t>(key), 1); });
    hooks.defeat_record_roll.set([](std::int32_t, bool) { return 0; });
    hooks.defeat_count_roll.set([](bool, std::int32_t) { return 0; });
    hooks.last_of_group.set([](unit::unit_t&) { return false; });
    battle.system().actors.detach_presentation.set([](serial_t) {});
}

// The cockpit opens with the player's HP alone; the duel's MP and TP show at once, not only
// after the first command's costs.
void show_player_gauges(units_view_t& view)
{
    const std::shared_ptr<unit::player_unit_t> player = view.battle.player();
    if (!player)
        return;
    Interface::make_show_consumed_callback(view.facade, player->player_mp(), player->player_max_mp(), true)->function();
    Interface::make_tp_callback(view.facade, static_cast<std::int32_t>(player->serial), player->player_tp(),
                                player->player_max_tp(), true)
        ->function();
}

void Decorate(std::string_view, core::core_t& core)
{
    const std::optional<duel_t> duel = load_duel();
    if (!duel)
        return;
    std::optional<units_view_t> view = DecorateUnitsView(core, [&duel](units_stage_battle_t& battle) {
        fill_duel_stand_ins(battle);
        return arrange_duel(battle.system(), *duel);
    });
    if (view)
        show_player_gauges(*view);
}

}  // namespace

void InstallDuelStage()
{
    test_stage::stage_content_t content{[](std::string_view value) { return value == kDuelStageValue; }, Decorate};
    content.keepsCameraStill = true;
    test_stage::AddStageContent(std::move(content));
}

}  // namespace rothmel::battle
