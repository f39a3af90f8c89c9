/*
 * Matches the typed party words against a table and runs the action stored beside the matching
 * one. An action changes the stored figures of the player or the companions first, then queues the
 * HUD commands that show them, so it also works without a presentation. Level words end in the
 * heal, which has to come last because it fills the figures to the maxima of the new level. The
 * level-up and level-down words also set a flag in the field conditions, and that flag lets two
 * short words work without the key.
 */
#include "battle/debug/party_words.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/window_procedure.h"
#include "battle/battle_system.h"
#include "battle/debug/state_dump.h"
#include "battle/game_variables.h"
#include "battle/support/battle_main.h"
#include "battle/support/order_addressing.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "presentation/hud/hud_services.h"
#include "presentation/hud/panel_commands.h"
#include "presentation/interface/facade.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kMpStep = 2;
// Lower bound for the downward step only.
constexpr std::int32_t kLeastMaxMp = 2;

// Queued on the presentation's commands; nothing without a presentation.
void show(main_t& driver, const driver::node_ptr& command)
{
    if (driver.presentation != nullptr)
        driver.presentation->get_container()->push(command);
}

void show_player_hp(main_t& driver, unit::player_unit_t& player)
{
    // Tested here as well as in show, because the presentation is dereferenced to build the
    // commands before show is reached.
    if (driver.presentation == nullptr)
        return;
    const double maximum = player.max_hp();
    // Stored HP may lie above the maximum; 120 stored against a maximum of 100 is shown as 100.
    // The stored value is not changed.
    const double hp = std::min(player.stored_hp(), maximum);
    show(driver, driver.presentation->footer_hp(order_id(player), maximum, hp, 0));
    show(driver, Interface::make_player_hp_callback(*driver.presentation, hp, maximum, false));
}

void show_player_mp(main_t& driver, unit::player_unit_t& player)
{
    if (driver.presentation != nullptr)
        show(driver, Interface::make_show_consumed_callback(*driver.presentation, player.player_mp(),
                                                            player.player_max_mp(), false));
}

void show_player_tp(main_t& driver, unit::player_unit_t& player)
{
    if (driver.presentation != nullptr)
        show(driver, Interface::make_tp_callback(*driver.presentation, order_id(player), player.player_tp(),
                                                 player.player_max_tp(), false));
}

void show_player_dp(main_t& driver, unit::player_unit_t& player)
{
    if (driver.presentation != nullptr)
        show(driver, Interface::make_change_dp_callback(*driver.presentation,
                                                        static_cast<std::int32_t>(player.player_dp_raw()), false));
}

void set_valet_hp(main_t& driver, unit::unit_t& unit, double hp)
{
    // Chain walks hand over plain units; one that is no companion is passed over.
    auto* valet = dynamic_cast<unit::valet_unit_t*>(&unit);
    if (valet == nullptr)
        return;
    // Stored before the presentation is tested, so the HP changes even when nothing can be shown.
    valet->valet_set_hp(hp);
    if (driver.presentation == nullptr)
        return;
    const double maximum = valet->max_hp();
    // Read back from the unit instead of reusing the argument, so the footer and the panel show
    // what was really stored, cut at the maximum.
    const double shown = std::min(valet->stored_hp(), maximum);
    show(driver, driver.presentation->footer_hp(order_id(*valet), maximum, shown, 0));
    show(driver, Interface::make_valet_hp_callback(*driver.presentation, order_id(*valet), shown, maximum, false));
}

// Every figure of the party at its maximum. The maxima themselves are stored, not values past
// them, so nothing later reads an HP no unit can have.
void heal_party(main_t& driver, unit::player_unit_t* player)
{
    // The player may be missing; the companions are healed all the same.
    if (player != nullptr) {
        player->player_set_hp(player->max_hp());
        show_player_hp(driver, *player);
        player->player_set_mp(player->player_max_mp());
        show_player_mp(driver, *player);
        player->player_set_tp(player->player_max_tp());
        show_player_tp(driver, *player);
        player->player_set_dp(player->max_dp());
        show_player_dp(driver, *player);
    }
    chain_for_each(*driver.system, [&driver](unit::unit_t& valet) { restore_valet_hp(driver, valet); });
}

