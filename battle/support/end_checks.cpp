// The driver's control flags and the battle's end checks: whether the player has control, the
// defeat message, and the win event the scene script receives.
#include <memory>
#include <string_view>

#include "base/debug_log.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/keys/binding_queries.h"
#include "battle/keys/key_states.h"
#include "battle/support/battle_main.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/unit.h"
#include "framework/core.h"
#include "framework/driver.h"
#include "framework/input_info.h"
#include "presentation/hud/message_boxes.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/speak.h"
#include "ui/window_menu_popup.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kShortTexts = 0;
constexpr std::int32_t kNameTexts = 1;
constexpr std::int32_t kDefeatText = 27;
constexpr std::int32_t kDefeatOption = 28;
constexpr std::uint32_t kActiveMemberVariable = 0;
constexpr std::int32_t kLeftPointerButton = 0;
constexpr double kQuickFinishPause = 2.0;
constexpr std::u16string_view kNamePlaceholder = u"%s";
constexpr std::uint32_t kBossFloorType = 3;
// Bit 0x20 of a unit record's first flag byte: a boss kind.
constexpr std::uint32_t kBossKindFlag = 0x20u;
constexpr std::uint32_t kBossHostileBit = 0x02u;
// The speech occasion of a unit's appearance on the floor.
constexpr std::int32_t kAppearanceOccasion = 1;

std::u16string text_of(std::int32_t group, std::int32_t id)
{
    const bttext_entry_t* entry = bttext_get(group, id);
    return entry != nullptr ? std::u16string(bttext_wide_text(entry).view()) : std::u16string();
}

// The text's first "%s" becomes the name; the text is data, so it is never used as a format.
std::u16string with_name(std::u16string text, std::u16string_view name)
{
    const std::size_t at = text.find(kNamePlaceholder);
    if (at != std::u16string::npos)
        text.replace(at, kNamePlaceholder.size(), name);
    return text;
}

// Units with any hostile mark (a plain NPC, a boss) keep the floor from being won.
bool floor_holds_marked_unit(const system_t& system)
{
    for (const auto& [serial, unit] : system.units)
        if (unit && unit::hostile_byte(unit->sides) != 0)
            return true;
    return false;
}

// Keys already held when control comes back must not act.
void mark_every_press_used(key_bindings& table)
{
    const device_permissions_t all = device_permissions(true);
    for (binding_entry_t& entry : table.entries)
        mark_press_used(entry, all);
    for (binding_entry_t& entry : table.slots)
        mark_press_used(entry, all);
}

bool is_boss_kind(const unit::unit_t& unit)
{
    return unit.record != nullptr && (fields::unit_flag_word(*unit.record) & kBossKindFlag) != 0;
}

void collect_appearance_voices(unit::unit_t& unit, std::vector<Interface::voice_request_t>& voices)
{
    for (const unit::speech_entry_t& line : unit.speech_lines(kAppearanceOccasion))
        voices.push_back({line.race, line.zero, line.occasion});
}

void play_voices(const std::vector<Interface::voice_request_t>& voices)
{
    Interface::voice_request_t started;
    if (!voices.empty() && Interface::VoiceLinks().play)
        Interface::VoiceLinks().play(voices, started);
}

}  // namespace

// On a boss floor first entered the bosses speak as they appear; on the expedition's first floor
// the active player does.
void main_t::play_floor_voices()
{
    if (!dungeon_exists())
        return;
    std::vector<Interface::voice_request_t> voices;
    const dungeon_t& dungeon = dungeon_instance().get();
    if (floor_type(system->floor_state.word) == kBossFloorType && boss_voice_mark(dungeon) != system->floor_state.serial) {
        set_boss_voice_mark(dungeon_instance().for_update(), system->floor_state.serial);
        for (const auto& [serial, unit] : system->units)
            if (unit && is_boss_kind(*unit) && (unit::hostile_byte(unit->sides) & kBossHostileBit) != 0)
                collect_appearance_voices(*unit, voices);
        DebugPrintf("battle: the bosses speak on appearing (%zu voices)", voices.size());
    } else if (entry_voice_flag(dungeon)) {
        set_entry_voice_flag(dungeon_instance().for_update(), false);
        if (const std::shared_ptr<unit::player_unit_t> player = system->active_player())
            collect_appearance_voices(*player, voices);
        DebugPrintf("battle: the player speaks on entering (%zu voices)", voices.size());
    }
    play_voices(voices);
}

