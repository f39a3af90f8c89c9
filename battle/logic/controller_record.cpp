/*
 * Turns the player's and the NPCs' controllers into arrays of tagged values and back.
 * save_controllers writes each existing controller under its key through that controller's save;
 * load_controllers finds the arrays and passes them to the matching load, which checks the version
 * and then walks the elements with a record_reader_t. The elements carry no names, so the writes
 * in a save and the reads in its load have to keep the same order. A loaded NPC controller is
 * finally moved on by the controller clock, which is one setting shared by all loads.
 */
#include "battle/logic/controller_record.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "battle/logic/evasive_steps.h"
#include "battle/logic/hidden_attacker.h"
#include "battle/unit/saved_record.h"
#include "battle/unit/unit.h"
#include "platform/clock.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/store_values.h"

namespace rothmel::battle::logic {

namespace {

// load_controllers looks the arrays up by these keys; an array under any other key is not found,
// and the unit loads as one without a controller.
constexpr std::string_view kPlayerKey = "pc";
constexpr std::string_view kNpcKey = "ai";

controller_clock_t& controller_clock()
{
    // A local static is set up on first use, so the clock is ready even for a caller that runs
    // during static initialisation. The reference lets install_controller_clock replace it.
    static controller_clock_t clock = GetElapsedSeconds;
    return clock;
}

// One pass over a saved record's elements, each read at most once and never past the end: an
// element missing or of another kind leaves the field as it was.
class record_reader_t {
public:
    // The cursor holds plain pointers into the array, which therefore has to outlive the reader
    // and keep its size while it is read.
    explicit record_reader_t(const document_value_t::array_t& elements)
        : cursor_{elements.data(), elements.data() + elements.size()}
    {
    }

    // At the end this keeps returning null without moving, so the fields after the last element of
    // a short record all see a missing element.
    const document_value_t* next() { return cursor_.current != cursor_.end ? cursor_.current++ : nullptr; }

