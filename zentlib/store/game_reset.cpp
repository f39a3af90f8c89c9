/*
 * Puts the shared game data back to a starting state at several depths. ResetGameData goes
 * furthest: it runs the hooks of other layers, empties the sections and invalidates the tables, in
 * one fixed order. The other functions touch only levels, floor seeds or the party, and write
 * straight into the same sections through for_update and the store's setters. Levels derived from
 * experience or asked for by a test set-up pass through set_level_capped, so HP is worked out from
 * the level that was left.
 */
#include "zentlib/store/game_reset.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "zentlib/data/battle_params.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/passive_map.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

void run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void invalidate(std::initializer_list<fld_base_t*> list)
{
    for (fld_base_t* table : list)
        table->invalidate();
}

std::int32_t level_cap() { return config::tuning_int(6, 100); }

// The private generator of the floor seeds: xorshift128 seeded once per process.
class seed_generator_t {
public:
    seed_generator_t()
    {
        std::uint32_t words[4];
        copy_random_id(words);
        // The words are copied as raw bytes, so the state must stay a plain block that holds at
        // least these 16 bytes.
        std::memcpy(&state_, words, sizeof words);
    }
    std::uint32_t next()
    {
        // One xorshift128 step with shifts 11, 8 and 19. From x=1 and y=z=w=0, t is 1 ^ 2048 =
        // 2049 and the result is 2049 ^ 8 = 2057.
        const std::uint32_t t = state_.x ^ (state_.x << 11);
        state_.x = state_.y;
        state_.y = state_.z;
        state_.z = state_.w;
        state_.w = state_.w ^ (state_.w >> 19) ^ t ^ (t >> 8);
        return state_.w;
    }

private:
    xorshift128_state_t state_;
};

void record_best(std::map<std::int32_t, std::int32_t>& bexp, std::int32_t key, std::int32_t exp)
{
    // Zero or negative experience returns before the map is touched, so it leaves no entry behind.
    if (exp <= 0)
        return;
    std::int32_t& best = bexp[key];
    best = std::max(best, exp);
}

}  // namespace

reset_hooks_t& reset_hooks()
{
    static reset_hooks_t hooks;
    return hooks;
}

void ResetGameData()
{
    const reset_hooks_t& hooks = reset_hooks();
    // These hooks run while the sections, the dungeon and the status still hold their old data.
    // One that needs such data has to stay above the clearing below.
    run(hooks.release_core_body);
    run(hooks.release_battle_system);
    run(hooks.restart_hud_draws);
    battle_bytes().clear();
    run(hooks.clear_operation_guide);
    reset_latest_result();
    bump_state_revision();
    install_dungeon(nullptr);
    destroy_dung2();
    install_status(nullptr);
    set_ivalue(32, 0);
    clear_all_sections();
    using namespace tables;
    invalidate({&btUnit, &btGrow, &btLevel, &btSkill, &btMaster, &btShop, &btExchange, &btFloorBrenmora, &btPassive,
                &btCondition, &btDifficulty});
    reset_rule_caches();
    invalidate({&btMaze, &btCapture, &btDeviltry, &btRemover, &btDropped, &btDroppedkaeraz1, &btDroppedkaeraz2,
                &btDroppedkodoku1, &btDroppedveryeasy, &btDroppedeasy, &btDroppednormal, &btDroppedhard,
                &btDroppednightmare});
    run(hooks.drop_companion_counts);
    invalidate({&btExpansion});
    set_bt_param(nullptr);
    mark_storage_settings_stale();
    set_floor_mode_values(0, 0, 0, false);
    run(hooks.empty_sound_cache);
    run(hooks.reload_voice_table);
    run(hooks.reset_battle_texts);
    invalidate({&btImage, &btChCode, &btRoom});
    run(hooks.forget_field_default);
    invalidate({&btField, &btSingly, &btEffect, &btActor});
    run(hooks.drop_battle_caches);
}

void level_from_best_experience(std::map<std::int32_t, std::int32_t>& bexp, level_record_t& record,
                                std::int32_t key)
{
    // The lookup adds a zero entry for a key that has none. The record is only raised: 300 against
    // a best of 500 becomes 500.
    const std::int32_t exp = std::max({record.exp, bexp[key], 0});
    record.exp = exp;
    const info::levelinf_t* first = tables::btLevel.begin();
    const info::levelinf_t* last = tables::btLevel.end();
    // The level is the number of rows reached minus one, and at least 1. With row thresholds 0, 0,
    // 100 and 300, an experience of 150 reaches three rows and gives level 2; an empty table gives
    // level 1.
    const auto reached = std::count_if(first, last, [&](const info::levelinf_t& row) { return row.exp <= exp; });
    const auto level = static_cast<std::int32_t>(std::max<std::ptrdiff_t>(reached - 1, 1));
    set_level_capped(record, level, level_cap(), 0);
}

