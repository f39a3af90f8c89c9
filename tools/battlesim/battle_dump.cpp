/*
 * Plays a scenario and writes a text that can be compared between plays. play_and_dump builds the
 * battle, play_commands runs the commands one at a time and writes the orders they gave, and
 * end_dump describes what the store and the battle hold afterwards. An action's order line is
 * followed by its use, targets and suborders, indented two spaces per level. line_t does the
 * formatting and writes the line's end when it is destroyed, so one line_t must go out of scope
 * before the next starts on the same stream. Serials and stamps are made relative through a
 * dump_origin_t taken from the played battle.
 */
#include "tools/battlesim/battle_dump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/actor_orders.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/effect_suborders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/move.h"
#include "battle/act/value_suborders.h"
#include "battle/battle_system.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/object_restore.h"
#include "tools/battlesim/scenario_battle.h"
#include "zentlib/data/document.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battlesim {

namespace {

using namespace rothmel::battle;

// The standard 64-bit FNV starting value; with the prime below it fixes the hashes, so a change to
// either alters the dump's section lines.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
// Cut from the front of type names, so that rothmel::battle::act::move_t is dumped as move_t.
constexpr std::string_view kActNamespace = "rothmel::battle::act::";

// Gives the name of the object's dynamic type, not of the reference's type: typeid looks through
// the reference because the order classes are polymorphic. An order class added later therefore
// gets its own name here without any change.
template <class Object>
std::string kind_of(const Object& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, which the caller must release with free; a
    // plain delete would not match it.
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         std::free);
    // When demangling fails the mangled name is used, so the line still tells one kind from
    // another.
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // Only a leading prefix goes. A namespace inside template arguments stays in the name.
    if (name.starts_with(kActNamespace))
        name.erase(0, kActNamespace.size());
    return name;
}

// One dump line, built field by field.
class line_t {
public:
    // The line keeps references to the stream and the origin, so both must outlive it. The indent
    // is written at once: depth 3 gives six spaces.
    line_t(std::ostream& out, const dump_origin_t& origin, int depth) : out_(out), origin_(origin)
    {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    }
    ~line_t() { out_ << '\n'; }

    line_t& word(std::string_view text)
    {
        out_ << text;
        return *this;
    }
    // Key and value are each preceded by a space, so an empty key leaves two spaces before the
    // value. Flags passed as bool come out as 0 or 1.
    line_t& number(std::string_view key, std::int64_t value)
    {
        out_ << ' ' << key << ' ' << value;
        return *this;
    }
    // Eight hexadecimal digits with leading zeros, so ids line up and negative ones, cast by the
    // caller, show their bit pattern: -1 reads 0xffffffff.
    line_t& id(std::string_view key, std::uint32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08x", value);
        out_ << ' ' << key << ' ' << text;
        return *this;
    }
    // NaN stands for a value left unset (a move at the default pace).
    line_t& real(std::string_view key, double value)
    {
        if (std::isnan(value)) {
            out_ << ' ' << key << " unset";
            return *this;
        }
        // Seventeen significant digits are enough to tell any two different doubles apart, so a
        // difference in the last bit shows in the dump. The price is that 0.1 reads
        // 0.10000000000000001.
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        out_ << ' ' << key << ' ' << text;
        return *this;
    }
    // A unit serial counted from the battle's first; other values (0, -1) as they are.
    line_t& unit(std::string_view key, std::int32_t serial)
    {
        out_ << ' ' << key << ' ';
        // The sign is tested before the unsigned value counts, because -1 cast to unsigned is
        // larger than any first serial and would pass for a unit. With a first serial of 5, serial
        // 7 reads u2, serial 3 reads 3 and -1 reads -1.
        const auto value = static_cast<std::uint32_t>(serial);
        if (serial > 0 && value >= origin_.first_serial)
            out_ << 'u' << (value - origin_.first_serial);
        else
            out_ << serial;
        return *this;
    }
    line_t& stamp(std::string_view key, std::uint64_t value)
    {
        // The unsigned difference is cast to signed, so a stamp from before the origin reads as a
        // small negative number. With a first stamp of 100, stamp 103 gives s3 and stamp 98 gives
        // s-2.
        out_ << ' ' << key << " s" << static_cast<std::int64_t>(value - origin_.first_stamp);
        return *this;
    }
    line_t& cells(std::string_view key, const stratum::both_edge_t& edge)
    {
        out_ << ' ' << key << " (" << edge.lo.x << ',' << edge.lo.z << ")-(" << edge.hi.x << ',' << edge.hi.z << ')';
        return *this;
    }
    line_t& text(std::string_view key, std::u16string_view text)
    {
        out_ << ' ' << key << " \"";
        for (const char16_t c : text) {
            if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
                out_ << static_cast<char>(c);
            } else {
                // An escape takes six characters and the terminating zero, which fit in eight.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out_ << escaped;
            }
        }
        out_ << '"';
        return *this;
    }
    line_t& hp(std::string_view key, const act::hp_ex& change)
    {
        out_ << ' ' << key;
        // The keys double as punctuation. A change from 30 to 18 of 40 under the key hp reads "hp
        // 30 > 18 of 40 by -12", with two spaces after hp from the empty key.
        real("", change.before).real(">", change.after).real("of", change.max_hp).real("by", change.delta);
        return *this;
    }

