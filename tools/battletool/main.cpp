// battletool: saved battles as the game restores them.
//   battletool [--data FOLDER] dump FILE
//       FILE is a saved battle in the data tool's JSON form of tagged values: an array of the
//       unit records and an array of the floor-object records. Prints every object the game's
//       readers restore, then saves the battle, restores that again and checks that it lists
//       the same (exit 1 when not).
//   battletool [--data FOLDER] setup FLOOR FILE
//       Builds floor FLOOR (1 to 3) of the Lantern Caves as caves.scb does, headless: the floor
//       from its record, the hero, then the floor's enemies, traps, stops and
//       items; writes the game data with the battle as a save document holds them to FILE.
//   battletool [--data FOLDER] restore FILE
//       Loads the game data of such a FILE and rebuilds its battle as a loaded game does (exit 1
//       when it is refused), then prints its units and floor objects with their cells and the
//       next draw of every engine.
// FOLDER holds the tables (data\btUnit.dat ...; by default the built demo's staged files).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "battle/battle_backup.h"
#include "battle/battle_floor.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/battle_system.h"
#include "battle/enemy_distributer.h"
#include "battle/floor_objects.h"
#include "battle/floor_population.h"
#include "battle/player_placement.h"
#include "dungeon/floor.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "battle/unit/battle_restore.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "platform/fs.h"
#include "tools/data_folder_option.h"
#include "tools/datatool/value_commands.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle;

// Returns the exit code 2, so a caller can print the hint and leave with one "return usage()".
// Codes 0 and 1 stay free for a command's own result.
int usage()
{
    std::fputs("usage: battletool [--data FOLDER] dump FILE | setup FLOOR FILE | restore FILE\n", stderr);
    return 2;
}

// The digit count is a minimum: 0x1f comes out as 0x0000001f, while a wider value prints in full.
// Sixteen digits and the prefix fit well inside the buffer.
std::string hex(std::uint64_t value, int digits = 8)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string item_text(const item_t& item)
{
    // Here, as at the other calls in this tool that cast to 32 bits first, the cast keeps a
    // negative id at eight digits; widened straight to 64 bits it would carry its sign and print
    // sixteen.
    std::ostringstream out;
    out << hex(static_cast<std::uint32_t>(item.id));
    // The item's own test picks which half of its data is read: an individual piece has its owner
    // and plus in the words, anything else has a stack count.
    if (item.individual())
        out << " piece owner " << item.words[0] << " plus " << item.words[1];
    else
        out << " x" << item.stack.count;
    return out.str();
}

// What is printed here is also what dump compares after its second restore, so a unit field left
// out of this text is a field the round trip does not check.
void list_unit(std::ostream& out, unit::unit_t& u)
{
    out << "unit " << hex(u.serial) << " race " << hex(static_cast<std::uint32_t>(u.race())) << " form "
        << hex(static_cast<std::uint32_t>(u.record != nullptr ? u.record->id : 0)) << " at (" << u.position().x << ", "
        << u.position().z << ") size " << u.size << " dir " << u.dir << " sides " << hex(u.sides) << " seeds "
        << hex(u.seeds.state(), 16) << " general " << u.general << "\n";
    const stat_block_t stats = u.statistics();
    out << "  level " << u.level() << " highest " << u.highest_level() << " hp " << u.hp() << " / " << u.max_hp()
        << " statistics " << stats[0] << " " << stats[1] << " " << stats[2] << " " << stats[3]
        << (u.is_dying() ? " dying" : "") << "\n";
    // The extra lines follow the unit's run-time class. The tests are independent of one another,
    // so a unit that matches none of them still gets its two general lines.
    if (const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&u)) {
        const unit::enemy_record_t& r = enemy->level_record();
        // Money that was not set for this enemy prints as "by rule" and not as a number, which
        // keeps it apart from a set amount of 0.
        out << "  enemy base level " << r.base_level << " money "
            << (r.money_set ? std::to_string(r.money) : std::string("by rule")) << " changed form "
            << hex(static_cast<std::uint32_t>(r.changed_record_id)) << "\n";
        for (const item_t& item : r.held_items)
            out << "  carries " << item_text(item) << "\n";
    }
    if (auto* player = dynamic_cast<unit::player_unit_t*>(&u))
        out << "  player mp " << player->player_mp_raw() << " tp " << player->player_tp_raw() << " dp "
            << player->player_dp_raw() << "\n";
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&u))
        out << "  companion chain " << static_cast<std::uint32_t>(valet->chain_position)
            << (valet->chain_trailing ? " devil" : "") << " summoned by "
            << hex(static_cast<std::uint32_t>(valet->summon_source_id)) << "\n";
    // A hold shows from both ends: the holding unit names the serial it holds, and the unit that
    // lock_chain finds a holder for names that holder. A link restored on one side alone therefore
    // shows in the listing.
    if (u.hold)
        out << "  holds " << hex(u.hold->held.serial) << " dir " << u.hold->dir << " next (" << unit::next_point(*u.hold).x
            << ", " << unit::next_point(*u.hold).z << ")\n";
    if (const std::shared_ptr<unit::unit_t> holder = unit::lock_chain(u))
        out << "  held by " << hex(holder->serial) << "\n";
}

