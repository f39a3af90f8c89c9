/*
 * Turns the state of a battle into log text: a one-line header of floor, difficulty and turn
 * figures, and a full dump of items, units, floor objects and the grid. The header goes straight
 * to the log stream, while the dump goes in blocks to a sink that the caller supplies. For the
 * dump, units and objects are copied into lists and sorted by fixed keys, so that dumps can be
 * compared; each entry then becomes one line, built by small helpers that append to it and write
 * nothing when there is nothing to tell. Text is built as UTF-16, with numbers printed through a
 * narrow buffer and widened.
 */
#include "battle/debug/state_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "base/log_stream.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/floor_choices.h"
#include "battle/floor_objects.h"
#include "battle/logic/controllers.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/item_names.h"

namespace rothmel::battle {

namespace {

// The pending text is handed on once it is longer than this, so at 16384 units or more.
constexpr std::size_t kFlushPast = 16383;
constexpr const char16_t* kRule = u"-------------------------";
// The position in this list is also the index into the stat blocks; the letters must stay in the
// order of those blocks.
constexpr char16_t kStatLetters[] = {u'L', u'A', u'D', u'M'};
constexpr std::int32_t kConditionNames = 1;
constexpr std::int32_t kDifficultyNames = 10;
constexpr std::uint32_t kMoneyVariable = 3;
// The unit's flag word: the mutant marks and the boss.
constexpr std::uint32_t kMutantSides = 0x0400;
// Two bits, either of which is enough for the mark.
constexpr std::uint32_t kFeralSides = 0x000C;
constexpr std::uint32_t kInheritedSides = 0x0800;
// The item record's flag that lists the item in the dump.
constexpr std::uint8_t kListedItem = 0x40;

std::u16string widened(const char* text)
{
    std::u16string out;
    // Through unsigned char, so that a byte of 0x80 or above becomes a unit from 0x0080 to 0x00FF
    // instead of being sign-extended to 0xFF80 or more.
    for (; *text != '\0'; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

// Printf formats give the C locale's numbers: no grouping, "." as the decimal point.
template <typename... Args>
std::u16string formatted(const char* format, Args... args)
{
    char buffer[64];
    // Output is cut at 63 characters, enough for the short number formats used here but not for
    // free text. A "%g" keeps six significant digits: 1234567 comes out as 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, format, args...);
    return widened(buffer);
}

// One step away from zero, then toward zero to an integer: a bonus a hair below a whole number
// still shows as that number.
long long stat_integer(double value)
{
    // Infinities and NaN count as 0, since they have no integer to show.
    if (value == 0.0 || !std::isfinite(value))
        return 0;
    // 2.9999999999999996 steps up to 3.0 and shows as 3, while 2.5 still shows as 2; negative
    // values mirror this.
    const double stepped = std::nextafter(value, value > 0.0 ? HUGE_VAL : -HUGE_VAL);
    // The clamp keeps the value inside the range of long long, where an outside one would make the
    // conversion undefined.
    return static_cast<long long>(std::clamp(std::trunc(stepped), -9.0e18, 9.0e18));
}

void put_signed(std::u16string& line, long long value)
{
    // Zero gets a plus as well; a negative number brings its own minus from the format.
    if (value >= 0)
        line += u'+';
    line += formatted("%lld", value);
}

std::u16string type_name(std::uint32_t type)
{
    static constexpr const char16_t* kTypes[] = {u"normal", u"monster", u"rest", u"boss", u"event", u"rescue"};
    // Types 0 to 5 have names; 7, for instance, is written as "(7)".
    return type < std::size(kTypes) ? std::u16string(kTypes[type]) : u"(" + formatted("%u", type) + u")";
}

// Player first, then the companions by their number, the others last; equal ones by info id.
std::pair<std::int64_t, bool> display_order_key(const unit::unit_t& unit)
{
    if (dynamic_cast<const unit::player_unit_t*>(&unit) != nullptr)
        return {-1, false};
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit))
        return {valet->chain_position, valet->chain_trailing};
    // The largest 32-bit value puts the remaining units behind the companions that are not
    // trailing.
    return {2147483647, false};
}

}  // namespace

bool display_order_less(const unit::unit_t& a, const unit::unit_t& b)
{
    const auto [order_a, devil_a] = display_order_key(a);
    const auto [order_b, devil_b] = display_order_key(b);
    // The trailing mark outweighs the number, so a trailing companion comes after even the
    // enemies, whatever its position.
    if (devil_a != devil_b)
        return !devil_a;
    if (order_a != order_b)
        return order_a < order_b;
    // A unit without a record counts as id 0. Equal units give false both ways, as the sort
    // requires, and the stable sort then keeps them in map order.
    const std::int32_t id_a = a.record != nullptr ? a.record->id : 0;
    const std::int32_t id_b = b.record != nullptr ? b.record->id : 0;
    return id_a < id_b;
}

namespace {

std::int32_t info_id(const unit::object_t& object) { return object.record != nullptr ? object.record->id : 0; }

// Two items lying on the floor by their records; nothing when they are equal in all of them.
std::optional<bool> item_less(const item_t& a, const item_t& b)
{
    // Id first, then flags, then the figures that belong to the kind of item.
    if (a.id != b.id)
        return a.id < b.id;
    if (a.flags != b.flags)
        return a.flags < b.flags;
    // The second word is compared only when both items are individual, and the stack figures only
    // when neither is. A mixed pair has no common figure and is left undecided.
    if (a.individual() && b.individual()) {
        if (a.words[1] != b.words[1])
            return a.words[1] < b.words[1];
    } else if (!a.individual() && !b.individual()) {
        if (a.stack.count != b.stack.count)
            return a.stack.count < b.stack.count;
        // Unordered rotations (a NaN from a damaged save) fall through to the serial.
        if (a.stack.extra < b.stack.extra || b.stack.extra < a.stack.extra)
            return a.stack.extra < b.stack.extra;
    }
    return std::nullopt;
}

}  // namespace

bool floor_object_less(const unit::lower_t& a, const unit::lower_t& b)
{
    // Groups objects of one kind together; an object without a record counts as id 0.
    if (info_id(a) != info_id(b))
        return info_id(a) < info_id(b);
    const auto* item_a = dynamic_cast<const unit::litem_t*>(&a);
    const auto* item_b = dynamic_cast<const unit::litem_t*>(&b);
    if (item_a != nullptr && item_b != nullptr) {
        // An empty answer means that the records are equal, not that the first item is less, so
        // the names are asked next.
        if (const std::optional<bool> less = item_less(item_a->item, item_b->item))
            return *less;
        const std::u16string name_a = a.name();
        const std::u16string name_b = b.name();
        if (name_a != name_b)
            return name_a < name_b;
    }
    // The last resort, and the only test left for objects that are not both items. Compared as
    // signed numbers: a serial with the top bit set comes before 1.
    return static_cast<std::int32_t>(a.serial) < static_cast<std::int32_t>(b.serial);
}

namespace {

std::u16string wide_point_text(stratum::horizontal_t at) { return formatted("(%d,%d)", at.x, at.z); }

// The words of the way-out codes; other codes by their number.
std::u16string trap_code_text(std::int32_t code)
{
    if (const std::optional<std::u16string_view> word = trap_destination_word(code))
        return u" " + std::u16string(*word);
    // In hexadecimal: code 26 is written as " no:1a".
    return u" no:" + formatted("%x", static_cast<unsigned>(code));
}

std::u16string floor_object_line(const unit::lower_t& object)
{
    std::u16string line = object.name() + u" Pos:" + wide_point_text(object.position());
    // Objects other than traps end with their name and cell.
    const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object);
    if (trap == nullptr)
        return line;
    if (trap->state.no != 0)
        line += trap_code_text(trap->state.no);
    // The count is written only below the unlimited mark, so an endless trap shows none.
    if (trap->state.rem < unit::kTrapUnlimited)
        line += u" remain:" + formatted("%d", trap->state.rem);
    if (trap->state.ext)
        line += u" hide";
    return line;
}

// Listed by their record, or worn by the player.
bool listed_item(const item_t& item, std::int32_t player_id)
{
    // The record's flag is enough by itself, whoever owns the item.
    if (item.info != nullptr && (item.info->flags & kListedItem) != 0)
        return true;
    // An id of 0 stands for no player here; without that test an item with owner 0 would count as
    // worn.
    return item.individual() && player_id != 0 && item.owner() == player_id;
}

// The player's gauges, the companion's place in the chain, or what an enemy carries.
void put_kind_figures(std::u16string& line, unit::unit_t& unit)
{
    if (const auto* player = dynamic_cast<const unit::player_unit_t*>(&unit)) {
        const std::int32_t max_mp = player->player_max_mp();
        // The value is held between 0 and the maximum, so 15 of 12 shows as "12/12". The inner max
        // keeps the upper bound from falling below 0, since clamp requires ordered bounds. TP and
        // DP below follow the same rule.
        line += u" MP:" + formatted("%d", std::clamp(player->player_mp(), 0, std::max(max_mp, 0))) + u"/" +
                formatted("%d", max_mp);
        line += u" TP:" + formatted("%d", std::clamp(player->player_tp(), 0, std::max(player->player_max_tp(), 0)));
        const float max_dp = player->max_dp();
        line += u" DP:" + formatted("%g", static_cast<double>(std::clamp(player->player_dp_raw(), 0.0f, std::max(max_dp, 0.0f)))) +
                u"/" + formatted("%g", static_cast<double>(max_dp));
        return;
    }
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit)) {
        line += u" order:" + formatted("%u", static_cast<unsigned>(valet->chain_position));
        if (valet->chain_trailing)
            line += u".devil";
        return;
    }
    const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&unit);
    // Units of other kinds, and enemies that carry nothing, add no text.
    if (enemy == nullptr || enemy->level_record().held_items.empty())
        return;
    line += u" item:";
    bool first = true;
    for (const item_t& item : enemy->level_record().held_items) {
        if (!first)
            line += u',';
        line += item_log_name(item);
        first = false;
    }
}