private:
    std::ostream& out_;
    const dump_origin_t& origin_;
};

// Writes what the toppable orders share. The targets keep the order of the list, so the same
// targets in another order make a different dump.
void toppable_fields(line_t& line, const act::toppable_t& order)
{
    line.unit("unit", order.unit).number("chain", order.chain).number("wait_units", order.wait_units).number(
        "wait_mode", order.wait_mode);
    line.word(" targets [");
    for (const std::int32_t target : order.targets)
        line.unit("", target);
    line.word(" ]");
}

// The fields of the order kinds a step records most; every other kind shows its name and the
// fields of the order family it belongs to.
void kind_fields(line_t& line, const act::order_t& order)
{
    // These tests are separate ifs and not a chain: an order that matches several of them writes
    // the fields of each, in the sequence of the tests. Moving a test can therefore change the
    // text of such an order.
    if (const auto* move = dynamic_cast<const act::move_t*>(&order))
        line.unit("unit", move->unit).number("x", move->cell.x).number("z", move->cell.z).number("dir", move->direction)
            .number("leader", move->leader).number("speed", move->speed_class).real("duration", move->duration);
    if (const auto* still = dynamic_cast<const act::still_t*>(&order))
        line.unit("unit", still->unit).number("dir", still->direction).number("run", still->run_in_place);
    if (const auto* imm = dynamic_cast<const act::imm_move_t*>(&order))
        line.unit("mover", imm->mover).number("x", imm->cell.x).number("z", imm->cell.z).number("dir", imm->direction);
    if (const auto* end = dynamic_cast<const act::turnend_t*>(&order))
        line.number("first", end->first).number("reset", end->reset_rhythm);
    if (const auto* top = dynamic_cast<const act::toppable_t*>(&order))
        toppable_fields(line, *top);
    if (const auto* target = dynamic_cast<const act::has_target_t*>(&order))
        line.unit("target", target->target);
    // order_key goes through stamp, since its raw value depends on how many stamps were drawn
    // before the first command.
    if (const auto* log = dynamic_cast<const act::log_t*>(&order))
        line.number("kind", log->kind).stamp("key", log->order_key).real("delay", log->delay).text("text", log->text.view());
    if (const auto* change = dynamic_cast<const act::change_hp_t*>(&order))
        line.hp("hp", change->hp).number("footer", change->footer_flag).number("player", change->player)
            .number("valet", change->valet).number("pop", change->pop).real("delay", change->delay);
    if (const auto* pop = dynamic_cast<const act::pop_hp_t*>(&order))
        line.hp("hp", pop->hp).number("flag", pop->flag).real("delay", pop->delay);
    if (const auto* tp = dynamic_cast<const act::change_tp_t*>(&order))
        line.number("tp", tp->tp).number("max_tp", tp->max_tp).number("immediate", tp->immediate);
    if (const auto* level = dynamic_cast<const act::change_lv_t*>(&order))
        line.number("level", level->level).real("to", level->to).real("max", level->max).number("pops", level->pops);
    if (const auto* dead = dynamic_cast<const act::dead_anime_t*>(&order))
        line.real("delay", dead->delay);
}

