#include "app/store_hooks.h"

#include "script/script_engine.h"
#include "script/script_variables.h"
#include "sound/sound_cache.h"
#include "zentlib/chance_rules.h"
#include "zentlib/save_document.h"

void InstallStoreHooks()
{
    GetScriptEngineHooks().reset_game_data = rothmel::ResetGameData;
    rothmel::add_reset_step(rothmel::sound::reset_voice_data);
    rothmel::install_difficulty_reader([] { return GetVar("Difficulty"); });
}