// The cells the unit's controller remembers it passed.
void put_history(std::u16string& line, unit::unit_t& unit)
{
    // Only a reference to the controller's list; it is read here and not copied.
    const logic::cell_list_t& cells = logic::controller_of(unit).history;
    if (cells.empty())
        return;
    line += u" history:";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += u',';
        line += wide_point_text(stratum::grid_point(cells[i]));
    }
}

// The player's money, or what an enemy carries when it carries some.
void put_money(std::u16string& line, const unit::unit_t& unit)
{
    if (dynamic_cast<const unit::player_unit_t*>(&unit) != nullptr) {
        line += u" Money:" + formatted("%d", get_ivalue(kMoneyVariable));
        return;
    }
    const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&unit);
    // The amount counts only when its own flag says it was set; a negative or zero amount is left
    // out.
    if (enemy == nullptr || !enemy->level_record().money_set)
        return;
    if (const std::int32_t money = std::max(enemy->level_record().money, 0); money != 0)
        line += u" Money:" + formatted("%d", money);
}

// The names of the unit's conditions in ascending id order; an id without a name as its number.
void put_conditions(std::u16string& line, unit::unit_t& unit)
{
    const std::vector<std::int32_t> ids = unit::entry_sources(unit);
    if (ids.empty())
        return;
    line += u" condition:";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            line += u',';
        const std::u16string name(bttext_wide_text(bttext_get(kConditionNames, ids[i])).view());
        // A condition with id 18 and no name shows as 0x00000012.
        line += name.empty() ? formatted("0x%08x", static_cast<unsigned>(ids[i])) : name;
    }
}

