/*
 * Turns a checked scenario into a playable battle with no display. It seeds the store, writes the
 * units as a saved-battle document and restores that, so they enter the way the units of a saved
 * battle do. Player commands then run one at a time through a driver, and each returns the orders
 * it produced. The store is shared state outside the battle object: setting up a battle from a
 * scenario resets it, and the order stamp with it. A battle can also be written out with the
 * store's sections and set up again from that document.
 */
#include "tools/battlesim/scenario_battle.h"

#include <algorithm>
#include <utility>

#include "battle/battle_backup.h"
#include "battle/battle_spawns.h"
#include "battle/battle_start_up.h"
#include "battle/called_enemies.h"
#include "battle/floor_objects.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/support/command_steps.h"
#include "battle/support/order_stamp.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/battle_restore.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/item_to_throw.h"
#include "battle/unit/level_presentation.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/saved_record.h"
#include "battle/unit/skill_use.h"
#include "dungeon/floor.h"
#include "dungeon/rogue_map.h"
#include "zentlib/data/document.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battlesim {

namespace {

using namespace rothmel::battle;

// The store variables a fresh dungeon section draws its seed words from.
constexpr std::uint32_t kFirstSeedVariable = 8;
constexpr std::uint32_t kSeedVariables = 4;
constexpr std::uint32_t kCurrentCharacterVariable = 0;
constexpr std::uint32_t kMoneyVariable = 3;

constexpr std::uint32_t kPlayerType = unit::kPlayerSide;
constexpr std::uint32_t kEnemyType = 0x0100;
constexpr std::uint32_t kBossType = 0x0200;  // hostile, boss bit

// A well-mixed 64-bit value for each step of a counter (never 0 for the seeds taken from it).
std::uint64_t mixed(std::uint64_t seed, std::uint64_t step)
{
    // For one seed, different steps start from different values because the multiplier is odd, and
    // the shifts and multiplications below keep them different. Step 0 mixes the seed itself.
    std::uint64_t z = seed + step * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Seed 0 at step 0 stays 0 through all the mixing and comes out as 1.
    return z != 0 ? z : 1;
}

std::uint32_t type_of(side_t side)
{
    switch (side) {
    case side_t::player:
        return kPlayerType;
    case side_t::companion:
        return unit::kCompanionSide;
    case side_t::enemy:
        return kEnemyType;
    case side_t::boss:
        return kBossType;
    }
    // Reached only by a value outside the four named sides; such a unit counts as an enemy.
    return kEnemyType;
}

// A record is a run of keys, each followed by its value, so the two calls must stay paired and in
// this order.
void put_int(tagged_writer_t& record, std::string_view key, std::int32_t value)
{
    unit::put_key(record, key);
    record.put_int(value);
}

// Writes one unit as a keyed record inside `list`. `chain_position` matters for companions alone;
// for the other sides it is ignored.
void put_unit(tagged_writer_t& list, const scenario_unit_t& unit, std::size_t index, std::uint64_t seed,
              std::int32_t chain_position)
{
    tagged_writer_t record = list.begin_array();
    // Unit numbers start at 1: the scenario's first unit, index 0, is saved as unit 1.
    put_int(record, unit::saved_keys::unit, static_cast<std::int32_t>(index + 1));
    put_int(record, unit::saved_keys::race, unit.id);
    put_int(record, unit::saved_keys::x, unit.x);
    put_int(record, unit::saved_keys::z, unit.z);
    put_int(record, unit::saved_keys::dir, unit.dir);
    unit::put_key(record, unit::saved_keys::seeds);
    record.put_uint64(seed);
    unit::put_key(record, unit::saved_keys::type);
    record.put_uint(type_of(unit.side));
    // The companion's data is an array without keys, so its three values are told apart by their
    // order, the place in the chain first.
    if (unit.side == side_t::companion) {
        unit::put_key(record, unit::saved_keys::valet);
        tagged_writer_t valet = record.begin_array();
        valet.put_int(chain_position);
        valet.put_bool(false);
        valet.put_int(0);
    }
    // Enemies and bosses take their level from the scenario, written as current, best and base
    // level alike. A level set on a player or companion is not written at all.
    if (unit.side == side_t::enemy || unit.side == side_t::boss) {
        unit::enemy_record_t level;
        level.levels.level = level.levels.best_level = level.base_level = unit.level;
        const std::vector<std::uint8_t> state = unit::encode_enemy_record(level);
        unit::put_key(record, unit::saved_keys::npc);
        record.put_binary(state.data(), state.data() + state.size());
    }
}

// Attack, skill and throw all end here, with the player already turned and the use already built.
void use_command(main_t& driver, act::order_list_t& out, unit::player_unit_t& player, unit::skill_use_t& use)
{
    player_action_command(driver, out, player, 0, use);
}

}  // namespace

