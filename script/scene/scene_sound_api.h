// The music, sound, voice and movie commands of the script interface: `_playmusic`,
// `_stopmusic`, `_volume`, `_playsound`, `_stopsound`, `_fadesound`, `_playvoice`,
// `_stopvoice`, `_fadevoice`, `_getvoicetime`, `_getvoicevolume`, `_is_onceplayvoice`,
// `_backvoice`, `_stopbackvoice` and the movie commands. The operations with logic of their own sit beside their bindings.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <lua.hpp>

struct BackVoiceLine;

void RegisterSceneSoundFunctions(lua_State* L);

// `_playvoice`: records the voice for the message shown; while replaying plays nothing (true);
// a forced voice plays even while skipping. Whether the voice could be played.
bool ScriptPlayVoice(std::u16string_view name, bool force);
// `_backvoice`: id 0 does nothing; else the back voice of the id takes these lines.
void ScriptBackVoice(std::int32_t id, const std::vector<BackVoiceLine>& lines);
// `_stopbackvoice`: the back voice of the id fades out; 0 stops every one.
void ScriptStopBackVoice(std::int32_t id);
