/*
 * Turns a JSON text into a scenario_t, or logs one reason and gives nothing. reader_t parses the
 * text, then walks down from read_root through one method per part; a method that finds a fault
 * notes it through fail and returns false, which ends the walk. Ids are looked up in the game
 * tables on the way, so the tables must be reachable by then. The floor is read before the units,
 * whose places depend on its size, and the items that commands point at are checked last. describe
 * goes the other way and gives a command's short text.
 */
#include "tools/battlesim/scenario.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "base/json.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battlesim {

namespace {

// Names the source in the log lines, next to the line number.
constexpr char kSourcePath[] = "tools/battlesim/scenario";
// The highest level a scenario may give an enemy or a boss, 32767.
constexpr std::int32_t kMaxLevel = 0x7FFF;

using object_t = picojson::object;

// The texts accepted for "side". The match is exact, so "Player" is refused.
const std::map<std::string, side_t, std::less<>> kSides{
    {"player", side_t::player}, {"companion", side_t::companion}, {"enemy", side_t::enemy}, {"boss", side_t::boss}};

// What a command may and must carry. The key "command" stands in neither set; read_command adds
// it.
struct command_form_t {
    command_kind_t kind;
    std::set<std::string, std::less<>> required;
    std::set<std::string, std::less<>> optional;
};
// Read in both directions: read_command goes from the text to the form, command_name from the kind
// back to the text. A kind should stand here once, or command_name gives the first text in
// alphabetical order.
const std::map<std::string, command_form_t, std::less<>> kCommandForms{
    {"step", {command_kind_t::step, {"dir"}, {}}},
    {"wait", {command_kind_t::wait, {}, {"dir"}}},
    {"pass", {command_kind_t::pass, {}, {}}},
    {"attack", {command_kind_t::attack, {"dir"}, {}}},
    {"skill", {command_kind_t::skill, {"skill", "dir"}, {"chosen", "on"}}},
    {"throw", {command_kind_t::throw_item, {"item", "skill", "dir"}, {}}},
};

constexpr std::int32_t kCompanionType = 1;  // the unit type of a companion

// Reads one scenario; the first fault found ends the reading and is the one reported.
class reader_t {
public:
    // The label is copied, so the caller's text need not outlive the constructor.
    explicit reader_t(std::string_view label) : label_(label) {}

    // The scenario is handed out only when the whole text has passed; one that is half filled when
    // a fault turns up is dropped. The parsed tree lives in this call, and the pointers the
    // helpers return lead into it.
    std::optional<scenario_t> read(std::string_view text)
    {
        picojson::value root;
        const std::string parse_error = ParseJsonText(label_, text, root);
        if (!parse_error.empty()) {
            log_line_t(kSourcePath, __LINE__, log_line_t::error) << parse_error;
            return std::nullopt;
        }
        scenario_t scenario;
        if (!read_root(root, scenario)) {
            log_line_t(kSourcePath, __LINE__, log_line_t::error) << label_ << ": " << where_ << ": " << fault_;
            return std::nullopt;
        }
        return scenario;
    }

private:
    // Gives false in each case, so that a bool method can note a fault and leave in one statement.
    // A second call would overwrite the first fault, which is why callers must return at once
    // after a failure.
    bool fail(std::string where, std::string fault)
    {
        where_ = std::move(where);
        fault_ = std::move(fault);
        return false;
    }

    // Returns a pointer into the parsed value, or null with the fault noted.
    const object_t* object_at(const picojson::value& value, const std::string& where)
    {
        if (!value.is<object_t>()) {
            fail(where, "not an object");
            return nullptr;
        }
        return &value.get<object_t>();
    }

    // Refuses a misspelt key instead of ignoring it: "lvl" in a unit would otherwise leave the
    // level unset without a word. JSON objects are kept sorted by key, so the first unknown key in
    // alphabetical order is the one named.
    bool known_keys(const object_t& object, const std::string& where, const std::set<std::string, std::less<>>& keys)
    {
        for (const auto& [key, value] : object)
            if (keys.count(key) == 0)
                return fail(where, "unknown key \"" + key + "\"");
        return true;
    }