enum class drained_t { mp, dp, tp };

void drain(main_t& driver, unit::player_unit_t* player, drained_t what)
{
    if (player == nullptr)
        return;
    switch (what) {
    case drained_t::mp:
        player->player_set_mp(0);
        show_player_mp(driver, *player);
        return;
    case drained_t::dp:
        // A raw DP of zero or less is left as it is, while MP and TP are written in any case. The
        // gauge is shown anew either way.
        if (player->player_dp_raw() > 0.0f)
            player->player_set_dp(0.0f);
        show_player_dp(driver, *player);
        return;
    case drained_t::tp:
        player->player_set_tp(0);
        show_player_tp(driver, *player);
        return;
    }
}

// The maximum MP moved by the step; the MP the player had stays.
void move_max_mp(main_t& driver, unit::player_unit_t& player, std::int32_t step)
{
    // Read before the maximum changes and written back afterwards, so the step itself does not
    // count as a gain or loss of MP.
    const std::int32_t mp = player.player_mp();
    const std::int32_t maximum = player.player_max_mp();
    // Down from 3 gives max(1, 2) = 2, and down from 2 stays at 2; up from 10 gives 12.
    set_ivalue(kMaxMpVariable, step > 0 ? maximum + step : std::max(maximum + step, kLeastMaxMp));
    player.player_set_mp(mp);
    show_player_mp(driver, player);
}

// The difficulty's switch that keeps every level as it is.
constexpr std::uint32_t kLevelsFixed = 0x40;
// One target level for every companion, whereas the player is raised to a cap of its own.
constexpr std::int32_t kCompanionTopLevel = 99;

bool levels_fixed(main_t& driver) { return (driver.system->difficulty_flags() & kLevelsFixed) != 0; }

void set_player_level(main_t& driver, unit::player_unit_t& player, std::int32_t level)
{
    // A change of kind 0 shows nothing. Otherwise the level is read back from the player, since it
    // need not equal the level asked for.
    const level_change_t change = player.player_set_level(level);
    if (change.kind != 0 && driver.presentation != nullptr)
        show(driver, Interface::make_player_level_callback(*driver.presentation, player.level()));
}

void change_level(main_t& driver, unit::player_unit_t* player, std::int32_t delta)
{
    // With fixed levels, or without a player, only the heal below remains.
    if (player != nullptr && !levels_fixed(driver))
        set_player_level(driver, *player, player->level() + delta);
    heal_party(driver, player);
}

void raise_party_to_max_level(main_t& driver, unit::player_unit_t* player)
{
    // The switch holds for the player and the companions alike.
    if (!levels_fixed(driver)) {
        if (player != nullptr)
            set_player_level(driver, *player, player->level_cap());
        chain_for_each(*driver.system, [&driver](unit::unit_t& valet) { raise_valet_to_max_level(driver, valet); });
    }
    // After the raising, so that the maxima read by the heal belong to the new levels.
    heal_party(driver, player);
}

struct party_word_t {
    const char* word;
    const char* label;
    // The player is null when none is active, so an action has to test it before use. The system
    // is dereferenced without a test.
    void (*act)(main_t& driver, unit::player_unit_t* player);
};