// One line per suborder, three levels deep beside the subjects. A kind without a test below still
// shows its type name.
void suborder_line(std::ostream& out, const act::suborder_t& suborder, const dump_origin_t& origin)
{
    line_t line(out, origin, 3);
    line.word(kind_of(suborder));
    if (const auto* erase = dynamic_cast<const act::erase_actor_t*>(&suborder))
        line.unit("unit", erase->unit).real("delay", erase->delay).number("late", erase->late);
    if (const auto* shake = dynamic_cast<const act::shake_so*>(&suborder))
        line.real("amplitude", shake->amplitude);
    if (const auto* consumed = dynamic_cast<const act::show_consumed_t*>(&suborder))
        line.unit("unit", consumed->unit).real("hp", consumed->hp).number("mp", consumed->mp).number("tp", consumed->tp)
            .real("dp", consumed->dp);
    // Only the instance with argument 0 is matched here; another instance of the template would
    // show just its name.
    if (const auto* log = dynamic_cast<const act::show_log_t<0>*>(&suborder))
        line.stamp("key", log->order_key).text("text", log->text.view());
    if (const auto* shown = dynamic_cast<const act::show_hp_t*>(&suborder))
        line.unit("unit", shown->shown_unit).real("hp", shown->hp).real("max_hp", shown->max_hp);
    if (const auto* dash = dynamic_cast<const act::dash_actor_t*>(&suborder))
        line.unit("unit", dash->unit).number("dir", dash->direction).number("x", dash->cell_x).number("z", dash->cell_z);
    if (const auto* marker = dynamic_cast<const act::update_marker_t*>(&suborder))
        line.number("value", marker->marker_value).number("radar", marker->radar_flag);
}

void subject_line(std::ostream& out, const act::subject_t& subject, const dump_origin_t& origin)
{
    line_t line(out, origin, 3);
    line.word("subject").unit("unit", subject.unit).id("race", static_cast<std::uint32_t>(subject.sub_id))
        .number("result", subject.result).number("strike", subject.strike_class).number("down", subject.down_mark)
        .id("down_text", static_cast<std::uint32_t>(subject.down_text)).number("counter", subject.counter_flag);
    // A subject without an HP change has no hp field at all, which keeps it apart from one whose
    // change is zero.
    if (subject.hp_change)
        line.hp("hp", *subject.hp_change);
}

void action_lines(std::ostream& out, const act::action_t& use, const dump_origin_t& origin)
{
    {
        // The inner block ends this line before the thrown, consumed and subject lines begin;
        // without it their text would run into the use line.
        line_t line(out, origin, 2);
        line.word("use").unit("user", use.user.unit).id("skill", static_cast<std::uint32_t>(use.skill.id))
            .id("motion", use.motion_id).number("facing", use.user.facing).number("outcome", use.strike_level)
            .number("strike_flag", use.strike_flag).number("flags", use.use_flags).number("mark", use.use_mark)
            .number("preset", use.preset_mark).number("visible", use.effects_visible).stamp("stamp", use.log_stamp)
            .unit("focus", use.focus_unit).cells("focus_cells", act::both_edge_of(use.focus_cells))
            .number("downs", static_cast<std::int64_t>(use.downs.size()));
    }
    // The thrown and consumed lines appear only when the action carries those parts.
    if (use.thrown) {
        const act::thrown_t& flight = *use.thrown;
        line_t line(out, origin, 3);
        line.word("thrown").unit("unit", flight.unit).number("from_x", flight.from_cell[0]).number("from_z", flight.from_cell[1])
            .number("to_x", flight.to_cell[0]).number("to_z", flight.to_cell[1]).number("rest_x", flight.spare_cell[0])
            .number("rest_z", flight.spare_cell[1]).number("kind", flight.kind).real("arc", flight.arc);
        if (flight.text)
            line.text("text", flight.text->view());
    }
    // A list that is present but empty still gives a line, "consumed [ ]", unlike an absent one.
    if (use.popped_items) {
        line_t line(out, origin, 3);
        line.word("consumed [");
        for (const std::int32_t item : *use.popped_items)
            line.id("", static_cast<std::uint32_t>(item));
        line.word(" ]");
    }
    for (const act::subject_t& subject : use.targets)
        subject_line(out, subject, origin);
    // Empty suborder slots leave no trace here, whereas dump_orders writes "null" for an empty
    // order.
    for (const auto& suborder : use.suborders)
        if (suborder)
            suborder_line(out, *suborder, origin);
}

