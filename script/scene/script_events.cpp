// The event handler the script engine installs: every pushed script level gets a scene process
// and every popped level releases one.
#include "script/scene/script_events.h"

#include "app/process.h"
#include "script/scene/scene_process.h"
#include "script/host/script_system.h"

namespace {

constexpr const char* kSceneProcessName = "Script";

// The topmost scene process is released, not whatever process happens to be on top: a menu
// opened above the scene must survive the scene's return.
void ReleaseSceneProcess()
{
    const std::size_t found = FindProcess(kSceneProcessName);
    if (found != 0)
        ProcessList()[found - 1]->Release();
}

}  // namespace

int ScriptEventHandler(ScriptSystem*, int event, int, std::uint32_t)
{
    switch (event) {
    case kScriptEventPushed: new CScriptProcess(); return 1;
    case kScriptEventPopped: ReleaseSceneProcess(); return 1;
    case kScriptEventReturned: return IsTopProcessNamed(kSceneProcessName) ? 1 : 0;
    default: return 1;
    }
}
