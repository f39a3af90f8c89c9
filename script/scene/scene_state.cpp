/*
 * Finds where the value of a numbered system flag is held and reads, stores or resets it there.
 * Reading and storing both try the scene state's switches first, then the settings, then the
 * special cases, and fall back on recordFlags, so a flag moved to another holder must change in
 * the helper they share. A reset takes its default from kFlags and goes through the same store.
 */
#include "script/scene/scene_state.h"

#include <cstring>

#include "app/frame_step.h"
#include "app/shell_services.h"
#include "app/settings_values.h"
#include "base/debug_log.h"

SceneStateRecord SceneState;

namespace {

// A row's position is its flag number, so rows cannot be reordered or removed without breaking
// SystemFlag and the numbers scripts use. A row with a null name still holds its number's place.
constexpr SystemFlagInfo kFlags[kSystemFlagCount] = {
    {"LoadEnable", 1, true},
    {"SaveEnable", 0, true},
    {"RestartEnable", 1, true},
    {"MsgAutoMode", 0, true},
    {"DisableSkip", 0, true},
    {"DisableLog", 0, true},
    {"DisableRecord", 0, true},
    {"DisableSystemMenu", kSystemFlagUnchanged, false},
    {"DisableInput", 0, true},
    {nullptr, kSystemFlagUnchanged, true},  // the "AdvEffectEnable" setting
    {nullptr, kSystemFlagUnchanged, true},  // the "MovieSkip" setting
    {"DisableSavePoint", 0, true},
    {"DisableSelSkip", 0, true},
    {"SSUploadEnable", 0, true},
    {"MsgSkipFlag", 0, true},
    {nullptr, kSystemFlagUnchanged, false},  // the "MsgSkipLowCancel" setting
    {"SkipRender", 0, true},
    {"MsgUpper", 0, true},
    {"FaceRight", 0, true},
    {"MultiMsg", 0, true},
    {"CancelLoadSkip", 0, true},
    {"EnableRealtimeScene", 0, true},
    {"StrictWaitSkipped", 0, false},
    {"MsgSkipMode", 0, true},
    {"DisableCtrlSkip", 0, true},
    {"ThumbnailMosaic", 0, true},
    {"DebugMsgFlag", 1, true},
};

enum SystemFlag : int
{
    kMsgAutoMode = 3,
    kDisableSkip = 4,
    kDisableInput = 8,
    kAdvEffectEnable = 9,
    kMovieSkip = 10,
    kMsgSkipFlag = 14,
    kMsgSkipLowCancel = 15,
    kSkipRender = 16,
    kStrictWaitSkipped = 22,
    kMsgSkipMode = 23,
};

// Flags kept by the scene state, or null.
bool* SceneStateSwitch(int number)
{
    switch (number) {
    case kMsgAutoMode: return &SceneState.auto_mode;
    case kDisableSkip: return &SceneState.skip_disabled;
    case kDisableInput: return &SceneState.input_disabled;
    case kMsgSkipFlag: return &SceneState.skipping;
    case kMsgSkipMode: return &SceneState.skip_mode;
    default: return nullptr;
    }
}

// Flags kept by the settings, or null.
std::int32_t* SettingSwitch(int number)
{
    switch (number) {
    case kAdvEffectEnable: return &mainSettings.AdvEffectEnable;
    case kMovieSkip: return &mainSettings.MovieSkip;
    case kMsgSkipLowCancel: return &mainSettings.MsgSkipLowCancel;
    default: return nullptr;
    }
}

bool IsFlagNumber(int number) { return number >= 0 && number < kSystemFlagCount; }

// The flags this record keeps start as a new game has them; the slots of flags kept elsewhere
// stay unused.
std::int32_t recordFlags[kSystemFlagCount] = {1, 0, 1};

}  // namespace

// Assigning a fresh record clears all of it at once, so flags 3, 4, 8, 14, 22 and 23 then read 0.
// Flags held in the settings, the debug log switch and recordFlags keep their values.
void ResetSceneState() { SceneState = SceneStateRecord{}; }

bool TopLevelMenuOpen() { return rothmel::app::CallOr(rothmel::app::ShellServices().menus.top_level_menu_count, 0) > 0; }

const SystemFlagInfo* GetSystemFlagInfo(int number)
{
    return IsFlagNumber(number) ? &kFlags[number] : nullptr;
}

int FindSystemFlag(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kSystemFlagCount; ++i) {
        // strcmp must not get a null pointer, so unnamed rows (9, 10 and 15) are skipped and
        // cannot be found by name. The match is case-sensitive.
        if (kFlags[i].name && std::strcmp(kFlags[i].name, name) == 0)
            return i;
    }
    return -1;
}

std::int32_t GetSystemFlag(int number)
{
    if (!IsFlagNumber(number))
        return 0;
    if (const bool* held = SceneStateSwitch(number))
        return *held ? 1 : 0;
    if (const std::int32_t* setting = SettingSwitch(number))
        return *setting;
    // A wait still running (1) reads as 0, the same as no wait.
    if (number == kStrictWaitSkipped)
        return SceneState.strict_wait_state == -1 ? 1 : 0;
    if (number == kDebugMsgFlag)
        return debugLogEnabled.load();
    return recordFlags[number];
}

// Scene state switches keep only on or off: 5 stored in flag 3 reads back as 1, while 5 stored in
// flag 5 lands in recordFlags and reads back as 5. The scripts_may_set column is not checked here.
void StoreSystemFlag(int number, std::int32_t value)
{
    if (!IsFlagNumber(number) || number == kStrictWaitSkipped)
        return;
    if (bool* held = SceneStateSwitch(number))
        *held = value != 0;
    else if (std::int32_t* setting = SettingSwitch(number))
        *setting = value;
    else if (number == kDebugMsgFlag)
        debugLogEnabled.store(value);
    else
        recordFlags[number] = value;
    // The frame loop reads its own copy: the next frame draws nothing while it is set.
    if (number == kSkipRender)
        skipDraw = value;
}

void ResetSystemFlag(int number)
{
    if (!IsFlagNumber(number))
        return;
    // StoreSystemFlag ignores flag 22, so the state behind it has to be written directly, ahead of
    // the table default.
    if (number == kStrictWaitSkipped)
        SceneState.strict_wait_state = 0;
    else if (kFlags[number].default_after_reset != kSystemFlagUnchanged)
        StoreSystemFlag(number, kFlags[number].default_after_reset);
}