    // A whole number, or a text of one in decimal or "0x" hexadecimal.
    std::optional<std::int64_t> whole_number(const picojson::value& value, const std::string& where)
    {
        // A JSON number with a fraction, such as 2.5, is no int64 and falls through to the fault.
        if (value.is<std::int64_t>())
            return value.get<std::int64_t>();
        if (value.is<std::string>()) {
            const std::string& text = value.get<std::string>();
            // The prefix needs at least one digit behind it. "0x" alone is read as decimal, stops
            // at the x and is refused.
            const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
            const char* first = text.data() + (hex ? 2 : 0);
            const char* last = text.data() + text.size();
            // Parsed as unsigned so that a text can give all 64 bits of a seed:
            // "0xffffffffffffffff" becomes -1 here and seed turns it back. It also means that a
            // text with a minus sign is refused; negative numbers must be plain JSON numbers.
            std::uint64_t parsed = 0;
            const auto [end, error] = std::from_chars(first, last, parsed, hex ? 16 : 10);
            // The parse must reach the end of the text, so "12a" is refused, and an empty text has
            // no number to give.
            if (error == std::errc() && end == last && first != last)
                return static_cast<std::int64_t>(parsed);
        }
        fail(where, "not a whole number");
        return std::nullopt;
    }

    // The whole number under the key, or nothing (with the fault noted) when it is missing or
    // no whole number.
    std::optional<std::int64_t> number_at(const object_t& object, const std::string& where, std::string_view key)
    {
        const auto found = object.find(std::string(key));
        if (found == object.end()) {
            // A missing key is reported at the object, a bad value at the key itself, for instance
            // units[2].x.
            fail(where, "missing \"" + std::string(key) + "\"");
            return std::nullopt;
        }
        return whole_number(found->second, where + "." + std::string(key));
    }