void put_marks(std::u16string& line, std::uint32_t sides)
{
    // A feral bit alone is enough for the word "mutant": 0x0804 gives " mutant(f)(i)" and 0x0400
    // gives " mutant". The inherited bit by itself writes nothing.
    if ((sides & kMutantSides) != 0 || (sides & kFeralSides) != 0) {
        line += u" mutant";
        if ((sides & kFeralSides) != 0)
            line += u"(f)";
        if ((sides & kInheritedSides) != 0)
            line += u"(i)";
    }
    if ((sides & unit::kBossSides) != 0)
        line += u" boss";
}

std::u16string unit_line(unit::unit_t& unit)
{
    std::u16string line = unit.name();
    const stratum::horizontal_t at = unit.position();
    line += u" Pos:" + formatted("(%d,%d)", at.x, at.z) + u"," + compass_name(unit.dir);
    line += u" Lv:" + formatted("%d", unit.level());
    // Stored HP is printed as it is, without the clamp used for the player's gauges, so a value
    // above the maximum can be seen.
    line += u" HP:" + formatted("%g", unit.stored_hp()) + u"/" + formatted("%g", unit.max_hp());
    // Both bonuses are worked out from this same base, so the pair printed for each stat can be
    // compared.
    const stat_block_t base = unit.base_statistics();
    const stat_block_t items = unit.stat_adjustments_for(base);
    const stat_block_t passives = unit.passive_stat_bonus(base);
    for (std::size_t stat = 0; stat < std::size(kStatLetters); ++stat)
        put_stat_pair(line, kStatLetters[stat], items[stat], passives[stat]);
    put_kind_figures(line, unit);
    put_conditions(line, unit);
    put_history(line, unit);
    put_money(line, unit);
    put_marks(line, unit.sides);
    return line;
}