bool main_t::has_player() { return system->active_player() != nullptr; }

void main_t::update_control_state(const driver_input_t& in)
{
    const bool now_ready = in.focused && in.active && ready_for_input();
    bool now_control = now_ready && has_player();
    // The wheel counts from here: notches turned while the driver waited open no log view.
    if (now_ready && !ready && in.devices != nullptr)
        wheel_base = in.devices->wheel_total;
    ready = now_ready;
    // A window menu open over the battle keeps the keys from the field.
    if (now_control && !in_control && ui::WindowMenuOpen())
        now_control = false;
    if (in_control != now_control) {
        in_control = now_control;
        if (now_control) {
            last_step_time = 0.0;
            facing_press = {};
            // Units moved while the turn played: the hovered cell is looked at again.
            hover.last_x = kNoCursorCell;
            if (bindings != nullptr)
                mark_every_press_used(*bindings);
            if (!pointer_down(kLeftPointerButton))
                last_action = kLastNone;
            if (system->first_control) {
                system->first_control = false;
                DebugPrintf("battle: the player has control");
                play_floor_voices();
            }
        }
    }
    undecided = result_section().get().result == -1;
}

void main_t::end_checks(driver_input_t& in)
{
    const bool before_control = in_control;
    update_control_state(in);
    check_defeat(in);
    if (!ended)
        check_win(in, before_control);
}

void main_t::check_defeat(driver_input_t& in)
{
    if (!defeat_pending || !ready || in_control || has_player())
        return;
    defeat_pending = false;
    DebugPrintf("battle: the party is defeated");
    if (system->finish_asap || core == nullptr || !show_defeat_message())
        end_driver();
    rebuild_radar();
    update_control_state(in);
}

bool main_t::show_defeat_message()
{
    const std::u16string name = text_of(kNameTexts, get_ivalue(kActiveMemberVariable));
    const std::u16string message = with_name(text_of(kShortTexts, kDefeatText), name);
    // The box may outlive the driver: its answer reaches the driver only while it lives.
    std::weak_ptr<main_t> self = lock_self();
    std::weak_ptr<Interface::query_msgbox_t> box = Interface::query_msgbox_t::create(
        *core, basic_string_t<char16_t>(message), basic_string_t<char16_t>(text_of(kShortTexts, kDefeatOption)),
        [self](bool) {
            if (const std::shared_ptr<main_t> driver = self.lock())
                driver->end_driver();
        },
        true);
    if (box.expired())
        return false;
    weak_stack_push(box);
    message_boxes.push_back(box);
    return true;
}

void main_t::rebuild_radar()
{
    if (presentation == nullptr || !presentation->implement().cockpit)
        return;
    Interface::cockpit_t& cockpit = *presentation->implement().cockpit;
    cockpit.set_radar_mode(cockpit.radar ? cockpit.radar->mode : 1);
    cockpit.radar->refresh_due = true;
}

void main_t::check_win(driver_input_t& in, bool before_control)
{
    if (system->win_check == 0 || !in_control || (before_control && system->win_check <= 1))
        return;
    if (floor_holds_marked_unit(*system)) {
        system->win_check = 1;
        return;
    }
    system->win_check = 0;
    DebugPrintf("battle: the floor is won");
    if (presentation != nullptr) {
        const double pause = system->finish_asap ? kQuickFinishPause : 0.0;
        std::function<void()> finish;
        if (system->finish_asap) {
            std::weak_ptr<main_t> self = lock_self();
            finish = [self] {
                if (const std::shared_ptr<main_t> driver = self.lock())
                    driver->end_driver();
            };
        }
        presentation->get_container()
            ->push(presentation->wait_time(pause))
            ->push(presentation->callback_with_handlers(u"win_event", nullptr, std::move(finish)));
    }
    update_control_state(in);
}

}  // namespace rothmel::battle
