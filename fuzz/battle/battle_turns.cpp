// A saved battle from untrusted bytes, restored onto an open field and run for eight headless
// turns: the player's, companions' and enemies' turn ends with per-turn losses, sleep, special
// traps and the darkness passive in the tables, over a small unit, passive and skill table.
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/debug_log.h"
#include "battle/fuzz_tables.h"
#include "tests/battle/turn_driver/turn_driver.h"
#include "zentlib/data/record_fields.h"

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

// Races 0x21000001 (the player), 0x21000002 (a companion), 0x21000101 (an enemy that may sleep),
// 0x21000202 (an item), 0x21000301 (a trap) and the special traps 1015 and 1016; condition
// 0x24000001 takes 5 HP a turn, 0x24000002 gives 10% back while the controller counts.
void install_tables()
{
    static const bool installed = [] {
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "rothmel_battle_turns_fuzz";
        const info::unitinf_t units[] = {fuzz::unit_record(1015, 12),       fuzz::unit_record(1016, 12),
                                         fuzz::unit_record(0x21000001, 0), fuzz::unit_record(0x21000002, 1),
                                         fuzz::unit_record(0x21000101, 0), fuzz::unit_record(0x21000202, 6),
                                         fuzz::unit_record(0x21000301, 4)};
        fuzz::write_table(root, "btUnit", units);
        const info::passiveinf_t passives[] = {
            passive_record(0x21000101, 84, 0, 1.0f),  passive_record(0x21000101, 131, 0, 0.0f),
            passive_record(0x24000001, 22, 0x24000001, -5.0f), passive_record(0x24000002, 23, -3, 0.1f),
            passive_record(0x24000019, 999, 0, 0.0f)};
        fuzz::write_table(root, "btPassive", passives);
        const info::skillinf_t skills[] = {attack_record(1015), attack_record(1016)};
        fuzz::write_table(root, "btSkill", skills);
        fuzz::use_program_folder(root);
        return true;
    }();
    (void)installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    install_tables();
    battle::test::reset_driver_store();
    battle::test::turn_driver_t driver(std::vector<std::uint8_t>(data, data + size));
    driver.run(kTurns);
    return 0;
}