    // Both bounds are allowed values, and they must fit in 32 bits themselves. On a fault `out`
    // keeps what it held.
    bool int_in_range(const object_t& object, const std::string& where, std::string_view key, std::int64_t low,
                      std::int64_t high, std::int32_t& out)
    {
        const std::optional<std::int64_t> number = number_at(object, where, key);
        if (!number)
            return false;
        // Compared in 64 bits before the narrowing cast; otherwise 4294967297 would wrap to 1 and
        // pass.
        if (*number < low || *number > high)
            return fail(where + "." + std::string(key),
                        std::to_string(*number) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
        out = static_cast<std::int32_t>(*number);
        return true;
    }

    bool seed(const object_t& object, const std::string& where, std::string_view key, std::uint64_t& out)
    {
        const std::optional<std::int64_t> number = number_at(object, where, key);
        if (!number)
            return false;
        // A random state of 0 stays 0 for ever.
        if (*number == 0)
            return fail(where + "." + std::string(key), "a seed of 0 draws nothing but 0");
        // Any other value is taken bit for bit, so -1 is the seed with all bits set.
        out = static_cast<std::uint64_t>(*number);
        return true;
    }

    // For a list that has to be there; callers test for the key first when the list is optional.
    // An empty list and one of exactly `cap` entries both pass.
    const picojson::array* list_at(const object_t& root, std::string_view key, std::size_t cap)
    {
        const auto found = root.find(std::string(key));
        if (found == root.end() || !found->second.is<picojson::array>()) {
            fail(std::string(key), "missing or not a list");
            return nullptr;
        }
        const picojson::array& list = found->second.get<picojson::array>();
        if (list.size() > cap) {
            fail(std::string(key), std::to_string(list.size()) + " entries, more than the " + std::to_string(cap) + " allowed");
            return nullptr;
        }
        return &list;
    }

    bool read_root(const picojson::value& root_value, scenario_t& scenario)
    {
        const object_t* root = object_at(root_value, "scenario");
        if (root == nullptr ||
            !known_keys(*root, "scenario", {"seeds", "floor", "units", "commands", "bag", "worn", "collected", "money"}))
            return false;
        // The && chain stops at the first part that fails, and its order matters: read_unit needs
        // the floor's width and height, and carried_items_in_bag needs the commands, the bag and
        // the worn pieces. A part with a count test may be absent and then leaves its default in
        // the scenario.
        return read_seeds(*root, scenario) && read_floor(*root, scenario) && read_units(*root, scenario) &&
               read_commands(*root, scenario) && (root->count("bag") == 0 || read_bag(*root, "bag", scenario.bag)) &&
               (root->count("worn") == 0 || read_bag(*root, "worn", scenario.worn)) &&
               (root->count("collected") == 0 || read_bag(*root, "collected", scenario.collected)) &&
               (root->count("money") == 0 || int_in_range(*root, "scenario", "money", 0, kMaxMoney, scenario.money)) &&
               carried_items_in_bag(scenario);
    }

    // A skill used on a carried item names a place the bag holds.
    bool carried_items_in_bag(const scenario_t& scenario)
    {
        // The bag's items and the worn ones are counted as one row of places. With 2 in the bag
        // and 1 worn, `on` may be 0, 1 or 2, and 3 is refused. A negative `on` names no item and
        // is passed over.
        const std::size_t carried = scenario.bag.size() + scenario.worn.size();
        for (std::size_t i = 0; i < scenario.commands.size(); ++i)
            if (const std::int32_t on = scenario.commands[i].on; on >= 0 && static_cast<std::size_t>(on) >= carried)
                return fail("commands[" + std::to_string(i) + "].on",
                            std::to_string(on) + " is outside the bag's " + std::to_string(carried) + " items");
        return true;
    }

    // Serves three lists, and the key decides which extra rule on the type applies. Entries keep
    // their order and may repeat.
    bool read_bag(const object_t& root, const std::string& key, std::vector<std::int32_t>& out)
    {
        const picojson::array* bag = list_at(root, key, kMaxBagItems);
        if (bag == nullptr)
            return false;
        for (std::size_t i = 0; i < bag->size(); ++i) {
            const std::string where = key + "[" + std::to_string(i) + "]";
            const std::optional<std::int64_t> id = whole_number((*bag)[i], where);
            if (!id)
                return false;
            // Tested before the cast, which would otherwise turn an id that is too large into
            // another one that might exist.
            if (*id < INT32_MIN || *id > INT32_MAX)
                return fail(where, std::to_string(*id) + " is no unit table id");
            if (find_unitinf(static_cast<std::int32_t>(*id)) == nullptr)
                return fail(where, "no unit table row " + hex(static_cast<std::int32_t>(*id)));
            // The row was found just above, so it can be read here. Worn pieces must be of type 7,
            // 8 or 9.
            const std::int32_t type = find_unitinf(static_cast<std::int32_t>(*id))->type;
            if (key == "worn" && (type < 7 || type > 9))
                return fail(where, hex(static_cast<std::int32_t>(*id)) + " is of type " + std::to_string(type) + ", not worn");
            if (key == "collected" && type != kCompanionType)
                return fail(where, hex(static_cast<std::int32_t>(*id)) + " is of type " + std::to_string(type) + ", no companion");
            out.push_back(static_cast<std::int32_t>(*id));
        }
        return true;
    }

    // Both seeds are required, so a scenario never draws from a start it does not state.
    bool read_seeds(const object_t& root, scenario_t& scenario)
    {
        const auto found = root.find("seeds");
        if (found == root.end())
            return fail("scenario", "missing \"seeds\"");
        const object_t* seeds = object_at(found->second, "seeds");
        return seeds != nullptr && known_keys(*seeds, "seeds", {"battle", "store"}) &&
               seed(*seeds, "seeds", "battle", scenario.battle_seed) && seed(*seeds, "seeds", "store", scenario.store_seed);
    }

    // Width and height are required, each from 1 to kMaxFloorSide; "record" may be left out.
    bool read_floor(const object_t& root, scenario_t& scenario)
    {
        const auto found = root.find("floor");
        if (found == root.end())
            return fail("scenario", "missing \"floor\"");
        const object_t* floor = object_at(found->second, "floor");
        return floor != nullptr && known_keys(*floor, "floor", {"width", "height", "record"}) &&
               int_in_range(*floor, "floor", "width", 1, kMaxFloorSide, scenario.width) &&
               int_in_range(*floor, "floor", "height", 1, kMaxFloorSide, scenario.height) &&
               (floor->count("record") == 0 || read_floor_record(*floor, scenario));
    }

    bool read_floor_record(const object_t& floor, scenario_t& scenario)
    {
        // The whole 32-bit range is let through, since the table lookup below decides which ids
        // count.
        if (!int_in_range(floor, "floor", "record", INT32_MIN, INT32_MAX, scenario.floor_record))
            return false;
        if (find_floor_record(scenario.floor_record) == nullptr)
            return fail("floor.record", "no floor table row " + hex(scenario.floor_record));
        return true;
    }

    bool read_units(const object_t& root, scenario_t& scenario)
    {
        const picojson::array* units = list_at(root, "units", kMaxUnits);
        if (units == nullptr)
            return false;
        for (std::size_t i = 0; i < units->size(); ++i) {
            // A fresh unit for each entry, so a key left out takes the default and not the value
            // of the unit before.
            scenario_unit_t unit;
            if (!read_unit((*units)[i], "units[" + std::to_string(i) + "]", scenario, unit))
                return false;
            // Appended only once it has passed, so placed_on_floor compares a unit with those
            // before it and each pair is tested once.
            scenario.units.push_back(unit);
        }
        const auto players = std::count_if(scenario.units.begin(), scenario.units.end(),
                                           [](const scenario_unit_t& unit) { return unit.side == side_t::player; });
        // Counted after the units have been read, so a fault in a single unit is reported first.
        // An empty list ends here as well, with 0 player units.
        if (players != 1)
            return fail("units", std::to_string(players) + " player units; a battle has exactly one");
        return true;
    }

    // A missing side and one that is no text give the same fault; a text that is not in kSides
    // gets its own.
    bool read_side(const object_t& object, const std::string& where, side_t& out)
    {
        const auto found = object.find("side");
        if (found == object.end() || !found->second.is<std::string>())
            return fail(where, "missing \"side\" text");
        const auto side = kSides.find(found->second.get<std::string>());
        if (side == kSides.end())
            return fail(where + ".side", "unknown side \"" + found->second.get<std::string>() + "\"");
        out = side->second;
        return true;
    }

    bool read_unit(const picojson::value& value, const std::string& where, const scenario_t& scenario,
                   scenario_unit_t& unit)
    {
        const object_t* object = object_at(value, where);
        // The side is read early because the rule for the level depends on it. Places count from
        // kFieldFirstCell: with a width of 10, x may run from kFieldFirstCell to kFieldFirstCell +
        // 9.
        if (object == nullptr || !known_keys(*object, where, {"id", "side", "x", "z", "dir", "level", "seed"}) ||
            !read_side(*object, where, unit.side) || !int_in_range(*object, where, "id", INT32_MIN, INT32_MAX, unit.id) ||
            !int_in_range(*object, where, "x", kFieldFirstCell, kFieldFirstCell + scenario.width - 1, unit.x) ||
            !int_in_range(*object, where, "z", kFieldFirstCell, kFieldFirstCell + scenario.height - 1, unit.z))
            return false;
        if (object->count("dir") != 0 && !int_in_range(*object, where, "dir", 0, 7, unit.dir))
            return false;
        const bool npc = unit.side == side_t::enemy || unit.side == side_t::boss;
        // A level given for the player or a companion is refused instead of being dropped
        // silently.
        if (object->count("level") != 0 && !npc)
            return fail(where, "\"level\" is for enemies and bosses; the others keep the store's");
        if (object->count("level") != 0 && !int_in_range(*object, where, "level", 1, kMaxLevel, unit.level))
            return false;
        if (object->count("seed") != 0) {
            // Read into a local first, so unit.seed is written only when the key is there and its
            // value is usable.
            std::uint64_t seed_value = 0;
            if (!seed(*object, where, "seed", seed_value))
                return false;
            unit.seed = seed_value;
        }
        // Last, as it needs the id, x and z read above.
        return placed_on_floor(unit, where, scenario);
    }

    // The unit's square of cells lies on the field and meets no other unit's.
    bool placed_on_floor(const scenario_unit_t& unit, const std::string& where, const scenario_t& scenario)
    {
        const info::unitinf_t* record = find_unitinf(unit.id);
        if (record == nullptr)
            return fail(where + ".id", "no unit table row " + hex(unit.id));
        // A table size below 1 counts as one cell, so every unit takes up room.
        const std::int32_t size = std::max(1, record->size);
        // The range test on x and z covers just the first cell; this one covers the rest. With a
        // width of 10 and a size of 2, x may be at most kFieldFirstCell + 8.
        if (unit.x + size > kFieldFirstCell + scenario.width || unit.z + size > kFieldFirstCell + scenario.height)
            return fail(where, "a unit of size " + std::to_string(size) + " runs off the field");
        for (std::size_t i = 0; i < scenario.units.size(); ++i) {
            const scenario_unit_t& other = scenario.units[i];
            // The other unit's row can be read without a test, since that unit went through this
            // method before it was appended.
            const std::int32_t other_size = std::max(1, find_unitinf(other.id)->size);
            // Two squares are apart when one ends at or before the start of the other along x or
            // z. A unit of size 2 at x 3 covers 3 and 4, so one at x 5 may stand beside it, while
            // one at x 4 must be clear of it along z.
            const bool apart = unit.x + size <= other.x || other.x + other_size <= unit.x || unit.z + size <= other.z ||
                               other.z + other_size <= unit.z;
            if (!apart)
                return fail(where, "stands on units[" + std::to_string(i) + "]");
        }
        return true;
    }

    bool read_commands(const object_t& root, scenario_t& scenario)
    {
        // An empty list is accepted and gives a scenario in which nothing is played.
        const picojson::array* commands = list_at(root, "commands", kMaxCommands);
        if (commands == nullptr)
            return false;
        for (std::size_t i = 0; i < commands->size(); ++i) {
            scenario_command_t command;
            if (!read_command((*commands)[i], "commands[" + std::to_string(i) + "]", command))
                return false;
            scenario.commands.push_back(command);
        }
        return true;
    }

    bool read_command(const picojson::value& value, const std::string& where, scenario_command_t& command)
    {
        const object_t* object = object_at(value, where);
        if (object == nullptr)
            return false;
        const auto name = object->find("command");
        if (name == object->end() || !name->second.is<std::string>())
            return fail(where, "missing \"command\" text");
        const auto form = kCommandForms.find(name->second.get<std::string>());
        if (form == kCommandForms.end())
            return fail(where + ".command", "unknown command \"" + name->second.get<std::string>() + "\"");
        // The keys allowed for this command alone, so an "item" on a "step" is refused although
        // another command knows that key.
        std::set<std::string, std::less<>> keys = form->second.required;
        keys.insert(form->second.optional.begin(), form->second.optional.end());
        keys.insert("command");
        if (!known_keys(*object, where, keys))
            return false;
        command.kind = form->second.kind;
        // Tested before the required keys, so a bad direction is reported ahead of a missing key.
        if (object->count("dir") != 0 && !int_in_range(*object, where, "dir", 0, 7, command.dir))
            return false;
        // The set is sorted, so a "skill" command with neither of its two keys is told about "dir"
        // first.
        for (const std::string& key : form->second.required)
            if (object->count(key) == 0)
                return fail(where, "missing \"" + key + "\"");
        // read_row passes a key that is absent, so one chain serves all the commands. "chosen" is
        // looked up among the units, like "item". The upper limit of `on` waits for
        // carried_items_in_bag, since the bag has not been read yet.
        return read_row(*object, where, "skill", command.skill, true) && read_row(*object, where, "item", command.item, false) &&
               read_row(*object, where, "chosen", command.chosen, false) &&
               (object->count("on") == 0 || int_in_range(*object, where, "on", 0, INT32_MAX, command.on));
    }

    // A skill or unit table id the command names, when it names one.
    bool read_row(const object_t& object, const std::string& where, std::string_view key, std::int32_t& out, bool skill)
    {
        // Absent counts as success and leaves `out` at its default; whether the key had to be
        // there has been settled by read_command.
        if (object.count(std::string(key)) == 0)
            return true;
        if (!int_in_range(object, where, key, INT32_MIN, INT32_MAX, out))
            return false;
        // `skill` picks the table: true for the skill rows, false for the unit rows.
        const bool found = skill ? find_skillinf(out) != nullptr : find_unitinf(out) != nullptr;
        if (!found)
            return fail(where + "." + std::string(key), std::string("no ") + (skill ? "skill" : "unit") + " table row " + hex(out));
        return true;
    }

    // Ids appear in faults as eight hexadecimal digits, the form describe uses too. A negative id
    // shows its bit pattern.
    static std::string hex(std::int32_t id)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08x", static_cast<std::uint32_t>(id));
        return text;
    }