    void flag(bool& field)
    {
        // The element is used up even when it does not convert; otherwise one bad element would
        // shift every later field onto its neighbour's value.
        if (const document_value_t* element = next())
            if (const tagged_result_t<bool> value = tagged_value_try_bool(*element); value.converted)
                field = value.value;
    }
    void signed_value(std::int32_t& field) { field = next_tagged_int_or(cursor_, field); }
    void unsigned_value(std::int32_t& field)
    {
        // Undoes put_unsigned: the value is read as unsigned and cast back, so a saved 4294967294
        // becomes -2 again.
        if (const document_value_t* element = next())
            if (const tagged_result_t<std::uint32_t> value = tagged_value_try_uint(*element); value.converted)
                field = static_cast<std::int32_t>(value.value);
    }
    void unsigned_value(std::uint32_t& field)
    {
        // Goes through the signed overload; the casts there and back keep all 32 bits, so a value
        // with the top bit set survives.
        std::int32_t value = static_cast<std::int32_t>(field);
        unsigned_value(value);
        field = static_cast<std::uint32_t>(value);
    }
    // An unreadable state takes the load default rather than staying as it was.
    void engine(Xorshift::xorshift_t<64>& field)
    {
        const document_value_t* element = next();
        const tagged_result_t<std::uint64_t> value =
            element != nullptr ? tagged_value_try_uint64(*element) : tagged_result_t<std::uint64_t>{};
        field.set_state(value.converted ? value.value : kLoadedEngineState);
    }
    template <class Pointer>
    void optional_engine(Pointer& field)
    {
        std::shared_ptr<Xorshift::xorshift_t<64>> engine;
        // A failed read drops whatever it may have left behind, so the field ends up null and not
        // half read.
        if (!read_optional_engine(cursor_.current, cursor_.end, engine))
            engine.reset();
        // A shared_ptr cannot give up its object to a unique_ptr, so a field that owns its engine
        // alone gets a copy of it.
        if constexpr (std::is_same_v<Pointer, std::unique_ptr<Xorshift::xorshift_t<64>>>)
            field = engine ? std::make_unique<Xorshift::xorshift_t<64>>(*engine) : nullptr;
        else
            field = std::move(engine);
    }
    // A step stream's state at the end of a record of the older form, which carried the game's
    // streams with every enemy; a record without them leaves the stream to the store.
    void step_stream(std::int32_t stream_id)
    {
        if (const document_value_t* element = next())
            if (const tagged_result_t<std::uint64_t> value = tagged_value_try_uint64(*element); value.converted)
                set_step_stream_state(stream_id, value.value);
    }
    // A list of cells, cut to the limit its holder keeps (newest first, so the front stays).
    void cells(cell_list_t& field, std::size_t limit, bool skip_missing = false)
    {
        const document_value_t* element = next();
        const document_value_t::array_t* saved = element != nullptr ? element->as_array() : nullptr;
        // Cleared before the kind is checked: a missing element, a null or a value that is no
        // array leaves an empty list, unlike the single values, which keep what they had.
        field.clear();
        if (saved == nullptr)
            return;
        for (const document_value_t& cell : *saved) {
            // Counts the cells kept, not the elements seen: unreadable or skipped ones take no
            // place. Of ten readable cells with a limit of 8, the first eight stay.
            if (field.size() >= limit)
                break;
            const std::optional<std::int32_t> value = unit::read_int(cell);
            // Only the search cells are read with skip_missing. The history may hold -1 on
            // purpose, since ai_t::fill_memory puts it there for neighbours off the floor.
            if (value && !(skip_missing && *value == -1))
                field.push_back(*value);
        }
    }

private:
    saved_cursor_t cursor_;
};

void put_cells(tagged_writer_t& writer, const cell_list_t& cells)
{
    tagged_writer_t list = writer.begin_array();
    for (const std::int32_t cell : cells)
        list.put_int(cell);
}

void put_optional_engine(tagged_writer_t& writer, const Xorshift::xorshift_t<64>* engine)
{
    // The null for an absent engine keeps its place in the array, so the elements after it stay
    // where the reader expects them.
    if (engine != nullptr)
        writer.put_uint64(engine->state());
    else
        writer.put_null();
}

// Negative values wrap on the cast: -2 is written as 4294967294 and -32768 as 4294934528. Fields
// written this way are read back with unsigned_value.
void put_unsigned(tagged_writer_t& writer, std::int32_t value) { writer.put_uint(static_cast<std::uint32_t>(value)); }

void put_listed_id_roll(tagged_writer_t& writer, const listed_id_roll_t* roll)
{
    if (roll == nullptr) {
        writer.put_null();
        return;
    }
    // One nested element holds both parts, first the engine state and then the id, so the outer
    // order is the same with or without a roll.
    tagged_writer_t values = writer.begin_array();
    values.put_uint64(roll->state.state());
    values.put_int(roll->id);
}

void put_seen_ids(tagged_writer_t& writer, const ai_t& ai)
{
    // Ids held while the flag is off are not saved; after a load the set is then empty.
    if (!ai.seen_ids_enabled || ai.seen_ids.empty()) {
        writer.put_null();
        return;
    }
    tagged_writer_t ids = writer.begin_array();
    for (const std::int32_t id : ai.seen_ids)
        ids.put_int(id);
}

void put_remembered_targets(tagged_writer_t& writer, const ai_t& ai)
{
    // Only the targets decide: with both at -1, a cell or turn still remembered is dropped. If
    // just one is set, both are written, so that the reader can go by position.
    if (ai.seen_target.target == -1 && ai.seen_enemy.target == -1) {
        writer.put_null();
        return;
    }
    tagged_writer_t values = writer.begin_array();
    for (const remembered_target_t* remembered : {&ai.seen_target, &ai.seen_enemy}) {
        // The order is target, turn, cell, which is not the order of the struct's members;
        // read_remembered_targets follows it.
        values.put_int(remembered->target);
        put_unsigned(values, remembered->turn);
        values.put_int(remembered->cell);
    }
}

void read_listed_id_roll(record_reader_t& reader, ai_t& ai)
{
    const document_value_t* element = reader.next();
    const document_value_t::array_t* values = element != nullptr ? element->as_array() : nullptr;
    if (values == nullptr)
        return;
    // Any array makes a roll, even an empty one, which then holds the default engine state and id
    // 0. Anything else leaves the pointer null.
    ai.listed_id_roll = std::make_unique<listed_id_roll_t>();
    record_reader_t parts(*values);
    parts.engine(ai.listed_id_roll->state);
    parts.signed_value(ai.listed_id_roll->id);
}

void read_seen_ids(record_reader_t& reader, ai_t& ai)
{
    const document_value_t* element = reader.next();
    const document_value_t::array_t* ids = element != nullptr ? element->as_array() : nullptr;
    if (ids == nullptr)
        return;
    // An id of 0 and elements that are no integers are left out. The ids are added to the set
    // without clearing it, which is enough for the newly made controller that load passes in.
    for (const document_value_t& id : *ids)
        if (const std::optional<std::int32_t> value = unit::read_int(id); value && *value != 0)
            ai.seen_ids.insert(*value);
}

void read_remembered_targets(record_reader_t& reader, ai_t& ai)
{
    const document_value_t* element = reader.next();
    const document_value_t::array_t* values = element != nullptr ? element->as_array() : nullptr;
    if (values == nullptr)
        return;
    record_reader_t parts(*values);
    // Each target starts again from its defaults, so a short array leaves the rest at cell -1,
    // target -1 and turn -2, not at a mix of old and new values.
    for (remembered_target_t* remembered : {&ai.seen_target, &ai.seen_enemy}) {
        *remembered = remembered_target_t{};
        parts.signed_value(remembered->target);
        parts.unsigned_value(remembered->turn);
        parts.signed_value(remembered->cell);
    }
}

// The next evaluation of passive kind 79 always reports a change, so its presentation is renewed.
std::int32_t reloaded_kind79_state(std::int32_t saved) { return saved > 0 ? 2 : saved < 0 ? -2 : 0; }

bool is_current_version(const document_value_t::array_t& elements)
{
    if (elements.empty())
        return false;
    // An empty array, an unreadable version and a different number all count as another version,
    // and the callers then return a controller with its starting values.
    const tagged_result_t<std::uint32_t> version = tagged_value_try_uint(elements.front());
    return version.converted && version.value == kControllerRecordVersion;
}

// Mirrors ai_t::save element by element. A read added, removed or moved on one side alone would
// give every later field the value of another.
void read_npc_record(record_reader_t& reader, ai_t& ai)
{
    reader.next();  // the version
    reader.flag(ai.moved);
    reader.signed_value(ai.slow_phase);
    reader.flag(ai.acted);
    reader.flag(ai.passed);
    reader.signed_value(ai.goal_cell);
    reader.engine(ai.move_engine);
    reader.engine(ai.pick_engine);
    reader.cells(ai.exit_memory, kExitMemoryLimit);
    reader.cells(ai.history, kHistoryLimit);
    reader.engine(ai.action_engine);
    reader.optional_engine(ai.attack_engine);
    reader.flag(ai.held);
    reader.flag(ai.passed_round);
    reader.flag(ai.updated_once);
    reader.signed_value(ai.last_skill);
    reader.signed_value(ai.wander_steps);
    reader.signed_value(ai.ai_mode);
    reader.signed_value(ai.chase_turns);
    reader.signed_value(ai.drift);
    reader.flag(ai.party_moved);
    reader.signed_value(ai.attack_count);
    reader.signed_value(ai.loot_turns);
    reader.flag(ai.has_stolen);
    reader.flag(ai.no_extra_action);
    reader.signed_value(ai.kind79_state);
    // A saved 1 becomes 2 and a saved -1 becomes -2, so the value matches neither state an
    // evaluation reports, while its sign still tells which one it was.
    ai.kind79_state = reloaded_kind79_state(ai.kind79_state);
    read_listed_id_roll(reader, ai);
    reader.signed_value(ai.cooldown_turns);
    reader.flag(ai.arrival_mark);
    reader.signed_value(ai.distinct_count);
    reader.unsigned_value(ai.distinct_last);
    reader.optional_engine(ai.engine);
    reader.engine(ai.skill_engine);
    reader.signed_value(ai.turn_stamp_a);
    reader.flag(ai.presentation_flag);
    reader.unsigned_value(ai.y_summon_count);
    // An empty list was saved as null, which reads back as an empty list.
    reader.cells(ai.search_cells, kSearchCellsLimit, true);
    reader.signed_value(ai.turn_stamp_b);
    reader.signed_value(ai.history_reset_turn);
    reader.unsigned_value(ai.history_reset_at);
    reader.signed_value(ai.leader_cell);
    reader.unsigned_value(ai.traps_set);
    reader.unsigned_value(ai.e_summon_count);
    reader.flag(ai.seen_ids_enabled);
    read_seen_ids(reader, ai);
    reader.unsigned_value(ai.result_flags);
    reader.unsigned_value(ai.last_back_step_turn);
    read_remembered_targets(reader, ai);
    reader.unsigned_value(ai.blind_turn);
    // Saves of the older form: the store's "streams" member, when a save has it, holds the same.
    reader.step_stream(kSideStepStream);
    // ai_t::save ends with blind_turn, so in the records it writes this read and the one above
    // meet the end and set nothing.
    reader.step_stream(kBackStepStream);
}

std::uint64_t steps_of(double seconds)
{
    // Tenths of a second, cut and not rounded: 12.37 seconds give 123. The negated comparison
    // below also catches a NaN, and the upper bound comes before the cast because converting a
    // double that does not fit is undefined.
    const double scaled = std::trunc(seconds * 10.0);
    // The clock never runs backwards past its start; a value that cannot be a count steps nothing.
    if (!(scaled >= 0.0) || scaled >= static_cast<double>(std::numeric_limits<std::uint64_t>::max()))
        return 0;
    return static_cast<std::uint64_t>(scaled);
}

const document_value_t::array_t* array_under(const unit::saved_record_t& record, std::string_view key)
{
    // A missing key and a value that is no array look the same to load_controllers: that
    // controller is not loaded.
    const document_value_t* value = record.find(key);
    return value != nullptr ? value->as_array() : nullptr;
}

}  // namespace

// Markers, remembered objects, commands and the other members not written here start from their
// initial values in a loaded controller.
void pc_t::save(tagged_writer_t& writer) const
{
    writer.put_int(kControllerRecordVersion);
    writer.put_bool(moved);
    writer.put_int(slow_phase);
    writer.put_bool(kind27_mark);
    put_cells(writer, history);
    writer.put_bool(updated_once);
    writer.put_int(room_exit_cell);
    put_optional_engine(writer, engine.get());
    writer.put_int(history_reset_turn);
    put_unsigned(writer, history_reset_at);
    writer.put_int(kind79_state);
    writer.put_bool(turn_ended);
}

std::shared_ptr<pc_t> pc_t::load(const document_value_t::array_t& elements)
{
    // Made before the version check, so that the caller gets a usable controller in every case and
    // never a null.
    auto pc = std::make_shared<pc_t>();
    if (!is_current_version(elements))
        return pc;
    record_reader_t reader(elements);
    reader.next();  // the version
    reader.flag(pc->moved);
    reader.signed_value(pc->slow_phase);
    reader.flag(pc->kind27_mark);
    reader.cells(pc->history, kHistoryLimit);
    reader.flag(pc->updated_once);
    reader.signed_value(pc->room_exit_cell);
    // Without a saved engine the pointer stays null, and controller_engine makes one from the
    // unit's seeds when it is first needed. The clock does not advance the player's engine.
    reader.optional_engine(pc->engine);
    reader.signed_value(pc->history_reset_turn);
    reader.unsigned_value(pc->history_reset_at);
    // Element 10, kind79_state, is not read back: the loaded player starts at 0.
    reader.next();
    // A player loaded after its first turn end regenerates and hungers at its next one, as it
    // would have unsaved (older records lack the flag and start over).
    reader.flag(pc->turn_ended);
    // The loaded battle's presentation is new, and a new one shows the markers unblinded: only a
    // change from that is told.
    pc->shown.blind = kNotBlind;
    return pc;
}

ai_t::ai_t()
{
    // Only the four engines held by value get the default state; attack_engine and the
    // controller's own engine stay null until a record or a later use provides them.
    for (Xorshift::xorshift_t<64>* engine : {&move_engine, &pick_engine, &action_engine, &skill_engine})
        engine->set_state(kLoadedEngineState);
}

void ai_t::save(tagged_writer_t& writer) const
{
    writer.put_int(kControllerRecordVersion);
    writer.put_bool(moved);
    writer.put_int(slow_phase);
    writer.put_bool(acted);
    writer.put_bool(passed);
    writer.put_int(goal_cell);
    // The engine states are written as they stand. Saving advances nothing, so play goes on the
    // same whether or not a save was made.
    writer.put_uint64(move_engine.state());
    writer.put_uint64(pick_engine.state());
    put_cells(writer, exit_memory);
    put_cells(writer, history);
    writer.put_uint64(action_engine.state());
    put_optional_engine(writer, attack_engine.get());
    writer.put_bool(held);
    writer.put_bool(passed_round);
    writer.put_bool(updated_once);
    writer.put_int(last_skill);
    writer.put_int(wander_steps);
    writer.put_int(ai_mode);
    writer.put_int(chase_turns);
    writer.put_int(drift);
    writer.put_bool(party_moved);
    writer.put_int(attack_count);
    writer.put_int(loot_turns);
    writer.put_bool(has_stolen);
    writer.put_bool(no_extra_action);
    writer.put_int(kind79_state);
    put_listed_id_roll(writer, listed_id_roll.get());
    writer.put_int(cooldown_turns);
    writer.put_bool(arrival_mark);
    writer.put_int(distinct_count);
    put_unsigned(writer, distinct_last);
    put_optional_engine(writer, engine.get());
    writer.put_uint64(skill_engine.state());
    writer.put_int(turn_stamp_a);
    writer.put_bool(presentation_flag);
    put_unsigned(writer, y_summon_count);
    if (search_cells.empty())
        writer.put_null();
    else
        put_cells(writer, search_cells);
    writer.put_int(turn_stamp_b);
    writer.put_int(history_reset_turn);
    put_unsigned(writer, history_reset_at);
    writer.put_int(leader_cell);
    put_unsigned(writer, traps_set);
    put_unsigned(writer, e_summon_count);
    // Written apart from the ids, because a null in their place does not tell a disabled set from
    // an enabled empty one.
    writer.put_bool(seen_ids_enabled);
    put_seen_ids(writer, *this);
    writer.put_uint(result_flags);
    put_unsigned(writer, last_back_step_turn);
    put_remembered_targets(writer, *this);
    put_unsigned(writer, blind_turn);
}

std::shared_ptr<ai_t> ai_t::load(const document_value_t::array_t& elements)
{
    // The constructor without a unit is private and std::make_shared could not reach it, so the
    // object is made with new inside this member.
    std::shared_ptr<ai_t> ai(new ai_t());
    // This return comes before the clock is used, so with a record of another version the engines
    // stay exactly at kLoadedEngineState.
    if (!is_current_version(elements))
        return ai;
    record_reader_t reader(elements);
    read_npc_record(reader, *ai);
    // Has to follow the reading, which sets the engine states and would undo any steps made before
    // it.
    advance_reloaded_engines(*ai, controller_clock()());
    return ai;
}

void advance_reloaded_engines(ai_t& ai, double seconds)
{
    // At 12.37 seconds k is 123: the move engine steps 6 times, pick 9, action 8, skill 7 and
    // attack 2. The remainders keep the work small, at most 28 steps for one engine, however long
    // the clock has run. The controller's own engine is not moved.
    const std::uint64_t k = steps_of(seconds);
    ai.move_engine.discard(k % 13);
    ai.pick_engine.discard(k % 19);
    ai.action_engine.discard(k % 23);
    ai.skill_engine.discard(k % 29);
    if (ai.attack_engine)
        ai.attack_engine->discard(k % 11);
}

loaded_controllers_t load_controllers(const unit::saved_record_t& record)
{
    loaded_controllers_t controllers;
    // The two keys are handled independently: a record may fill both pointers, one or neither.
    if (const document_value_t::array_t* elements = array_under(record, kPlayerKey))
        controllers.pc = pc_t::load(*elements);
    if (const document_value_t::array_t* elements = array_under(record, kNpcKey))
        controllers.ai = ai_t::load(*elements);
    return controllers;
}

void save_controllers(const unit::unit_t& unit, tagged_writer_t& writer)
{
    // Asks only for a controller that already exists, so saving a unit does not create one as a
    // side effect.
    if (const std::shared_ptr<pc_t>& pc = unit.pc_if_made()) {
        unit::put_key(writer, kPlayerKey);
        tagged_writer_t elements = writer.begin_array();
        pc->save(elements);
    }
    if (const std::shared_ptr<ai_t>& ai = unit.ai_if_made()) {
        unit::put_key(writer, kNpcKey);
        tagged_writer_t elements = writer.begin_array();
        ai->save(elements);
    }
}

// Replaces the clock for every later load; controllers already loaded keep the steps they were
// given.
void install_controller_clock(controller_clock_t clock) { controller_clock() = clock != nullptr ? clock : GetElapsedSeconds; }

}  // namespace rothmel::battle::logic