// The lines handed on past the limit and at the end.
class dump_writer_t {
public:
    // Keeps a reference to the sink, so the sink has to outlive the writer. There is no flush on
    // destruction: whoever uses the writer must flush at the end or lose the last lines.
    explicit dump_writer_t(const text_sink_t& hand_on) : hand_on_(hand_on) {}
    void end_line(const std::u16string& line)
    {
        pending_ += line;
        pending_ += u"\r\n";
        // Tested after a whole line is added, so a block ends at a line end and may run past the
        // limit by the rest of that line.
        if (pending_.size() > kFlushPast)
            flush();
    }
    void flush()
    {
        // An empty buffer is not handed on, so the sink is not called with empty text and a
        // repeated flush does no harm.
        if (pending_.empty())
            return;
        hand_on_(pending_);
        pending_.clear();
    }

private:
    const text_sink_t& hand_on_;
    std::u16string pending_;
};

}  // namespace

std::u16string compass_name(std::int32_t direction)
{
    // Directions run clockwise from north in eighths of a turn: 2 is east, 7 is northwest. A value
    // outside, such as 9, becomes "DIR(9)".
    static constexpr const char16_t* kNames[] = {u"North", u"NE", u"East", u"SE", u"South", u"SW", u"West", u"NW"};
    if (direction == -1)
        return u"Unknown";
    if (direction >= 0 && direction < 8)
        return kNames[direction];
    return u"DIR(" + formatted("%d", direction) + u")";
}

void put_stat_pair(std::u16string& line, char16_t letter, double a, double b)
{
    const long long first = stat_integer(a);
    const long long second = stat_integer(b);
    // Judged after the rounding: 0.5 and 0 write nothing. Letter A with 3 and -1 gives " A:+3-1",
    // and with 2.5 and 0 gives " A:+2+0".
    if (first == 0 && second == 0)
        return;
    line += u' ';
    line += letter;
    line += u':';
    put_signed(line, first);
    put_signed(line, second);
}

void write_floor_line(std::u16string& line, const char* label, std::int32_t serial, std::int32_t level,
                      std::uint32_t word)
{
    // Appends to what the line already holds; a null label leaves out the tab too.
    if (label != nullptr)
        line += widened(label) + u'\t';
    // The floor number is the low 16 bits of the word; the type and the flags are taken from the
    // same word.
    line += u"serial:" + formatted("%d", serial) + u" floor:" + formatted("%u", word & 0xFFFFu);
    line += u" level:" + formatted("%d", level) + u" type:" + type_name(floor_type(word));
    // Names come out in the order of this table, not by bit value: flags 0x05 give
    // ":no_rest:last".
    static constexpr std::pair<std::uint32_t, const char16_t*> kFlags[] = {
        {0x04, u":no_rest"}, {0x10, u":pre_rest"}, {0x02, u":pre_boss"}, {0x01, u":last"}, {0x08, u":all_last"}};
    const std::uint32_t flags = floor_flags(word);
    for (const auto& [bit, name] : kFlags)
        if ((flags & bit) != 0)
            line += name;
}

