/*
 * Checks the typed-key buffer for the floor words and carries out a match on the running battle. A
 * step that acts writes the state header to the log and answers with a sound. The jump and the win
 * store into the latest-result section and end the driver, returning true only then; the other
 * words change reveal flags, items or traps, or just report. A reveal word edits one layer of the
 * field flags, which has to be merged into the combined word before the radar is drawn from it.
 */
#include "battle/debug/floor_words.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/window_procedure.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/debug/defeat_all.h"
#include "battle/debug/exit_trap.h"
#include "battle/debug/state_dump.h"
#include "battle/floor_choices.h"
#include "battle/floor_objects.h"
#include "battle/floor_population.h"
#include "battle/floor_start.h"
#include "battle/support/battle_main.h"
#include "battle/support/driver_lookups.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "presentation/hud/hud_services.h"
#include "presentation/interface/facade.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

constexpr char kJumpLetter = 'f';
// Stored as the result's value by a floor jump; the id of the floor itself travels in the
// next-floor variable.
constexpr std::int32_t kAdvance = static_cast<std::int32_t>(0x80000001u);
// A latest result that already holds this value refuses the jump.
constexpr std::int32_t kSkip = static_cast<std::int32_t>(0x80000002u);
// Top bit of the floor word; it refuses the jump even on a floor of the normal type.
constexpr std::uint32_t kNotJumpable = 0x80000000u;
// Floor record ids are grouped by thousands: id 12003 lies under base 12.
constexpr std::int64_t kSerialsPerBase = 1000;
// Past any serial: more digits cannot change the answer.
constexpr std::int64_t kNumberCap = 1'000'000'000'000;
constexpr std::int32_t kDroppedItem = 0x06000004;
// Index into the four flag words of the field conditions; the reveal words write to this one
// alone.
constexpr std::uint32_t kRevealLayer = 3;
constexpr std::uint32_t kAllReveals = 0xFFFFFFFFu;
// The reveal bits the radar pass reads: the map, the enemies, the traps and the items.
constexpr std::uint32_t kRadarReveals = 0x0F;

void sound(const char16_t* name) { Interface::play_hud_sound(name); }

// Closes a word that was carried out: the input no longer counts as available. Refused words skip
// this and leave the input as it was.
void accept(driver_input_t& in)
{
    in.available = false;
    sound(u"se001");
}

// The typed number before the jump letter at the end of the buffer; -1 when the buffer does not
// end with digits and the letter.
std::int64_t typed_floor_number()
{
    const std::size_t length = std::strlen(typedKeys);
    // A digit and the letter need two characters at least. The letter counts in either case, and
    // the cast to unsigned char is needed because tolower does not accept negative values other
    // than EOF.
    if (length < 2 || std::tolower(static_cast<unsigned char>(typedKeys[length - 1])) != kJumpLetter)
        return -1;
    // Walks back over the digits just before the letter, so earlier typing does not matter: in
    // "ab12f" it stops at the 1.
    std::size_t first = length - 1;
    while (first > 0 && std::isdigit(static_cast<unsigned char>(typedKeys[first - 1])) != 0)
        --first;
    if (first == length - 1)
        return -1;
    // "12f" gives 0*10+1, then 1*10+2. The cap is applied at each digit, so the product stays near
    // 10^13 and cannot overflow 64 bits, however many digits were typed.
    std::int64_t n = 0;
    for (std::size_t i = first; i + 1 < length; ++i)
        n = std::min(n * 10 + (typedKeys[i] - '0'), kNumberCap);
    return n;
}

// The thousand of the floor table the dungeon mode's floors lie in; -1 where no jump is allowed.
std::int64_t floor_table_base()
{
    const dungeon_state_t& state = dungeon_state();
    // Mode 1 with a stage shift of 2 gives base 12, which stands for the ids 12000 to 12999.
    switch (state.dungeon_mode) {
    case 0:
        return 0;
    case 1:
        return state.dungeon_stage_shift + 10;
    case 3:
        return state.dungeon_stage_shift + 15;
    default:
        return -1;
    }
}

std::u16string widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void log_line(const std::string& text) { log_text(widened(text) + u"\r\n"); }

std::string point_text(stratum::horizontal_t at) { return "(" + std::to_string(at.x) + "," + std::to_string(at.z) + ")"; }

void play(main_t& driver, const act::order_list_t& orders) { act::play_orders(driver.presentation, orders); }

// The floor-start reveals and the reveal layer's, shown on the radar: the map marked, and the
// markers of what they uncover set anew.
void radar_pass(main_t& driver)
{
    system_t& system = *driver.system;
    // Two sources are joined: the second byte of the floor's flag word, and the low four bits of
    // the combined field flags. Bits 0x10 and 0x20 of the field flags are masked out here, so the
    // last two reveal words do not alter the radar through them.
    const std::uint8_t reveal = static_cast<std::uint8_t>((floor_flag_word(dungeon_instance().get()) >> 8) |
                                                          (system.field_conditions.combined_flags & kRadarReveals));
    if (stratum::floor_t* floor = system.floor_holder.floor.get(); floor != nullptr && (reveal & kRevealMap) != 0)
        floor->mark_all_cells();
    if (driver.presentation == nullptr)
        return;
    // Pushed even when the set is empty, so that a reveal just switched off also reaches the
    // radar.
    const std::set<serial_t> serials = revealed_objects(system, reveal);
    driver.presentation->get_container()->push(
        driver.presentation->marker(std::set<Interface::unit_id_t>(serials.begin(), serials.end())));
}

