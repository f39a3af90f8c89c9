#include "script/scene/scene_stage_api.h"

#include "script/scene/anime_page.h"
#include "script/scene/scene_links.h"
#include "script/scene/scene_picture_api.h"
#include "script/scene/scene_rig2d.h"
#include "script/scene/scene_stand.h"

void RegisterSceneStageFunctions(lua_State* L)
{
    RegisterScenePictureFunctions(L);
    RegisterSceneLinkFunctions(L);
    RegisterSceneStandFunctions(L);
    RegisterSceneRig2DFunctions(L);
    // The page runner shows a sequence's frames through the difference pictures and moves the
    // characters' mouths.
    InstallSequenceFrameHook();
    PageHooks().updateLipSync = UpdateLipSync;
}

void ResetSceneStage()
{
    ResetSceneLinks();
    StandTouchEntries().clear();
    Rig2DReactions().clear();
    ReleaseFaces();
}