void reset_store(std::uint64_t store_seed)
{
    // Must come first: clearing after the lines below would wipe the seeds and sections they set.
    clear_all_sections();
    // These variables must hold their values before the new dungeon section below draws on them.
    // The cast keeps the low 32 bits, so a value may be negative.
    for (std::uint32_t i = 0; i < kSeedVariables; ++i)
        set_ivalue(kFirstSeedVariable + i, static_cast<std::int32_t>(mixed(store_seed, i)));
    install_status(std::make_unique<status_section_t>());
    install_dungeon(std::make_unique<dungeon_section_t>());
    destroy_dung2();
    reset_latest_result();
    valet_roster_version() = 0;
    // Steps go on after those of the seed variables: variables 8 to 11 use steps 0 to 3, and the
    // first engine here uses step 4, so no two share a value.
    for (std::size_t i = 0; i < rdrp_section().size(); ++i)
        rdrp_section()[i].engine.set_state(mixed(store_seed, kSeedVariables + i));
}

// Builds the document that the restore reads: a root array holding the list of units and then an
// empty list of floor objects.
std::vector<std::uint8_t> saved_units(const scenario_t& scenario)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    {
        // The block ends this list's writer before the next list is begun on the same root.
        tagged_writer_t units = root.begin_array();
        std::int32_t chain_position = 0;
        for (std::size_t i = 0; i < scenario.units.size(); ++i) {
            const scenario_unit_t& unit = scenario.units[i];
            // Companions are numbered from 1 in scenario order: player, companion, enemy,
            // companion gives the two companions 1 and 2.
            if (unit.side == side_t::companion)
                ++chain_position;
            // A drawn seed depends on the unit's index, so giving one unit its own seed leaves the
            // others' unchanged, while inserting a unit shifts the drawn seeds of those after it.
            put_unit(units, unit, i, unit.seed.value_or(mixed(scenario.battle_seed, i)), chain_position);
        }
    }
    { tagged_writer_t floor_objects = root.begin_array(); }
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

std::shared_ptr<main_t> make_command_driver(system_t& battle)
{
    std::shared_ptr<main_t> driver = make_battle_main(battle, nullptr, nullptr);
    // Supplies the driver's unit step: it moves the unit and adds what happens to the caller's
    // order list.
    driver->hooks.unit_step.set([](unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction) {
        logic::step_unit(orders, unit, 0, 0, direction, false);
    });
    return driver;
}