void recombine_field_flags(field_conditions_t& field)
{
    // Starts with an assignment, not an OR, so a bit cleared in one layer really goes away. It
    // still stays set when another layer or a running effect holds it.
    field.combined_flags = field.flag_words[0] | field.flag_words[1] | field.flag_words[2] | field.flag_words[3];
    for (const field_effect_t& effect : field.effects)
        field.combined_flags |= effect.flags;
}

struct reveal_word_t {
    const char* word;
    std::uint32_t bit;  // 0: the whole layer
};
// No word begins another, so that each can be typed out whole.
constexpr reveal_word_t kRevealWords[] = {{"eye", 0},      {"xmap", 0x01},   {"xfoes", 0x02}, {"xsnares", 0x04},
                                          {"xloot", 0x08}, {"xspare", 0x10}, {"xlast", 0x20}};

// Toggles the first word that matches, then returns; at most one reveal word acts in a call.
void reveal_step(main_t& driver, driver_input_t& in)
{
    for (const reveal_word_t& command : kRevealWords) {
        if (!MatchTypedKeyword(command.word))
            continue;
        std::uint32_t& layer = driver.system->field_conditions.flag_words[kRevealLayer];
        bool on = false;
        if (command.bit == 0) {
            // The whole layer flips on whether it is zero: with only 0x01 set, "eye" clears it and
            // reports off, and typing it again sets every bit.
            layer = layer == 0 ? kAllReveals : 0;
            on = layer != 0;
        } else {
            // Flips one bit and keeps the others: from all bits set, "xfoes" leaves 0xFFFFFFFD and
            // reports off.
            layer ^= command.bit;
            on = (layer & command.bit) != 0;
        }
        const std::string label = std::string("@") + command.word + (on ? " on " : " off");
        write_state_header(*driver.system, label.c_str());
        in.available = false;
        sound(on ? u"se001" : u"se002");
        // Has to come before the radar pass, which reads the combined word and not the layer.
        recombine_field_flags(driver.system->field_conditions);
        radar_pass(driver);
        return;
    }
}

// A unit whose passives may change shows its conditions again, as if each had just come.
void refresh_unit_state(act::order_list_t& orders, unit::unit_t& unit)
{
    // Without passives there is nothing to show again, so the unit adds no orders.
    const passive_map_ptr sources = unit.passive_sources();
    if (!sources || sources->empty())
        return;
    // The call takes the address of a unit pointer, so the null needs a variable of its own.
    unit::unit_t* const no_other = nullptr;
    unit::unit_state_changes(orders, unit, {}, unit::entry_sources(unit), {}, &no_other, 0);
}

void refresh_step(main_t& driver)
{
    if (!MatchTypedKeyword("refresh"))
        return;
    write_state_header(*driver.system, "@REFRESH");
    sound(u"se001");
    // The player's orders come first, then those of the companions in chain order; all are
    // collected before they are played as one list.
    act::order_list_t orders;
    if (const std::shared_ptr<unit::player_unit_t> player = driver.system->active_player())
        refresh_unit_state(orders, *player);
    chain_for_each(*driver.system, [&orders](unit::unit_t& valet) { refresh_unit_state(orders, valet); });
    play(driver, orders);
}

void item_drop_step(main_t& driver, driver_input_t& in)
{
    if (!MatchTypedKeyword("dropanitem"))
        return;
    write_state_header(*driver.system, "@DROPANITEM");
    const std::shared_ptr<unit::player_unit_t> player = driver.system->active_player();
    // Checked before the item is built, since the drop needs the player's cell and the item's
    // record. The header is already in the log, so a refusal leaves a trace there too.
    if (player == nullptr || find_unitinf(kDroppedItem) == nullptr) {
        sound(u"se003");
        return;
    }
    item_t item = make_item_ref(kDroppedItem, 0);
    const std::int32_t difficulty = driver.system->difficulty != nullptr ? driver.system->difficulty->id : 0;
    init_item_default(item, driver.system->floor_state.record, store_roll_context(), difficulty);
    // The floor may not take the item; the word is then refused and the input stays available.
    if (!add_floor_item(*driver.system, item, player->position())) {
        sound(u"se003");
        return;
    }
    accept(in);
}

void refill_steps(main_t& driver, driver_input_t& in)
{
    // The two words are tested independently, and a match of the first does not skip the second.
    if (MatchTypedKeyword("itm")) {
        write_state_header(*driver.system, "@ITM");
        add_initial_items(*driver.system, true);
        accept(in);
    }
    if (MatchTypedKeyword("trp")) {
        write_state_header(*driver.system, "@TRP");
        // A floor without a trap record gets no traps, yet the word still counts as accepted.
        if (trap_floor_record(*driver.system) != nullptr)
            add_initial_traps(*driver.system, true, false);
        accept(in);
    }
}