    std::string label_;
    // Path and reason of the fault, set together by fail; they mean something only after read_root
    // has returned false.
    std::string where_;
    std::string fault_;
};

// The returned pointer leads into kCommandForms, which lives as long as the program. A kind
// without a form gives "?".
const char* command_name(command_kind_t kind)
{
    for (const auto& [name, form] : kCommandForms)
        if (form.kind == kind)
            return name.c_str();
    return "?";
}

}  // namespace

std::optional<scenario_t> read_scenario(std::string_view label, std::string_view text)
{
    // A new reader for each text, so no fault is carried over from an earlier one.
    return reader_t(label).read(text);
}

std::optional<scenario_t> read_scenario_file(const std::string& path)
{
    // Binary mode hands the bytes over unchanged, without conversion of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << path << ": cannot be read";
        return std::nullopt;
    }
    // The parentheses around the first argument are needed: without them the line would declare a
    // function. The path then serves as the label in the log.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return read_scenario(path, text);
}

// Goes into the head line of the command's dump, so a change of wording here changes the dumps.
// Fields at their blank value are left out: an attack in direction 3 reads "attack dir 3".
std::string describe(const scenario_command_t& command)
{
    std::string text = command_name(command.kind);
    char field[40];
    if (command.dir != -1)
        text += " dir " + std::to_string(command.dir);
    if (command.skill != 0) {
        std::snprintf(field, sizeof field, " skill 0x%08x", static_cast<std::uint32_t>(command.skill));
        text += field;
    }
    if (command.chosen != 0) {
        std::snprintf(field, sizeof field, " chosen 0x%08x", static_cast<std::uint32_t>(command.chosen));
        text += field;
    }
    if (command.item != 0) {
        std::snprintf(field, sizeof field, " item 0x%08x", static_cast<std::uint32_t>(command.item));
        text += field;
    }
    // The blank value is -1 and not 0, because 0 is a direction and also the first carried item;
    // the ids above use 0.
    if (command.on != -1)
        text += " on " + std::to_string(command.on);
    return text;
}

}  // namespace rothmel::battlesim
