// A saved battle from untrusted bytes, restored onto an open field and run for headless turns:
// the player's, companions' and enemies' turn ends with per-turn losses, sleep, special traps
// and the darkness passive in the tables, over a small unit, passive and skill table. After the
// saved battle the bytes may go on with a reservation map, laid into the floor record before the
// battle is restored, the floor's enemy arrivals (period, population bounds; each arrival an enemy
// on a free cell) with an alert state, and up to eight player commands (a step in direction 0 to
// 9, staying, a pass) run through the command steps; without commands eight plain turns run.
// Every turn is the real turn step, with the NPCs' real acts. The bytes after the commands are
// frames of the devices through the battle driver's own step over a presentation of its own: per
// frame the keys down now and before, the held direction, the pointer buttons now and before, the
// wheel's notches and the floor cell the pointer hovers (clicks kept while busy, the range
// preview of that cell, its hover markers with the pointer moving as the cell changes), over a
// floor laid with an item of every kind and a trap of every kind near the player; the
// presentation plays a frame after each step.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "base/debug_log.h"
#include "battle/floor_objects.h"
#include "battle/fuzz_tables.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/logic/turn/turn_start.h"
#include "battle/keys/key_bindings.h"
#include "battle/support/battle_main.h"
#include "battle/support/command_steps.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "dungeon/floor.h"
#include "framework/core.h"
#include "framework/driver.h"
#include "framework/frame.h"
#include "framework/input_info.h"
#include "framework/layer3d.h"
#include "input/input_devices.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "tests/battle/turn_driver/turn_driver.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"

namespace {

using namespace rothmel;

constexpr std::int32_t kTurns = 8;

info::passiveinf_t passive_record(std::int32_t source, std::int32_t kind, std::int32_t key, float rate)
{
    info::passiveinf_t record;
    std::memset(&record, 0, sizeof record);
    record.id = source;
    fields::write_at<std::int32_t>(record, 4, 1);
    fields::write_at<std::int32_t>(record, 12, kind);
    fields::write_at<std::int32_t>(record, 16, key);
    for (std::size_t column = 0; column < 3; ++column)
        fields::write_at<float>(record, 32 + 4 * column, rate);
    return record;
}

info::skillinf_t attack_record(std::int32_t id)
{
    info::skillinf_t record;
    std::memset(&record, 0, sizeof record);
    record.id = id;
    record.kind = 2;
    return record;
}

const std::filesystem::path& folder()
{
    // The floor table is rewritten by inputs, so the folder must be this process's alone.
    static const fuzz::own_folder_t own("rothmel_battle_turns_fuzz");
    return own.root;
}

// The records of the objects laid on the floor before the driver's frames: an item of each kind
// 6 to 11 and a trap of each kind 3, 4, 5 and 12.
struct floor_object_kind_t {
    std::int32_t id;
    std::int32_t type;
};
constexpr floor_object_kind_t kFloorObjects[] = {
    {0x21000202, 6},  {0x21000203, 7},  {0x21000204, 8}, {0x21000205, 9}, {0x21000206, 10},
    {0x21000207, 11}, {0x21000302, 3},  {0x21000301, 4}, {0x21000303, 5}, {1015, 12}};

// Races 0x21000001 (the player), 0x21000002 (a companion), 0x21000101 (an enemy that may sleep),
// the floor objects above and the special trap 1016; condition 0x24000001 takes 5 HP a turn,
// 0x24000002 gives 10% back while the controller counts.
void install_tables()
{
    static const bool installed = [] {
        const std::filesystem::path& root = folder();
        // Sorted by id, as the table is read.
        const info::unitinf_t units[] = {
            fuzz::unit_record(1015, 12),       fuzz::unit_record(1016, 12),       fuzz::unit_record(0x21000001, 0),
            fuzz::unit_record(0x21000002, 1),  fuzz::unit_record(0x21000101, 0),  fuzz::unit_record(0x21000202, 6),
            fuzz::unit_record(0x21000203, 7),  fuzz::unit_record(0x21000204, 8),  fuzz::unit_record(0x21000205, 9),
            fuzz::unit_record(0x21000206, 10), fuzz::unit_record(0x21000207, 11), fuzz::unit_record(0x21000301, 4),
            fuzz::unit_record(0x21000302, 3),  fuzz::unit_record(0x21000303, 5)};
        fuzz::write_table(root, "btUnit", units);
        const info::passiveinf_t passives[] = {
            passive_record(0x21000101, 84, 0, 1.0f),  passive_record(0x21000101, 131, 0, 0.0f),
            passive_record(0x24000001, 22, 0x24000001, -5.0f), passive_record(0x24000002, 23, -3, 0.1f),
            passive_record(0x24000019, 999, 0, 0.0f)};
        fuzz::write_table(root, "btPassive", passives);
        const info::skillinf_t skills[] = {attack_record(1015), attack_record(1016)};
        fuzz::write_table(root, "btSkill", skills);
        fuzz::use_program_folder(root);
        battle::logic::install_turn_step();
        battle::logic::install_npc_act();
        return true;
    }();
    (void)installed;
}

// The bytes after the saved battle, read to their end; past it every read gives 0.
class tail_t {
public:
    tail_t(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}

