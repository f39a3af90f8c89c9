/*
 * Holds the scene's shared state record and the system flags, and looks up a flag's table entry by
 * number or its number by name, with null or -1 when there is none.
 */
#include "script/scene_state.h"

#include <cstring>

SceneStateRecord SceneState;

namespace {

// A flag's number is its position here and in SystemFlags, so entries must keep their order. Those
// with a null name can be reached by number but not found by name.
constexpr SystemFlagInfo kFlags[kSystemFlagCount] = {
    {"LoadEnable", 1},
    {"SaveEnable", 0},
    {"RestartEnable", 1},
    {"MsgAutoMode", 0},
    {"DisableSkip", 0},
    {"DisableLog", 0},
    {"DisableRecord", 0},
    {"DisableSystemMenu", kSystemFlagUnchanged},
    {"DisableInput", 0},
    {nullptr, kSystemFlagUnchanged},  // the "AdvEffectEnable" setting
    {nullptr, kSystemFlagUnchanged},  // the "MovieSkip" setting
    {"DisableSavePoint", 0},
    {"DisableSelSkip", 0},
    {"SSUploadEnable", 0},
    {"MsgSkipFlag", 0},
    {nullptr, kSystemFlagUnchanged},  // the "MsgSkipLowCancel" setting
    {"SkipRender", 0},
    {"MsgUpper", 0},
    {"FaceRight", 0},
    {"MultiMsg", 0},
    {"CancelLoadSkip", 0},
    {"EnableRealtimeScene", 0},
    {"StrictWaitSkipped", 0},
    {"MsgSkipMode", 0},
    {"DisableCtrlSkip", 0},
    {"ThumbnailMosaic", 0},
    {"DebugMsgFlag", 1},
};

}  // namespace

// Flags without a value in this list start at 0.
std::int32_t SystemFlags[kSystemFlagCount] = {1, 0, 1};

void ResetSceneState() { SceneState = SceneStateRecord{}; }

const SystemFlagInfo* GetSystemFlagInfo(int number)
{
    return number >= 0 && number < kSystemFlagCount ? &kFlags[number] : nullptr;
}

int FindSystemFlag(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kSystemFlagCount; ++i) {
        if (kFlags[i].name && std::strcmp(kFlags[i].name, name) == 0)
            return i;
    }
    return -1;
}