// Runs one command and returns its orders. The player's facing is set before an attack, skill or
// throw is built, since the use is made from the player as it then stands.
act::order_list_t run_player_command(main_t& driver, unit::player_unit_t& player, const scenario_command_t& command)
{
    act::order_list_t out;
    switch (command.kind) {
    case command_kind_t::step:
        // A step that cannot be made never reaches the driver, so the order list comes back empty.
        if (logic::can_step(player, command.dir, logic::kStepOrdinary))
            player_step_command(driver, out, player, 0, command.dir);
        break;
    case command_kind_t::wait:
        // A direction of -1 is passed on as it is and keeps the facing.
        player_stay_command(driver, out, player, 0, {command.dir, false});
        break;
    case command_kind_t::pass:
        player_pass_command(driver, out);
        break;
    case command_kind_t::attack: {
        player.dir = command.dir;
        unit::skill_use_t use(player.attack_skill().row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        use_command(driver, out, player, use);
        break;
    }
    case command_kind_t::skill: {
        player.dir = command.dir;
        unit::skill_use_t use(find_skillinf(command.skill), command.chosen, 0, std::weak_ptr<unit::object_t>{}, 0);
        // Items of one stack share a place, so a place the reader let through may be gone.
        if (command.on != -1 && !unit::choose_carried_item(use, command.on))
            log_line_t("tools/battlesim/scenario_battle", __LINE__, log_line_t::error)
                << "bag place " << command.on << " holds no item: the skill is used on none";
        use_command(driver, out, player, use);
        break;
    }
    case command_kind_t::throw_item: {
        player.dir = command.dir;
        // The item is laid for throwing first, and the use is then built around that laid object
        // rather than the item's id.
        unit::skill_use_t use(unit::lay_item_to_throw(player, command.item), find_skillinf(command.skill), 0);
        use_command(driver, out, player, use);
        break;
    }
    }
    return out;
}

namespace {

floor_layout_t open_field_of(const scenario_t& scenario)
{
    const std::int32_t width = scenario.width;
    const std::int32_t height = scenario.height;
    // Width and height are copied into the function, so it does not depend on the scenario
    // outliving it.
    return [width, height](ROGUE::CRogueMap& map) { map.BuildOpenField(width, height); };
}

// What a battle of the tool needs besides its units: traps and zones laid on the floor, called
// enemies and companions brought in as a battle brings them (headless, nobody shows them), and the
// driver of the player's commands.
void fill_headless_hooks(scenario_battle_t& played)
{
    system_t& battle = played.battle;
    fill_floor_object_hooks(battle);
    // These hooks hold a reference to the battle inside `played`, so they are valid only while
    // that object lives and stays in place.
    battle.hooks.spawn_unit.set([&battle](const unit_spawn_t& request) { return spawn_npc(battle, request); });
    battle.hooks.spawn_valet.set([&battle](const valet_spawn_t& request) { return spawn_companion(battle, request); });
    battle.hooks.call_units_near.set(
        [&battle](const stratum::both_edge_t& area, std::int32_t direction, std::int32_t count, bool, float) {
            return call_enemies_near(battle, area, direction, count);
        });
    played.driver = make_command_driver(battle);
}

}  // namespace

// Ties the start-up's installation to this object's lifetime: the destructor removes what is
// installed here.
battle_start_up_t::battle_start_up_t() { battle::install_battle_start_up(); }

battle_start_up_t::~battle_start_up_t() { battle::remove_battle_start_up(); }

scenario_battle_t::scenario_battle_t(const scenario_t& scenario, const floor_layout_t& layout, texts_t texts)
{
    // Comes before everything that writes to the store, such as the money, the bag and the
    // companions below.
    reset_store(scenario.store_seed);
    if (texts == texts_t::read_afresh)
        battle::bttext_reset();
    // The gauge's cap is read from the deviltry table, which an earlier battle's data may have freed.
    unit::drop_deviltry_collection();
    order_stamp() = 0;
    battle.random.set_state(scenario.battle_seed);
    // The floor is laid before the units are restored onto it. An empty `layout` falls back to the
    // open field of the scenario's size.
    battle.floor_holder.floor = std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr,
                                                                   layout ? layout : open_field_of(scenario));
    // A save names the floor it stands on; a battle saved without one is refused on loading.
    if (scenario.floor_record != 0)
        battle.floor_state.record = find_floor_record(scenario.floor_record);
    battle.stratum_source = stratum_source_t{kStratumSourceRoom, 0, 0, 0, scenario.width, scenario.height, ""};
    // The result is used unchecked: the scenario must hold a player, which the reader ensures.
    const auto player = std::find_if(scenario.units.begin(), scenario.units.end(),
                                     [](const scenario_unit_t& unit) { return unit.side == side_t::player; });
    // The party's current character: the pieces it wears give their passives to the player unit.
    set_ivalue(kCurrentCharacterVariable, player->id);
    if (scenario.money != 0)
        set_ivalue(kMoneyVariable, scenario.money);
    // Bag items go in before worn ones, the order in which a skill's `on` counts places. The table
    // rows are used unchecked, relying on the reader having checked the ids.
    item_container_t& bag = items_container().view_for_update();
    for (const std::int32_t id : scenario.bag)
        bag.add(unit::make_carried_item(*find_unitinf(id)));
    for (const std::int32_t id : scenario.collected)
        dvalet_section_for_update()[id].kind_id = id;
    for (const std::int32_t id : scenario.worn) {
        item_t item = unit::make_carried_item(*find_unitinf(id));
        // The first word names the wearer, and must be set before the item is copied into the bag.
        item.words[0] = player->id;
        bag.push_copy(item);
    }
    const std::vector<std::uint8_t> saved = saved_units(scenario);
    document_value_t root;
    const std::uint8_t* cursor = saved.data();
    parse_tagged_document(root, cursor, saved.data() + saved.size(), false);
    // Comes after the current character and the worn items are in the store, since the player unit
    // takes its passives from them.
    unit::restore_battle(battle, root);
    first_serial = battle.units.empty() ? 0 : battle.units.begin()->first;
    // Companions bound by summoning drain the DP gauge each turn and go back once it is empty: the
    // party comes in with the gauge at its cap, so they stay as long as the gauge lasts.
    if (const std::shared_ptr<unit::player_unit_t> hero = battle.active_player())
        hero->player_set_dp(hero->max_dp());
    fill_headless_hooks(*this);
    // Taken last, so that stamps used up while setting up the battle lie before it.
    first_stamp = order_stamp();
}

