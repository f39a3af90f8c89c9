/*
 * Connects the script's music, sound, voice and movie commands to the functions that carry them
 * out. A binding checks its whole argument list first, so a call with a wrong type or a surplus
 * argument changes nothing, then converts the values and forwards them. The voice and back-voice
 * functions below the bindings hold logic of their own. Starting either kind depends on the scene
 * state: during a replay the bookkeeping is still done, but no playback is started from here.
 */
#include "script/scene/scene_sound_api.h"

#include <string>
#include <vector>

#include <tolua++.h>

#include "script/scene/back_voice.h"
#include "script/scene/message_record.h"
#include "script/scene/scene_sound_commands.h"
#include "script/scene/scene_state.h"
#include "script/scene/scene_voice.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"

namespace {

constexpr int kDisableRecordFlag = 6;
constexpr int kBackVoiceLines = 10;
// Arguments 1 to 3 come before the lines. Each line then takes two, a name and a volume, so ten
// lines fill arguments 4 to 23.
constexpr int kFirstBackVoiceLine = 4;

// An argument that is missing or nil gives an empty string.
std::u16string OptionalWide(lua_State* L, int index)
{
    const char* text = tolua_tostring(L, index, nullptr);
    return text ? ThreadToWide(text) : std::u16string();
}

std::int32_t IntArgument(lua_State* L, int index)
{
    return ToIntArgument(tolua_tonumber(L, index, 0));
}

// A `uint` argument handed on as the signed word the operation reads: -1 and below arrive as -1.
std::int32_t UintArgumentBits(lua_State* L, int index)
{
    // The cast keeps the bit pattern, so 0xFFFFFFFF is read as -1.
    return static_cast<std::int32_t>(ToUintArgument(tolua_tonumber(L, index, 0)));
}

int BindPlayMusic(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_playmusic", error);
    ScriptPlayMusic(IntArgument(L, 1), UintArgumentBits(L, 2), IntArgument(L, 3));
    return 0;
}

int BindStopMusic(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_stopmusic", error);
    ScriptStopMusic();
    return 0;
}

int BindVolume(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_volume", error);
    // The second value stays a double, while the first is reduced to an integer.
    ScriptVolume(IntArgument(L, 1), tolua_tonumber(L, 2, 0));
    return 0;
}

// A negative loop means "looping when named".
int BindPlaySound(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnumber(L, 4, 0, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_playsound", error);
    ScriptPlaySound(OptionalWide(L, 1), OptionalWide(L, 2), IntArgument(L, 3), UintArgumentBits(L, 4));
    return 0;
}

int BindStopSound(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_stopsound", error);
    ScriptStopSound(OptionalWide(L, 1));
    return 0;
}

int BindFadeSound(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_fadesound", error);
    ScriptFadeSound(OptionalWide(L, 1), IntArgument(L, 2), tolua_tonumber(L, 3, 0));
    return 0;
}

int BindFadeVoice(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_fadevoice", error);
    // The time is converted to milliseconds here, unlike in the sound fade above, which hands the
    // script's number on unchanged.
    FadeVoices(IntArgument(L, 1), FadeMilliseconds(tolua_tonumber(L, 2, 0)));
    return 0;
}

int BindPlayMovie(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_playmovie", error);
    tolua_pushboolean(L, ScriptPlayMovie(OptionalWide(L, 1)) ? 1 : 0);
    return 1;
}

int BindWaitMovie(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_waitmovie", error);
    tolua_pushboolean(L, 0);
    return 1;
}

int BindStopMovie(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_stopmovie", error);
    return 0;
}

// The second argument may be left out and then does not force the voice. The script gets back
// whether the voice counts as played.
int BindPlayVoice(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isboolean(L, 2, 1, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_playvoice", error);
    tolua_pushboolean(L, ScriptPlayVoice(OptionalWide(L, 1), tolua_toboolean(L, 2, 0) != 0) ? 1 : 0);
    return 1;
}

int BindStopVoice(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_stopvoice", error);
    StopVoices();
    return 0;
}

int BindGetVoiceTime(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_getvoicetime", error);
    const std::u16string name = OptionalWide(L, 1);
    // "*" is the script's way to pass an empty name; other names go through as they are.
    tolua_pushnumber(L, GetVoiceTime(name == u"*" ? std::u16string() : name));
    return 1;
}

int BindGetVoiceVolume(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_getvoicevolume", error);
    tolua_pushnumber(L, GetCharacterVoiceVolume(OptionalWide(L, 1), true));
    return 1;
}

int BindIsOncePlayVoice(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_is_onceplayvoice", error);
    tolua_pushboolean(L, IsOncePlayVoice(OptionalWide(L, 1)) ? 1 : 0);
    return 1;
}

// Works in two passes over the same arguments: the first only checks types, the second collects.
// An error in the last line is thus found before any back voice has been touched.
int BindBackVoice(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isboolean(L, 2, 0, &error) || !tolua_isboolean(L, 3, 0, &error))
        return ArgumentError(L, "_backvoice", error);
    for (int line = 0; line < kBackVoiceLines; ++line) {
        const int at = kFirstBackVoiceLine + 2 * line;
        if (!tolua_isstring(L, at, 1, &error) || !tolua_isnumber(L, at + 1, 1, &error))
            return ArgumentError(L, "_backvoice", error);
    }
    // The first index after the last line, 24, must be empty, so an eleventh line is an error.
    if (!tolua_isnoobj(L, kFirstBackVoiceLine + 2 * kBackVoiceLines, &error))
        return ArgumentError(L, "_backvoice", error);
    std::vector<BackVoiceLine> lines;
    for (int line = 0; line < kBackVoiceLines; ++line) {
        const int at = kFirstBackVoiceLine + 2 * line;
        // Lines the script leaves out are passed on too, with an empty name and volume 0, so the
        // list has ten entries on every call.
        lines.push_back({OptionalWide(L, at), IntArgument(L, at + 1)});
    }
    ScriptBackVoice(IntArgument(L, 1), lines);
    return 0;
}

int BindStopBackVoice(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_stopbackvoice", error);
    ScriptStopBackVoice(IntArgument(L, 1));
    return 0;
}

}  // namespace

// Records the voice with the current message, then plays it. The record comes before the replay
// test, so a replayed scene collects its voices as well, unless the system flag turns recording
// off.
bool ScriptPlayVoice(std::u16string_view name, bool force)
{
    if (GetSystemFlag(kDisableRecordFlag) == 0)
        PushMessageVoice(GetSceneTextState(), std::u16string(name).c_str());
    // A replay plays nothing but reports success to the script.
    if (SceneState.replaying)
        return true;
    WakeBackVoices();
    // A forced voice plays even while skipping.
    const bool unskip = force && SceneState.skipping;
    // The skipping state is lowered only around PlayVoice and only if it was set. Nothing may
    // return between here and the line that restores it, or the scene would stop skipping.
    if (unskip)
        SceneState.skipping = false;
    const int played = PlayVoice(name, true);
    if (unskip)
        SceneState.skipping = true;
    return played != 0;
}

// Replaces what plays under the id. Id 0 is refused because the stop command uses it for all back
// voices. An id not used before gets its entry here.
void ScriptBackVoice(std::int32_t id, const std::vector<BackVoiceLine>& lines)
{
    if (id == 0)
        return;
    BackVoice& voice = BackVoices()[id];
    // The old playback is stopped before the new lines are added.
    voice.Stop();
    for (const BackVoiceLine& line : lines)
        voice.AddLine(line.name, line.volume);
    // Asks the voice for its own lines, since the list from the binding is never empty. During a
    // replay the lines are set but the active state is left alone.
    if (!SceneState.replaying)
        voice.active = !voice.Lines().empty();
}

// Id 0 stops every back voice; any other id stops just that one.
void ScriptStopBackVoice(std::int32_t id)
{
    if (id == 0) {
        for (auto& [number, voice] : BackVoices())
            voice.Stop();
        return;
    }
    // Uses find rather than the index operator, which would create an entry for an unknown id.
    // Stopping such an id does nothing.
    if (const auto found = BackVoices().find(id); found != BackVoices().end())
        found->second.Stop();
}

// Makes the commands known to the script state under these names, which the bindings repeat in
// their argument errors; a renamed command needs both changed.
void RegisterSceneSoundFunctions(lua_State* L)
{
    tolua_function(L, "_playmusic", BindPlayMusic);
    tolua_function(L, "_stopmusic", BindStopMusic);
    tolua_function(L, "_playsound", BindPlaySound);
    tolua_function(L, "_stopsound", BindStopSound);
    tolua_function(L, "_fadesound", BindFadeSound);
    tolua_function(L, "_volume", BindVolume);
    tolua_function(L, "_playvoice", BindPlayVoice);
    tolua_function(L, "_stopvoice", BindStopVoice);
    tolua_function(L, "_getvoicetime", BindGetVoiceTime);
    tolua_function(L, "_is_onceplayvoice", BindIsOncePlayVoice);
    tolua_function(L, "_getvoicevolume", BindGetVoiceVolume);
    tolua_function(L, "_fadevoice", BindFadeVoice);
    tolua_function(L, "_backvoice", BindBackVoice);
    tolua_function(L, "_stopbackvoice", BindStopBackVoice);
    tolua_function(L, "_playmovie", BindPlayMovie);
    tolua_function(L, "_waitmovie", BindWaitMovie);
    tolua_function(L, "_stopmovie", BindStopMovie);
}
