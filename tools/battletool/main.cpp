// battletool: saved battles as the game restores them.
//   battletool [--data FOLDER] dump FILE
//       FILE is a saved battle in the data tool's JSON form of tagged values: an array of the
//       unit records and an array of the floor-object records. Prints every object the game's
//       readers restore, then saves the battle, restores that again and checks that it lists
//       the same (exit 1 when not).
// FOLDER holds the tables (data\btUnit.dat ...; by default the built demo's staged files).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "battle/battle_system.h"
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

int usage()
{
    std::fputs("usage: battletool [--data FOLDER] dump FILE\n", stderr);
    return 2;
}

std::string hex(std::uint64_t value, int digits = 8)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string item_text(const item_t& item)
{
    std::ostringstream out;
    out << hex(static_cast<std::uint32_t>(item.id));
    if (item.individual())
        out << " piece owner " << item.words[0] << " plus " << item.words[1];
    else
        out << " x" << item.stack.count;
    return out.str();
}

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
    if (const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&u)) {
        const unit::enemy_record_t& r = enemy->level_record();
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
    if (const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object))
        out << " trap no " << hex(static_cast<std::uint32_t>(trap->state.no)) << (trap->state.ext ? " hidden" : "")
            << " rem " << (trap->state.rem == unit::kTrapUnlimited ? std::string("unlimited") : std::to_string(trap->state.rem));
    out << "\n";
}

std::string listing(system_t& system)
{
    std::ostringstream out;
    for (const auto& [serial, u] : system.units)
        list_unit(out, *u);
    for (const unit::lower_cell_index_t::entry_t& entry : system.lowers.entries())
        list_floor_object(out, *entry.object);
    return out.str();
}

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
    stratum::set_current_floor_size(64, 64);
    system_t first;
    restore(first, datatool::build_value_document(source));
    const std::string listed = listing(first);
    std::cout << listed;
    std::cout << "restored " << first.units.size() << " of " << record_count(source, 0) << " unit records, "
              << first.lowers.entries().size() << " of " << record_count(source, 1) << " floor-object records\n";
    system_t second;
    restore(second, saved(first));
    if (listing(second) != listed) {
        std::cout << "saved and restored again, the battle lists differently:\n" << listing(second);
        return 1;
    }
    std::cout << "saved and restored again: the same battle\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string data = rothmel::tools::TakeDataFolder(args, ROTHMEL_DEMO_STAGE);
    if (args.size() != 2 || args[0] != "dump")
        return usage();
    platform::SetProgramFolder(std::u16string(data.begin(), data.end()));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    try {
        return dump(args[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "battletool: %s\n", e.what());
        return 1;
    }
}