std::u16string state_header(system_t& system, const char* label)
{
    std::u16string line;
    write_floor_line(line, label, system.floor_state.serial, system.floor_state.level, system.floor_state.word);
    line += u" style:" + widened(DungeonModeName(system.floor_state.mode).c_str());
    // The item and trap records may each be missing, and their figure is then left out of the
    // line.
    if (const info::floorinf_t* items = item_floor_record(system))
        line += u" item:" + formatted("%d", items->id);
    if (const info::floorinf_t* traps = trap_floor_record(system))
        line += u" trap:" + formatted("%d", traps->id);
    const dungeon_state_t& maze = dungeon_state();
    // A stage of 0 or less hides both figures; the parameter is added only when it is not 0.
    if (maze.dungeon_stage > 0) {
        line += u" maze_like:" + formatted("%d", maze.dungeon_stage);
        if (maze.dungeon_param != 0)
            line += u":" + formatted("%d", maze.dungeon_param);
    }
    // The label is written even without a difficulty, and nothing follows it then.
    line += u" difficulty:";
    if (system.difficulty != nullptr)
        line += std::u16string(bttext_wide_text(bttext_get(kDifficultyNames, system.difficulty->id)).view());
    line += u" turn:pc" + formatted("%u", system.turn.current) + u":ex" + formatted("%u", system.turn.counted) + u":en" +
            formatted("%u", system.turn.steps);
    // Returned without a line end; write_state_header adds it.
    return line;
}

// Flushed at each call, so the text does not wait in the stream's buffer while the battle goes on.
void log_text(const std::u16string& text) { LOG::get_stream() << text << std::flush; }

void write_state_header(system_t& system, const char* label) { log_text(state_header(system, label) + u"\r\n"); }

void write_state_dump(system_t& system, const text_sink_t& hand_on)
{
    // Shared pointers are copied, so the sort leaves the system's own map alone and the units stay
    // alive while their lines are written.
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [serial, unit] : system.units)
        if (unit != nullptr)
            units.push_back(unit);
    std::stable_sort(units.begin(), units.end(), [](const auto& a, const auto& b) { return display_order_less(*a, *b); });
    std::vector<std::shared_ptr<unit::lower_t>> objects;
    for (const auto& entry : system.lowers.entries())
        if (entry.object != nullptr)
            objects.push_back(entry.object);
    std::stable_sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return floor_object_less(*a, *b); });
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    // Stays 0 without a player or its record; the item list then holds only the items flagged in
    // their records.
    const std::int32_t player_id = player != nullptr && player->record != nullptr ? player->record->id : 0;

    dump_writer_t writer(hand_on);
    writer.end_line(kRule);
    for (const item_t& item : items_container().view().records)
        if (listed_item(item, player_id))
            writer.end_line(item_log_name(item));
    writer.end_line(kRule);
    for (const std::shared_ptr<unit::unit_t>& unit : units)
        writer.end_line(unit_line(*unit));
    for (const std::shared_ptr<unit::lower_t>& object : objects)
        writer.end_line(floor_object_line(*object));
    writer.end_line(kRule);
    // Has to come before print_grid, which is given neither the writer nor the sink; lines still
    // pending would otherwise be handed on after the grid was printed.
    writer.flush();
    if (const stratum::floor_t* floor = system.floor(); floor != nullptr) {
        floor->print_grid();
        // Closes the grid. Without a floor the dump ends at the rule above.
        writer.end_line(kRule);
        writer.flush();
    }
}

}  // namespace rothmel::battle