    bool empty() const { return at_ == end_; }
    std::uint8_t byte() { return empty() ? 0 : *at_++; }
    std::int32_t word()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<std::uint32_t>(byte()) << shift;
        return static_cast<std::int32_t>(value);
    }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

// A count byte (up to seven entries), then per entry a kind byte (0: an entry without a record,
// under the key its upper bits give) and the record's words as a save holds them.
void lay_reservations(tail_t& tail)
{
    auto& reserves = dung2_instance().reserves;
    const std::uint8_t count = tail.byte() % 8;
    for (std::uint8_t entry = 0; entry < count && !tail.empty(); ++entry) {
        const std::uint8_t kind_byte = tail.byte();
        const std::int32_t kind = kind_byte % 4;
        if (kind == 0) {
            reserves.emplace(1 + (kind_byte >> 2) % 3, nullptr);
            continue;
        }
        auto record = data::reserve_t::make(kind);
        record->a = tail.word();
        record->b = tail.word();
        record->c = tail.word();
        for (std::int32_t& extra : record->more)
            extra = tail.word();
        reserves.emplace(kind, std::move(record));
    }
}

constexpr std::int32_t kFuzzFloor = 0x24000001;
constexpr std::int32_t kArrivingRace = 0x21000101;

bool cell_taken(const battle::system_t& battle, stratum::horizontal_t cell)
{
    for (const auto& [serial, unit] : battle.units)
        if (unit && unit->position() == cell)
            return true;
    return false;
}

// Stands in for the dungeon's spawner: an arrival is an enemy on the field's first free cell, so
// that arrived enemies act in the turns after; a full field sends nobody.
std::vector<std::shared_ptr<battle::unit::unit_t>> arrive(battle::system_t& battle)
{
    const stratum::floor_t* floor = battle.floor_holder.floor.get();
    if (floor == nullptr)
        return {};
    for (std::int32_t room = 0; room < floor->room_count(); ++room) {
        for (const stratum::grid_no number : floor->room_cells(room)) {
            const stratum::horizontal_t cell = stratum::grid_point(number);
            if (cell_taken(battle, cell))
                continue;
            auto enemy = std::make_shared<battle::unit::enemy_unit_t>(battle::unit::make_unit_init(
                battle, find_unitinf(kArrivingRace), cell, 0, 0x0100, {1, 2, 3, 4}, nullptr));
            battle.add_unit(enemy);
            return {enemy};
        }
    }
    return {};
}

// The floor's arrival period (two bytes), its population bounds (a byte each), then the alert's
// turns (a byte), arrival factor and population bonus (a word each).
void lay_arrivals(battle::system_t& battle, tail_t& tail)
{
    info::floorinf_t floor;
    std::memset(&floor, 0, sizeof floor);
    floor.id = kFuzzFloor;
    const std::uint8_t period_low = tail.byte();
    const std::uint8_t period_high = tail.byte();
    floor.arrival_period = static_cast<std::int16_t>(period_low | period_high << 8);
    floor.min_population = static_cast<std::int8_t>(tail.byte());
    floor.max_population = static_cast<std::int8_t>(tail.byte());
    const info::floorinf_t floors[] = {floor};
    fuzz::write_table(folder(), "btFloorBrenmora", floors);
    tables::btFloorBrenmora.invalidate();
    battle.floor_id = kFuzzFloor;
    battle.turn_step.arrivals = true;
    battle.hooks.spawn_wanderers.set(
        [&battle](stratum::horizontal_t, std::int32_t, std::int32_t) { return arrive(battle); });
    const auto turns = static_cast<std::int8_t>(tail.byte());
    const std::int32_t factor_bits = tail.word();
    float factor = 0.0f;
    std::memcpy(&factor, &factor_bits, sizeof factor);
    const std::int32_t bonus = tail.word();
    if (turns != 0)
        battle.turn_step.alert = battle::timed_state_t{turns, factor, bonus};
}

constexpr std::uint8_t kStayByte = 10;
constexpr std::uint8_t kPassByte = 11;

// One byte a command; a battle without a player can only pass.
void run_commands(battle::test::turn_driver_t& driver, tail_t& tail)
{
    const std::shared_ptr<battle::main_t> main = battle::make_battle_main(driver.battle, nullptr, nullptr);
    for (std::int32_t turn = 0; turn < kTurns && !tail.empty(); ++turn) {
        const std::uint8_t command = tail.byte() % 12;
        const std::shared_ptr<battle::unit::player_unit_t> player = driver.battle.active_player();
        battle::act::order_list_t out;
        if (command == kPassByte || !player)
            battle::player_pass_command(*main, out);
        else if (command == kStayByte)
            battle::player_stay_command(*main, out, *player, 0, {player->dir, false});
        else
            battle::player_step_command(*main, out, *player, 0, command);
    }
}

constexpr std::int32_t kFrames = 64;
constexpr int kPlayOutFrames = 200;
constexpr std::int32_t kPointerButtons = 3;
// The keys the driver reads: fast-forward, confirm, act, diagonal, facing, menu, radar, log,
// quick commands, help, Escape and two shortcut digits.
constexpr std::uint8_t kFrameKeys[] = {0xA2, 0x0D, 0x20, 0xA0, 0x09, 0x24, 0x23, 0x21,
                                       0x22, 0x2D, 0x2E, 0x71, 0x1B, '1',  '2'};

void advance_presentation(core::core_t& core)
{
    core::frame_t record;
    record.running = record.advancing = true;
    record.delta = record.elapsed = 0.125;
    core.advancers.advance_all(record);
}

// One object of every kind on the free cells nearest the player (or the field's corner), so
// that the frames' steps walk onto items and set off traps; hidden and shown traps alternate.
void lay_floor_objects(battle::system_t& battle, const stratum::floor_t& floor)
{
    const std::shared_ptr<battle::unit::player_unit_t> player = battle.active_player();
    const stratum::horizontal_t from = player ? player->position() : stratum::horizontal_t{0, 0};
    std::vector<stratum::horizontal_t> cells;
    for (std::int32_t z = 0; z < floor.height(); ++z)
        for (std::int32_t x = 0; x < floor.width(); ++x)
            if (!cell_taken(battle, {x, z}))
                cells.push_back({x, z});
    const auto distance = [from](stratum::horizontal_t cell) {
        return std::max(std::abs(cell.x - from.x), std::abs(cell.z - from.z));
    };
    std::stable_sort(cells.begin(), cells.end(), [&](auto a, auto b) { return distance(a) < distance(b); });
    std::int32_t visibility = 1;
    for (std::size_t index = 0; index < std::size(kFloorObjects) && index < cells.size(); ++index) {
        const floor_object_kind_t& object = kFloorObjects[index];
        if (object.type >= 6) {
            battle::add_floor_item(battle, make_item_ref(object.id, 2), cells[index]);
        } else if (const info::unitinf_t* record = find_unitinf(object.id)) {
            battle::add_floor_trap(battle, *record, cells[index], visibility);
            visibility = -visibility;
        }
    }
}

// Per frame: a key byte (its low bits pick two keys, bit 7 keeps them down from before), a
// direction byte (0 to 7 held, else none), a pointer byte (buttons down now, and before in the
// high half), a wheel byte (signed notches) and the hovered cell (two signed bytes, x and z; an x
// of -128 leaves the pointer off the field). The cursor the step works out from the camera is
// replaced by that cell before the step and again for the range preview and the hover markers
// after it.
void run_frames(battle::test::turn_driver_t& driver, tail_t& tail)
{
    const stratum::floor_t* floor = driver.battle.floor();
    if (tail.empty() || floor == nullptr)
        return;
    lay_floor_objects(driver.battle, *floor);
    static DIApplication devices;
    diApplication = &devices;
    core::has_3d_t layer;
    const std::shared_ptr<core::core_t> core = make_pre_shared<core::core_t>(&layer);
    const std::shared_ptr<Interface::implement_t> implement =
        Interface::make_implement(*core, &layer, Interface::floor_extent_t{floor->width(), floor->height()});
    Interface::interface_t facade(implement);
    battle::key_bindings keys;
    battle::default_key_bindings(keys);
    const std::shared_ptr<battle::main_t> main = battle::start_battle_driver(driver.battle, *core, facade);
    main->bindings = &keys;
    input_info::input_inf_t input;
    for (std::int32_t frame = 0; frame < kFrames && !tail.empty() && !main->ended; ++frame) {
        std::fill(std::begin(devices.prev_keys), std::end(devices.prev_keys), 0);
        std::fill(std::begin(devices.keys), std::end(devices.keys), 0);
        const std::uint8_t key_byte = tail.byte();
        for (const std::uint8_t pick : {static_cast<std::uint8_t>(key_byte & 0x0F), static_cast<std::uint8_t>((key_byte >> 4) & 0x07)}) {
            const std::uint8_t code = kFrameKeys[pick % std::size(kFrameKeys)];
            devices.keys[code] = 0x80;
            if ((key_byte & 0x80) != 0)
                devices.prev_keys[code] = 0x80;
        }
        const std::uint8_t direction = tail.byte();
        input.combined.dir8 = direction < 8 ? direction : input.combined.dir8;
        input.combined.source = direction < 8 ? 1 : -1;
        input.combined.event = direction < 8 ? 2 : 0;
        const std::uint8_t pointer = tail.byte();
        for (std::int32_t button = 0; button < kPointerButtons; ++button) {
            devices.mouse.buttons[button] = (pointer >> button & 1) != 0 ? 0x80 : 0;
            devices.prev_mouse.buttons[button] = (pointer >> (button + 4) & 1) != 0 ? 0x80 : 0;
        }
        input.wheel_total += static_cast<std::int8_t>(tail.byte());
        const auto cell_x = static_cast<std::int8_t>(tail.byte());
        const auto cell_z = static_cast<std::int8_t>(tail.byte());
        const auto hover = [&] {
            main->cursor.over_field = cell_x != std::numeric_limits<std::int8_t>::min();
            main->cursor.x = main->cursor.over_field ? cell_x : battle::kNoCursorCell;
            main->cursor.z = main->cursor.over_field ? cell_z : battle::kNoCursorCell;
            main->cursor.screen_x = static_cast<float>(cell_x);
            main->cursor.screen_y = static_cast<float>(cell_z);
        };
        hover();
        core::frame_t step;
        step.active = step.on_top = step.running = step.input_enabled = true;
        step.input = &input;
        main->input(step);
        if (!main->ended) {
            hover();
            main->update_range_preview();
            main->show_range_preview();
            main->refresh_hover_markers();
        }
        advance_presentation(*core);
    }
    for (int i = 0; i < kPlayOutFrames; ++i)
        advance_presentation(*core);
    main->end_driver();
    diApplication = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    install_tables();
    const std::uint8_t* battle_end = data;
    document_value_t probe;
    parse_tagged_document(probe, battle_end, data + size, false);
    tail_t tail(battle_end, data + size);

    battle::test::reset_driver_store();
    lay_reservations(tail);
    battle::test::turn_driver_t driver(std::vector<std::uint8_t>(data, battle_end));
    if (!tail.empty())
        lay_arrivals(driver.battle, tail);
    if (tail.empty())
        driver.run(kTurns);
    else
        run_commands(driver, tail);
    run_frames(driver, tail);
    return 0;
}