// Heads the command's orders with its index and its description. The count is the size of the
// list, so null orders are included in it.
std::string command_dump(const scenario_command_t& command, std::size_t index, const act::order_list_t& orders,
                         const dump_origin_t& origin)
{
    std::ostringstream out;
    out << "command " << index << ' ' << describe(command) << " orders " << orders.size() << '\n';
    dump_orders(out, orders, origin);
    return out.str();
}

// Writes the byte count beside the hash, so a change of length can be seen without the bytes. The
// hash is padded to sixteen digits.
void hash_line(std::ostream& out, std::string_view name, const std::uint8_t* begin, const std::uint8_t* end)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a64(begin, end)));
    out << "section " << name << ' ' << (end - begin) << ' ' << text << '\n';
}

}  // namespace

// Each byte is mixed in by XOR before the multiplication, which is what makes this FNV-1a and not
// FNV-1. The product wraps modulo 2^64 by the rules of unsigned arithmetic. An empty range gives
// kFnvOffset.
std::uint64_t fnv1a64(const std::uint8_t* begin, const std::uint8_t* end)
{
    std::uint64_t hash = kFnvOffset;
    for (const std::uint8_t* byte = begin; byte != end; ++byte) {
        hash ^= *byte;
        hash *= kFnvPrime;
    }
    return hash;
}

void dump_orders(std::ostream& out, const act::order_list_t& orders, const dump_origin_t& origin)
{
    for (const auto& order : orders) {
        if (!order) {
            // The temporary line_t is destroyed at the end of this statement, which writes the
            // newline before the loop goes on.
            line_t(out, origin, 1).word("null");
            continue;
        }
        {
            // Closed by its block before action_lines starts, so that the action's lines follow
            // below the order's.
            line_t line(out, origin, 1);
            line.word(kind_of(*order));
            kind_fields(line, *order);
        }
        if (const auto* use = dynamic_cast<const act::action_t*>(order.get()))
            action_lines(out, *use, origin);
    }
}

// Writes the store's sections to memory and parses them back, so that each named section can be
// hashed alone and a difference points to its section. If the parse gives nothing, no store
// section is listed and only the battle-objects line follows.
void dump_section_hashes(std::ostream& out, const battle::system_t& battle)
{
    std::vector<std::uint8_t> store;
    WriteGameDataSections(store);
    const std::optional<document_value_t> document = ParseGameDataSections(store.data(), store.data() + store.size());
    if (document)
        for (const auto& [name, value] : *document->as_object()) {
            // A null begin means the value holds no binary span; an empty span with a valid
            // pointer is still hashed as bytes.
            const auto [begin, end] = tagged_value_binary_span(value);
            if (begin != nullptr) {
                hash_line(out, name, begin, end);
                continue;
            }
            // A member kept as plain values: its text form stands for its bytes.
            const std::string text = dump_document_value(value);
            // The size shown for such a member is that of its text form. The bytes point into
            // text, which must stay alive until hash_line returns.
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
            hash_line(out, name, bytes, bytes + text.size());
        }
    // The battle's objects go through their save form as well, so this hash covers what
    // save_objects writes. finish must run before the bytes are hashed, as it fills the buffer.
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    unit::save_objects(battle, root);
    std::vector<std::uint8_t> objects;
    root.finish(objects);
    hash_line(out, "battle-objects", objects.data(), objects.data() + objects.size());
}