void list_floor_object(std::ostream& out, const unit::lower_t& object)
{
    out << "floor " << hex(object.serial) << " race " << hex(static_cast<std::uint32_t>(object.race())) << " at ("
        << object.position().x << ", " << object.position().z << ")";
    if (const auto* item = dynamic_cast<const unit::litem_t*>(&object))
        out << " item " << item_text(item->item);
    // The count equal to kTrapUnlimited is a marker and no real number of uses, so it is spelled
    // out as a word.
    if (const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object))
        out << " trap no " << hex(static_cast<std::uint32_t>(trap->state.no)) << (trap->state.ext ? " hidden" : "")
            << " rem " << (trap->state.rem == unit::kTrapUnlimited ? std::string("unlimited") : std::to_string(trap->state.rem));
    out << "\n";
}

// Units come first, then floor objects, in the order their containers hold them. That order is
// part of the text, so two battles with the same objects in a different order list differently.
std::string listing(system_t& system)
{
    std::ostringstream out;
    for (const auto& [serial, u] : system.units)
        list_unit(out, *u);
    for (const unit::lower_cell_index_t::entry_t& entry : system.lowers.entries())
        list_floor_object(out, *entry.object);
    return out.str();
}

// The counterpart of saved(): the bytes become a tree of tagged values, and the battle's own
// reader fills the system from that tree.
void restore(system_t& system, const std::vector<std::uint8_t>& bytes)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    unit::restore_battle(system, root);
}

std::vector<std::uint8_t> saved(const system_t& system)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    unit::save_objects(system, root);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

std::size_t record_count(const picojson::value& source, std::size_t list)
{
    // The type is tested before get, because picojson refuses a get of the wrong type. A source
    // with a single array gives 0 for list 1, as its size 1 is not above 1, so the summary line in
    // dump still prints.
    if (!source.is<picojson::array>() || source.get<picojson::array>().size() <= list)
        return 0;
    const picojson::value& records = source.get<picojson::array>()[list];
    return records.is<picojson::array>() ? records.get<picojson::array>().size() : 0;
}

int dump(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file);
    picojson::value source;
    const std::string error = picojson::parse(source, in);
    if (!error.empty())
        throw std::runtime_error(file + ": " + error);
    // The file holds unit and floor-object records but no floor, so the floor size is set by hand
    // before anything is restored.
    stratum::set_current_floor_size(64, 64);
    system_t first;
    restore(first, datatool::build_value_document(source));
    // Taken before the battle is saved again, as this text is the reference for the second
    // listing.
    const std::string listed = listing(first);
    std::cout << listed;
    // Compares what was restored with what the source listed, so records that did not end up in
    // the battle show as a shortfall. The exit code does not depend on these counts.
    std::cout << "restored " << first.units.size() << " of " << record_count(source, 0) << " unit records, "
              << first.lowers.entries().size() << " of " << record_count(source, 1) << " floor-object records\n";
    // A second system of its own, so that nothing in its listing can be left over from the first
    // restore.
    system_t second;
    restore(second, saved(first));
    if (listing(second) != listed) {
        std::cout << "saved and restored again, the battle lists differently:\n" << listing(second);
        return 1;
    }
    std::cout << "saved and restored again: the same battle\n";
    return 0;
}

// Indexed by the floor number less one: floor 2 takes the second entry. The range check in setup
// keeps the index within the three entries.
constexpr std::int32_t kCavesFloors[] = {0x24000001, 0x24000002, 0x24000003};
constexpr std::int32_t kHero = 0x01000001;

// Run right after a system is built and before anything is placed or restored in it. The spawn
// hooks keep a reference to that system, so it must stay where it is for as long as they can be
// called.
void fill_headless_hooks(system_t& system)
{
    system.hooks.spawn_unit.set([&system](const unit_spawn_t& request) { return spawn_npc(system, request); });
    system.hooks.spawn_valet.set([&system](const valet_spawn_t& request) { return spawn_companion(system, request); });
    // With no game around to decide, the answer is the same for whichever floor object is asked
    // about: it blocks.
    system.hooks.floor_object_blocks.set([](const unit::lower_t&) { return true; });
    fill_floor_object_hooks(system);
}

