// What the battle restore targets share: a backup rebuilt into a new battle as the game does
// (its floor headless), and the backup a battle writes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_backup.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::fuzz {

// False when the bytes are refused.
inline bool rebuild(battle::system_t& system, std::vector<std::uint8_t> bytes)
{
    const std::optional<battle::checked_backup_t> backup = battle::check_backup(std::move(bytes));
    if (!backup)
        return false;
    battle::stratum_builder_t builder;
    builder.generated = [&system](std::int32_t kind, std::int32_t id, const std::string& field, std::int32_t second) {
        return battle::load_raw_stratum(system, {}, kind, id, field, second);
    };
    builder.room = [&system](std::int32_t w, std::int32_t h, const std::string& field, std::int32_t second) {
        return battle::load_room_stratum(system, {}, w, h, field, second);
    };
    battle::restore_backup(system, {}, *backup, builder);
    return true;
}

inline std::vector<std::uint8_t> written(battle::system_t& system)
{
    tagged_writer_t root = tagged_writer_t::begin_root_object();
    battle::write_backup(system, {}, root);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

// A battle rebuilt from what the first wrote lists the same objects on a floor of the same size.
inline bool rebuilds_alike(battle::system_t& first)
{
    battle::system_t second;
    return rebuild(second, written(first)) && second.units.size() == first.units.size() &&
           second.lowers.entries().size() == first.lowers.entries().size() &&
           (first.floor() == nullptr) == (second.floor() == nullptr) &&
           (first.floor() == nullptr || first.floor()->width() == second.floor()->width());
}

}  // namespace rothmel::fuzz