// The skills left to follow the player's or handed over, the next first: the driver, not the
// turn, runs them.
void dump_queued_skills(std::ostream& out, const battle::system_t& battle)
{
    char text[16];
    for (const battle::ensuite_entry_t& entry : battle.ensuite_queue) {
        // An entry without a skill reads 0x00000000 and keeps its line, so the number of waiting
        // entries can still be compared.
        std::snprintf(text, sizeof text, "0x%08x", entry.skill != nullptr ? static_cast<std::uint32_t>(entry.skill->id) : 0u);
        out << "follow-up skill " << text << " first " << (entry.first ? 1 : 0) << '\n';
    }
    // A heap's storage order is not its sorted order and can differ with the way it was filled, so
    // a copy is sorted and the battle stays untouched.
    std::vector<battle::handover_entry_t> handovers = battle.handover_heap;
    std::sort(handovers.begin(), handovers.end(), [](const auto& a, const auto& b) {
        // The lowest priority value comes first and ties go by arrival. Entries given as
        // priority/arrival 2/1, 1/5 and 1/3 are listed as 1/3, 1/5, 2/1.
        return a.priority != b.priority ? a.priority < b.priority : a.arrival < b.arrival;
    });
    for (const battle::handover_entry_t& entry : handovers) {
        std::snprintf(text, sizeof text, "0x%08x", entry.skill != nullptr ? static_cast<std::uint32_t>(entry.skill->id) : 0u);
        out << "handover skill " << text << " priority " << entry.priority << '\n';
    }
}

// The reservations the floor's record keeps for later turns, by kind: the owner, the effect and
// the count left.
void dump_reservations(std::ostream& out, const dump_origin_t& origin)
{
    // Without a floor record nothing is written, and the instance is not asked for.
    if (!dung2_exists())
        return;
    char text[16];
    for (const auto& [kind, record] : dung2_instance().reserves) {
        if (!record)
            continue;
        const auto owner = static_cast<std::uint32_t>(record->a);
        std::snprintf(text, sizeof text, "0x%08x", static_cast<std::uint32_t>(record->b));
        out << "reservation " << kind << " owner ";
        // With a first serial of 10, owner 12 reads u2 and owner 7 reads 7.
        if (owner >= origin.first_serial)
            out << 'u' << (owner - origin.first_serial);
        else
            out << record->a;
        out << " effect " << text << " remaining " << record->c << '\n';
    }
}

// The party's bag at the end: each record's item and flags (the identification state among them)
// and its wearer.
void dump_bag(std::ostream& out)
{
    char text[40];
    // Records come in the bag's own order, so a bag holding the same items in other places gives a
    // different text.
    for (const item_t& item : items_container().view().records) {
        std::snprintf(text, sizeof text, "0x%08x flags 0x%02x", static_cast<std::uint32_t>(item.id), item.flags);
        out << "bag " << text;
        // An owner of 0 is an item nobody wears, and the line ends after the flags.
        if (item.owner() != 0) {
            std::snprintf(text, sizeof text, "0x%08x", static_cast<std::uint32_t>(item.owner()));
            out << " worn by " << text;
        }
        out << '\n';
    }
}

// The objects lying on the floor at the end, by the cells they lie on.
void dump_floor_objects(std::ostream& out, const battle::system_t& battle)
{
    char text[16];
    // Entries are taken in the container's order, and those without an object are passed over.
    for (const auto& entry : battle.lowers.entries()) {
        if (!entry.object)
            continue;
        std::snprintf(text, sizeof text, "0x%08x", static_cast<std::uint32_t>(entry.object->race()));
        out << "floor object " << text << " cell " << entry.cell << '\n';
    }
}

