/*
 * Connects calls in both directions: the script engine gets the functions that reset the store and
 * load the memory variables, while the reset gets steps that belong to higher layers, such as
 * emptying the sound cache. The store's rules get reader functions in place of fixed values.
 */
#include "game/store_hooks.h"

#include "battle/act/motion_table.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/dp_gauge.h"
#include "dungeon/scenery.h"
#include "framework/process_body.h"
#include "script/bindings/memory_variables.h"
#include "script/host/script_engine.h"
#include "script/host/script_variables.h"
#include "script/bindings/store_api.h"
#include "sound/sound_cache.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/item_lists.h"

void InstallStoreHooks()
{
    ScriptEngineHooks& engine = GetScriptEngineHooks();
    engine.reset_game_data = rothmel::ResetGameData;
    engine.load_memory_variables = [] { LoadMemoryVariables(); };
    rothmel::reset_hooks_t& reset = rothmel::reset_hooks();
    reset.release_core_body = rothmel::process::ReleaseCurrentCoreBody;
    reset.empty_sound_cache = rothmel::sound::clear_cache;
    reset.reload_voice_table = rothmel::sound::reset_voice_data;
    reset.reset_battle_texts = rothmel::battle::bttext_reset;
    reset.forget_field_default = rothmel::stratum::forget_default_fieldinf;
    // The DP gauge's deviltry skills point into the deviltry table the reset frees: kept, the
    // first DP change after a load would read freed records.
    reset.drop_battle_caches = [] {
        rothmel::battle::act::unload_motion_table();
        rothmel::battle::unit::drop_deviltry_collection();
    };
    // The variable is read at each call and not captured at installation, so a difficulty changed
    // by a script counts from the next query on.
    rothmel::install_difficulty_reader([] { return GetVar("Difficulty"); });
    rothmel::install_storage_settings_query(QueryStorageSettings);
    rothmel::install_storage_limit_reader(rothmel::storage_base_limit);
}