// Tested in this order, so "vdying" is tried before "dying", whose letters it ends with.
constexpr party_word_t kPartyWords[] = {
    {"heal", "@HEAL", [](main_t& driver, unit::player_unit_t* player) { heal_party(driver, player); }},
    {"vdying", "@VDYING",
     [](main_t& driver, unit::player_unit_t*) {
         chain_for_each(*driver.system, [&driver](unit::unit_t& valet) { set_valet_hp_one(driver, valet); });
     }},
    {"dying", "@DYING",
     [](main_t& driver, unit::player_unit_t* player) {
         if (player == nullptr)
             return;
         player->player_set_hp(1.0);
         show_player_hp(driver, *player);
     }},
    {"zeromp", "@ZEROMP", [](main_t& driver, unit::player_unit_t* player) { drain(driver, player, drained_t::mp); }},
    {"zerodp", "@ZERODP", [](main_t& driver, unit::player_unit_t* player) { drain(driver, player, drained_t::dp); }},
    {"zerotp", "@ZEROTP", [](main_t& driver, unit::player_unit_t* player) { drain(driver, player, drained_t::tp); }},
    {"mpup", "@MPUP",
     [](main_t& driver, unit::player_unit_t* player) {
         if (player != nullptr)
             move_max_mp(driver, *player, kMpStep);
     }},
    {"mpdn", "@MPDN",
     [](main_t& driver, unit::player_unit_t* player) {
         if (player != nullptr)
             move_max_mp(driver, *player, -kMpStep);
     }},
    {"lvmx", "@LVMX", [](main_t& driver, unit::player_unit_t* player) { raise_party_to_max_level(driver, player); }},
    {"lvu", "@LVU",
     [](main_t& driver, unit::player_unit_t* player) {
         // Set before the level changes and whatever becomes of it: the short words are enabled
         // even when the levels are fixed. No word in these tables clears the flag again.
         driver.system->field_conditions.level_mode = true;
         change_level(driver, player, 1);
     }},
    {"lvd", "@LVD",
     [](main_t& driver, unit::player_unit_t* player) {
         driver.system->field_conditions.level_mode = true;
         change_level(driver, player, -1);
     }},
};

// The level mode's words, typed without the key.
constexpr party_word_t kQuickLevelWords[] = {
    {"lu", "@LU", [](main_t& driver, unit::player_unit_t* player) { change_level(driver, player, 1); }},
    {"ld", "@LD", [](main_t& driver, unit::player_unit_t* player) { change_level(driver, player, -1); }},
};

// The table's length is deduced from the array, so both tables run through the same loop and a new
// row needs no count.
template <std::size_t N>
bool run_words(main_t& driver, driver_input_t& in, const party_word_t (&words)[N])
{
    // The loop goes on after a match, so the result tells whether at least one word acted.
    bool acted = false;
    for (const party_word_t& command : words) {
        if (!MatchTypedKeyword(command.word))
            continue;
        // Written before the action, so the log shows the state that the word found.
        write_state_header(*driver.system, command.label);
        // The shared pointer is held until the action is over; the action itself gets only the raw
        // pointer.
        const std::shared_ptr<unit::player_unit_t> player = driver.system->active_player();
        command.act(driver, player.get());
        in.available = false;
        Interface::play_hud_sound(u"se001");
        acted = true;
    }
    return acted;
}

}  // namespace

void restore_valet_hp(main_t& driver, unit::unit_t& valet) { set_valet_hp(driver, valet, valet.max_hp()); }

void set_valet_hp_one(main_t& driver, unit::unit_t& valet) { set_valet_hp(driver, valet, 1.0); }

void raise_valet_to_max_level(main_t& driver, unit::unit_t& unit)
{
    // A unit that is no companion gives a null record, just like a companion without a stored one.
    // Past the next test both pointers are therefore valid.
    auto* valet = dynamic_cast<unit::valet_unit_t*>(&unit);
    dvalet_record_t* record = valet != nullptr ? find_companion_for_update(valet->valet_id) : nullptr;
    if (record == nullptr)
        return;
    const level_change_t change = set_companion_level(*record, kCompanionTopLevel);
    // A companion whose level did not change keeps its best as it is and gets no level display.
    if (change.kind == 0)
        return;
    raise_best_from_record(*record);
    if (driver.presentation != nullptr)
        show(driver, Interface::make_level_up_callback(*driver.presentation, order_id(*valet), valet->level()));
}

bool party_words_step(main_t& driver, driver_input_t& in, bool key_held)
{
    // With the key held only the long words are tested, even in the level mode; the short ones
    // need the key released.
    if (key_held)
        return run_words(driver, in, kPartyWords);
    // The mode is tested first, so outside it the typed keys are not compared with the short words
    // at all.
    return driver.system->field_conditions.level_mode && run_words(driver, in, kQuickLevelWords);
}

}  // namespace rothmel::battle