// What each NPC remembers of its own way: the cells of its footprints, newest first.
void dump_footprints(std::ostream& out, const battle::system_t& battle, const dump_origin_t& origin)
{
    for (const auto& [serial, unit] : battle.units) {
        // Units that are no NPC, and NPCs for which no AI has been made, have no line. An NPC with
        // an AI but an empty history still gets one, holding just its serial.
        if (dynamic_cast<const battle::unit::npc_unit_t*>(unit.get()) == nullptr || !unit->ai_if_made())
            continue;
        out << "footprints u" << (serial - origin.first_serial);
        for (const std::int32_t cell : unit->ai_if_made()->history)
            out << ' ' << cell;
        out << '\n';
    }
}

// The conditions each unit holds at the end, each once in the order of its entries, with the
// turns left.
void dump_conditions(std::ostream& out, const battle::system_t& battle, const dump_origin_t& origin)
{
    char text[16];
    for (const auto& [serial, unit] : battle.units) {
        const passive_list_t* entries = unit->entries();
        if (entries == nullptr)
            continue;
        // These pointers lead into the unit's own entries, which nothing changes while the line is
        // built.
        std::vector<const passive_entry_t*> held;
        // An entry counts when its id has a condition row and is not held yet, so the first entry
        // of an id supplies the turns. Conditions A with 3 turns, B with 2 and A with 5 read as A
        // turns 3, B turns 2.
        for (const auto& [kind, entry] : *entries)
            if (find_conditioninf(entry.id) != nullptr &&
                std::ranges::none_of(held, [&](const passive_entry_t* seen) { return seen->id == entry.id; }))
                held.push_back(&entry);
        // Without a condition the unit has no line, so a missing line means none were held.
        if (held.empty())
            continue;
        out << "conditions u" << (serial - origin.first_serial);
        for (const passive_entry_t* entry : held) {
            std::snprintf(text, sizeof text, "0x%08x", static_cast<std::uint32_t>(entry->id));
            out << ' ' << text << " turns " << entry->remaining;
        }
        out << '\n';
    }
}

// Reads the battle without playing on. The sequence of the parts belongs to the dump's form, and a
// new part changes the text of every scenario.
std::string end_dump(const scenario_battle_t& played)
{
    const dump_origin_t origin{played.first_serial, played.first_stamp};
    std::ostringstream hashes;
    dump_section_hashes(hashes, played.battle);
    // Kept by the battle alone, so no section shows it.
    hashes << "hunger " << played.battle.turn_end.hunger << '\n';
    dump_queued_skills(hashes, played.battle);
    dump_reservations(hashes, origin);
    dump_bag(hashes);
    dump_floor_objects(hashes, played.battle);
    dump_footprints(hashes, played.battle, origin);
    dump_conditions(hashes, played.battle, origin);
    return hashes.str();
}

// Runs the commands on the battle as it stands, so `from` must be where the earlier play stopped.
// `to` is capped at the number of commands, and an empty range gives an empty text.
std::string play_commands(scenario_battle_t& played, const scenario_t& scenario, std::size_t from, std::size_t to)
{
    const dump_origin_t origin{played.first_serial, played.first_stamp};
    std::string dump;
    // The index is the command's place in the scenario and not in this call: playing 0 to 3 and
    // then 3 to 5 numbers the commands just as 0 to 5 would. Each command's orders are written
    // before the next one runs.
    for (std::size_t i = from; i < std::min(to, scenario.commands.size()); ++i)
        dump += command_dump(scenario.commands[i], i, played.run(scenario.commands[i]), origin);
    return dump;
}

std::string play_and_dump(const scenario_t& scenario, const floor_layout_t& layout)
{
    scenario_battle_t played(scenario, layout);
    // A statement of its own, because the operands of + may be evaluated in either order and
    // end_dump must see the battle after the last command.
    const std::string dump = play_commands(played, scenario, 0, scenario.commands.size());
    return dump + end_dump(played);
}

}  // namespace rothmel::battlesim