void route_step(main_t& driver, driver_input_t& in)
{
    if (!MatchTypedKeyword("route"))
        return;
    const std::shared_ptr<unit::player_unit_t> player = driver.system->active_player();
    const stratum::floor_t* floor = driver.system->floor();
    // Without a player there is no starting cell: the word was matched, but nothing is logged or
    // sounded.
    if (player == nullptr)
        return;
    write_state_header(*driver.system, "@ROUTE");
    std::string line;
    // With no floor, or with the pointer on no cell, the loop is skipped and an empty line is
    // logged. Otherwise the cells come out as "(3,4), (4,4)".
    if (floor != nullptr && driver.cursor.x != kNoCursorCell && driver.cursor.z != kNoCursorCell)
        for (const stratum::grid_no cell :
             floor->find_route(stratum::to_grid_no(player->position()), stratum::to_grid_no(driver.cursor.x, driver.cursor.z), {}))
            line += (line.empty() ? "" : ", ") + point_text(stratum::grid_point(cell));
    log_line(line);
    accept(in);
}

}  // namespace

const info::floorinf_t* floor_jump_target(const system_t& system, std::int64_t n)
{
    const std::uint32_t word = system.floor_state.word;
    // The number must be positive, the floor of the normal type and the bar bit clear.
    if (n <= 0 || floor_type(word) != kFloorNormal || (word & kNotJumpable) != 0)
        return nullptr;
    const std::int64_t base = floor_table_base();
    if (base < 0)
        return nullptr;
    // Base 12 and n = 3 give 12003. The sum is made in 64 bits and compared with INT32_MAX before
    // it is narrowed below; a number at the cap ends here.
    const std::int64_t first = base * kSerialsPerBase + n;
    if (first > INT32_MAX)
        return nullptr;
    // Asking for the record after first - 1 lets first itself be found. When that id does not
    // exist the next one serves, but only within the same thousand: base 0 with n = 1000 reaches
    // id 1000 at the earliest and is refused.
    const info::floorinf_t* record = floor_record_after(static_cast<std::int32_t>(first - 1));
    if (record == nullptr || record->id / kSerialsPerBase != base || result_section().get().value == kSkip)
        return nullptr;
    return record;
}

bool floor_jump_step(main_t& driver, driver_input_t& in)
{
    const std::int64_t n = typed_floor_number();
    if (n <= 0)
        return false;
    // The number has been read by now, so this call can come before the target is judged; a
    // refused jump passes through it as well.
    MatchTypedKeyword(nullptr);
    const info::floorinf_t* target = floor_jump_target(*driver.system, n);
    if (target == nullptr) {
        sound(u"se003");
        return false;
    }
    log_line("@" + std::to_string(n) + static_cast<char>(std::toupper(kJumpLetter)));
    write_state_header(*driver.system, "before");
    std::u16string after;
    write_floor_line(after, "after ", target->id, floor_record_level(*target), floor_record_word(*target));
    log_text(after + u"\r\n\r\n");
    // The result and the next-floor variable are both set before the driver is ended. Result 4 is
    // the same code that a way-out trap gives.
    auto& latest = result_section().for_update();
    latest.result = 4;
    latest.value = kAdvance;
    set_ivalue(kNextFloorVariable, target->id);
    accept(in);
    driver.end_driver();
    return true;
}

bool victory_step(main_t& driver, driver_input_t& in)
{
    if (!MatchTypedKeyword("win"))
        return false;
    system_t& system = *driver.system;
    const auto& latest = result_section().get();
    // Starts from the latest result, so a result recorded earlier survives when the floor has no
    // way-out trap.
    const exit_record_t found = find_exit_trap(system, {nullptr, latest.result, latest.value, latest.flags, latest.boss_alive});
    if (found.result != -1) {
        auto& stored = result_section().for_update();
        stored.result = found.result;
        stored.value = found.value;
        stored.boss_alive = found.boss_alive;
    }
    // Read again from the section: any result but -1, new or old, ends the battle here.
    if (result_section().get().result != -1) {
        write_state_header(system, "@WIN");
        accept(in);
        driver.end_driver();
        return true;
    }
    // No way out was found, so the enemies fall instead. The function returns false even on
    // success, because the driver is not ended here.
    const act::order_list_t orders = defeat_all_enemies(system);
    if (orders.empty()) {
        sound(u"se003");
        return false;
    }
    write_state_header(system, "@WIN massacre");
    play(driver, orders);
    sound(u"se001");
    return false;
}

void floor_words_step(main_t& driver, driver_input_t& in)
{
    reveal_step(driver, in);
    refresh_step(driver);
    item_drop_step(driver, in);
    refill_steps(driver, in);
    route_step(driver, in);
}

}  // namespace rothmel::battle