bool reset_status(bool full)
{
    store_sections_t& s = store_sections();
    auto& bexp = s.bexp.for_update();
    level_record_t& player = s.pc.for_update();
    // The best values must be recorded before the levels change, because a full reset zeroes the
    // experience they come from.
    record_best(bexp, 0, player.exp);
    auto& companions = dvalet_section_for_update();
    for (auto it = companions.begin(); it != companions.end();) {
        // A companion that leaves is erased before record_best, so its experience does not enter
        // the map.
        if (it->second.leaves_on_reset) {
            it = companions.erase(it);
            continue;
        }
        if (it->second.kind_id != 0)
            record_best(bexp, it->second.kind_id, it->second.levels.exp);
        ++it;
    }
    install_status(nullptr);
    bump_state_revision();
    const auto restart = [](level_record_t& r) {
        r.level = 1;
        r.exp = 0;
        // The best level survives a full reset: 40 stays 40, and only a value below 1 is raised.
        r.best_level = std::max(r.best_level, 1);
    };
    if (full) {
        restart(player);
        for (auto& [id, record] : companions)
            restart(record.levels);
    } else {
        level_from_best_experience(bexp, player, 0);
        // Key 0 of the map belongs to the player, so a companion of kind 0 is skipped rather than
        // mixed into that entry.
        for (auto& [id, record] : companions)
            if (record.kind_id != 0)
                level_from_best_experience(bexp, record.levels, record.kind_id);
    }
    s.avalet.clear();
    return true;
}

bool reset_floor_seeds()
{
    static std::mutex lock;
    static seed_generator_t generator;
    {
        // The lock covers the generator's state and the four writes, so one call's seeds are not
        // interleaved with another's.
        std::lock_guard guard(lock);
        for (std::uint32_t i = 8; i <= 11; ++i)
            set_ivalue(i, static_cast<std::int32_t>(generator.next()));
    }
    // A cached stream ignores a new initial state while its entry exists, so the entries must go
    // for new seeds to matter.
    clear_engine_cache();
    install_dungeon(nullptr);
    destroy_dung2();
    return true;
}

void test_status(const test_status_t& values)
{
    level_record_t& player = store_sections().pc.for_update();
    set_level_capped(player, values.player_level, level_cap(), 1);
    status_t& status = status_instance().for_update();
    // The HP grows to the level the cap left, not to the one asked for.
    if (const info::unitinf_t* hero = find_unitinf(10)) {
        // A maximum of 200 with ratio 0.25 gives 50, and ratio 0 gives 1. Without a row for unit
        // 10 the HP stays as it was.
        const double maximum = stats_at_level(player.level, false, false, false, *hero)[0];
        status.hp = std::max(1.0, maximum * values.player_hp_ratio);
    }
    status.mp = values.player_mp;
    status.tp = values.player_tp;
    status.dp = static_cast<float>(values.player_dp);
    for (auto& [id, record] : dvalet_section_for_update()) {
        if (id == 0)
            continue;
        set_level_capped(record.levels, values.companion_level, valet_max_level(), 1);
        // A ratio of 1.0 or more stores DBL_MAX without working out a maximum; a smaller one
        // scales the maximum and keeps at least 1.
        double hp = DBL_MAX;
        if (values.companion_hp_ratio < 1.0) {
            const info::unitinf_t* unit = find_unitinf(id);
            const double base = unit != nullptr ? stats_at_level(*unit, record.levels.level) : 1.0;
            const double maximum =
                valet_first_stat_with_passives(id, base, record.levels.level, valet_youriki_rank(id));
            hp = std::max(1.0, maximum * values.companion_hp_ratio);
        }
        store_unit_hp(id, hp);
    }
}

added_companion_t add_companion(std::int32_t id)
{
    if (id == 0)
        return {};
    if (companion_exists(id))
        return {id, false};
    // The result tells three cases apart: id 0 for a zero id or a failed creation, the id with
    // created false for an existing companion, and with created true for a new one.
    const created_companion_t made = create_companion(id, INT32_MAX);
    return made.created ? added_companion_t{id, true} : added_companion_t{};
}

}  // namespace rothmel