std::vector<std::uint8_t> read_file(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int setup(const std::string& floor_text, const std::string& file)
{
    // Text that does not start with a number reads as 0 and so ends in the usage hint, as 0 and 4
    // do.
    const int floor = std::atoi(floor_text.c_str());
    if (floor < 1 || floor > 3)
        return usage();
    const info::floorinf_t* record = find_floor_record(kCavesFloors[floor - 1]);
    // The record is entered only once it is known to exist; the test for null has to stay first.
    if (record == nullptr || !enter_floor_record(*record))
        throw std::runtime_error("the caves' floor " + floor_text + " has no record");
    if (floor == 3)
        next_floor(false, false, false);
    // The hero's id goes into the store before the battle is built, and set_player below is given
    // the same id.
    store_sections().exist.for_update().insert(kHero);
    set_ivalue(0, kHero);
    system_t system;
    fill_headless_hooks(system);
    system.difficulty = &difficulty_record();
    // The battle takes its seeds from the store before the floor is laid and the hero placed, so
    // any draw those steps make already follows the store's seed words.
    seed_battle(system, current_seed_words());
    // The floor comes first: when it fails to load, the hero is not placed at all.
    if (!load_stratum(system, {}) || !set_player(system, kHero, {stratum::kMissing, stratum::kMissing}, -1).ok)
        throw std::runtime_error("the floor or the party could not be placed");
    // Keep the order of these four calls. Each works on the battle as the ones before it left it,
    // so swapping two could give another floor from the same seeds.
    add_initial_enemy(system, 0, kFloorCount);
    add_initial_traps(system, false, false);
    add_initial_stops(system);
    add_initial_items(system, false);
    // WriteGameDataSections is given no battle, so the battle reaches the document through this
    // writer. It must be installed before that call.
    install_battle_state_writer([&system](tagged_writer_t& writer) { return write_backup(system, {}, writer); });
    std::vector<std::uint8_t> bytes;
    WriteGameDataSections(bytes);
    // The writer refers to the local system, so it is taken out while that system still exists.
    install_battle_state_writer(nullptr);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file);
    std::cout << "floor " << floor << " set up: " << system.units.size() << " units, " << system.lowers.entries().size()
              << " floor objects, " << bytes.size() << " bytes\n";
    return 0;
}

int restore_file(const std::string& file)
{
    const std::vector<std::uint8_t> document = read_file(file);
    // The sections must be read before the battle bytes are looked at, since reading is what fills
    // them. A file that reads well but holds no battle is turned down here too.
    if (!ReadGameDataSections(document.data(), document.data() + document.size()) || battle_bytes().empty()) {
        std::fputs("battletool: no saved battle in the file\n", stderr);
        return 1;
    }
    // The exchange moves the bytes out and leaves the store's battle bytes empty, so the backup is
    // handled from this one copy.
    const std::optional<checked_backup_t> backup = check_backup(std::exchange(battle_bytes(), {}));
    if (!backup) {
        std::fputs("battletool: the backup is refused\n", stderr);
        return 1;
    }
    system_t system;
    fill_headless_hooks(system);
    // restore_backup gets two ways to rebuild a floor, by kind and id or by width and height. Both
    // load into the same system that the backup is restored to, so the floor and its objects end
    // up in one battle.
    stratum_builder_t builder;
    builder.generated = [&system](std::int32_t kind, std::int32_t id, const std::string& field, std::int32_t second) {
        return load_raw_stratum(system, {}, kind, id, field, second);
    };
    builder.room = [&system](std::int32_t w, std::int32_t h, const std::string& field, std::int32_t second) {
        return load_room_stratum(system, {}, w, h, field, second);
    };
    restore_backup(system, {}, *backup, builder);
    if (const stratum::floor_t* floor = system.floor())
        std::cout << "floor " << floor->width() << " x " << floor->height() << " cells, serial "
                  << system.floor_state.serial << "\n";
    std::cout << listing(system);
    // The engine is passed by value: next() advances the copy, and the battle's own engine stays
    // where the restore put it. The printed draws can thus tell two restored battles apart even
    // when their listings agree.
    const auto draw = [](const char* name, Xorshift::xorshift_t<64> engine) {
        std::cout << "next " << name << " " << hex(engine.next()) << "\n";
    };
    draw("locate", system.rng_locate);
    draw("reloc", system.rng_reloc);
    draw("trap", system.rng_trap);
    draw("item", system.rng_item);
    draw("bomb", system.rng_bomb);
    for (const auto& engine : system.rng_acquire)
        draw("acquire", engine);
    // A battle may have no distributer; its line is then left out.
    if (system.enemy_distributer)
        draw("enemy", system.enemy_distributer->engine());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string data = rothmel::tools::TakeDataFolder(args, ROTHMEL_DEMO_STAGE);
    // The words are counted after TakeDataFolder has removed the option: "--data D dump F" leaves
    // "dump" and "F", which is two. An unknown command or a wrong count ends in usage before any
    // table is set up.
    const bool known = (args.size() == 2 && (args[0] == "dump" || args[0] == "restore")) ||
                       (args.size() == 3 && args[0] == "setup");
    if (!known)
        return usage();
    platform::SetProgramFolder(std::u16string(data.begin(), data.end()));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    // A standard exception from a command becomes one line on stderr and exit code 1, the same
    // code that dump gives for a differing battle.
    try {
        if (args[0] == "setup")
            return setup(args[1], args[2]);
        if (args[0] == "restore")
            return restore_file(args[1]);
        return dump(args[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "battletool: %s\n", e.what());
        return 1;
    }
}