scenario_battle_t::scenario_battle_t(const scenario_t& scenario, const saved_game_t& saved, const floor_layout_t& layout)
    : first_serial(saved.first_serial), first_stamp(saved.first_stamp)
{
    // When the document cannot be read, the constructor stops here, before any floor, units, hooks
    // or driver are set up.
    if (!ReadGameDataSections(saved.document.data(), saved.document.data() + saved.document.size()))
        return;
    unit::drop_deviltry_collection();
    battle.floor_holder.floor = std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr,
                                                                   layout ? layout : open_field_of(scenario));
    // A fresh battle numbers its objects as the saved one did: the dump's serials stay comparable.
    // The floor the save names is the scenario's own, laid above.
    const stratum_builder_t laid{{}, [](std::int32_t, std::int32_t, const std::string&, std::int32_t) { return true; }};
    // Takes the battle's bytes out of the store and leaves it empty, so they are used once. If the
    // check refuses them no unit is restored, but the hooks are still filled.
    if (const std::optional<checked_backup_t> backup = check_backup(std::exchange(battle_bytes(), {})))
        restore_backup(battle, {}, *backup, laid);
    fill_headless_hooks(*this);
}

saved_game_t scenario_battle_t::save()
{
    // The writer refers to this battle, so it is installed just for the write below and taken out
    // again before returning.
    install_battle_state_writer([this](tagged_writer_t& writer) { return write_backup(battle, {}, writer); });
    saved_game_t saved{{}, first_serial, first_stamp};
    WriteGameDataSections(saved.document);
    install_battle_state_writer(nullptr);
    return saved;
}

act::order_list_t scenario_battle_t::run(const scenario_command_t& command)
{
    // Holding the pointer keeps the player alive until the command ends, even if the battle drops
    // it meanwhile. With no active player the order list is empty and the driver is not called.
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    if (!player)
        return {};
    return run_player_command(*driver, *player, command);
}

}  // namespace rothmel::battlesim
