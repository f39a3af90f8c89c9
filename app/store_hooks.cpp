/*
 * Fills the hook slots of the script host and the data store with functions from the process,
 * sound and script code; the difficulty lambda queries the variable afresh each time it is called.
 */
#include "app/store_hooks.h"

#include "framework/process_body.h"
#include "script/script_engine.h"
#include "script/script_variables.h"
#include "sound/sound_cache.h"
#include "zentlib/chance_rules.h"
#include "zentlib/game_reset.h"

void InstallStoreHooks()
{
    GetScriptEngineHooks().reset_game_data = rothmel::ResetGameData;
    rothmel::reset_hooks_t& reset = rothmel::reset_hooks();
    reset.release_core_body = rothmel::process::ReleaseCurrentCoreBody;
    reset.empty_sound_cache = rothmel::sound::clear_cache;
    reset.reload_voice_table = rothmel::sound::reset_voice_data;
    rothmel::install_difficulty_reader([] { return GetVar("Difficulty"); });
}
