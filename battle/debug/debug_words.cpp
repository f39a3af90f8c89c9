/*
 * Runs the typed words and the flight for one input step. debug_step first checks that the driver
 * has control, input is free and no result is stored; without the Applications key it tries just
 * the party words and the flight, with it the whole set in a fixed order. A word or key that ends
 * the battle stores its result in the result section before the driver is ended.
 */
#include "battle/debug/debug_words.h"

#include <string>

#include "app/window_procedure.h"
#include "battle/battle_amounts.h"
#include "battle/battle_core.h"
#include "battle/debug/floor_words.h"
#include "battle/debug/party_words.h"
#include "battle/debug/state_dump.h"
#include "battle/keys/key_states.h"
#include "battle/support/battle_main.h"
#include "input/input_devices.h"
#include "presentation/hud/hud_services.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

constexpr std::uint8_t kAppsKey = 0x5D;
constexpr std::uint32_t kEscapeKey = 0x1B;
constexpr std::int32_t kRightButton = 1;
// The pad's second button, counted from 1 as the bindings count.
constexpr std::int8_t kEscapePadButton = 2;
// The cast keeps the bit pattern, so the stored number is negative: -2147483647.
constexpr std::int32_t kAdvanceValue = static_cast<std::int32_t>(0x80000001u);

struct result_word_t {
    const char* word;
    const char* label;
    std::int32_t kind;
    std::int32_t value;
};
constexpr result_word_t kResultWords[] = {
    {"lose", "@LOSE", 3, 0}, {"run", "@RUN", 1, 0}, {"bye", "@BYE", 2, 0}, {"next", "@NEXT", 4, kAdvanceValue}};

bool apps_key_held() { return diApplication != nullptr && (diApplication->keys[kAppsKey] & 0x80) != 0; }

// A driver whose core is null or of another type counts as not forbidding saving; escape_allowed
// takes the same case as a refusal.
bool save_disabled(main_t& driver)
{
    const auto* core = dynamic_cast<battle_core_t*>(driver.core);
    return core != nullptr && core->save_disabled;
}

void toggle_save_switch(main_t& driver)
{
    // The refusal comes before the switch is touched, so it keeps its earlier state.
    if (save_disabled(driver)) {
        Interface::play_hud_sound(u"se003");
        return;
    }
    bool& on = battle_save_override();
    on = !on;
    Interface::play_hud_sound(on ? u"se001" : u"se002");
    write_state_header(*driver.system, on ? "@SAVE on " : "@SAVE off");
}

bool escape_allowed(main_t& driver)
{
    const auto* core = dynamic_cast<battle_core_t*>(driver.core);
    return core != nullptr && core->escape_allowed;
}

// The flight a battle that allows it offers on the Escape key, the right button or the pad's
// second button.
bool escape_step(main_t& driver, driver_input_t& in)
{
    // The input is tested again here because debug_step can reach this point after other words
    // have run in the same step.
    if (!in.available || !escape_allowed(driver))
        return false;
    if (!key_pressed(kEscapeKey) && !pointer_pressed(kRightButton) && !pair_pad_pressed({0, kEscapePadButton, 0}))
        return false;
    in.available = false;
    Interface::play_hud_sound(u"se002");
    // The same result as the word "run", but without a state header in the log.
    result_section().for_update().result = 1;
    driver.end_driver();
    return true;
}

}  // namespace

bool& battle_save_override()
{
    static bool on = false;
    return on;
}

bool finish_with_result(system_t& system, driver_input_t& in, const char* word, std::int32_t kind, std::int32_t value)
{
    // Without a match nothing is changed, so a caller can try one word after another on the same
    // input.
    if (!MatchTypedKeyword(word))
        return false;
    in.available = false;
    Interface::play_hud_sound(u"se001");
    auto& latest = result_section().for_update();
    if (kind == 3)
        latest.boss_alive = boss_alive(system);
    // The other kinds leave the stored value as it was, which is why debug_step sets it itself
    // after a defeat.
    if (kind == 4)
        latest.value = value;
    latest.result = kind;
    return true;
}

bool debug_step(main_t& driver, driver_input_t& in)
{
    // A result of -1 means that none is stored yet; once a word has stored one, later steps stop
    // here and cannot overwrite it.
    if (!driver.in_control || !in.available || result_section().get().result != -1)
        return false;
    if (!apps_key_held()) {
        party_words_step(driver, in, false);
        return escape_step(driver, in);
    }
    if (floor_jump_step(driver, in))
        return true;
    // A dump does not end the step: the words below and the flight are still tried.
    if (MatchTypedKeyword("dmp")) {
        write_state_header(*driver.system, "@DMP");
        write_state_dump(*driver.system, log_text);
        Interface::play_hud_sound(u"se001");
    }
    // The first matching row ends the battle and returns, so at most one result is stored in a
    // step.
    for (const result_word_t& command : kResultWords) {
        if (!finish_with_result(*driver.system, in, command.word, command.kind, command.value))
            continue;
        // A defeat leaves for the next floor's word as an advance does.
        if (command.kind == 3)
            result_section().for_update().value = kAdvanceValue;
        write_state_header(*driver.system, command.label);
        driver.end_driver();
        return true;
    }
    if (victory_step(driver, in))
        return true;
    if (MatchTypedKeyword("save"))
        toggle_save_switch(driver);
    floor_words_step(driver, in);
    party_words_step(driver, in, true);
    return escape_step(driver, in);
}

}  // namespace rothmel::battle
