/*
 * Fills the tables of callbacks through which lower layers reach the script engine. The callbacks
 * capture nothing and look the script system up whenever they run, so they can be installed before
 * the engine starts and still hold after it has been stopped or started again. Where no system
 * exists, the queries answer as for an empty call stack.
 */
#include "script/script_services.h"

#include "app/shell_services.h"
#include "framework/scene_links.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_voice.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/sprite/sprite.h"
#include "script/host/text_input.h"
#include "script/scene/script_events.h"
#include "script/script_api.h"

namespace {

// What the cores' queued script calls use of the host.
void InstallScriptLink()
{
    rothmel::script_link_t& link = rothmel::ScriptLink();
    link.call_scene_script = [](const std::u16string& path, const std::string& entry) {
        return CallScript(path.c_str(), entry.c_str());
    };
    link.collect_garbage = [] {
        // Both the system and its Lua state may be absent; then there is nothing to collect and
        // the call is skipped.
        if (const ScriptSystem* system = GetScriptSystem(); system && system->host.state)
            lua_gc(system->host.state, LUA_GCCOLLECT, 0);
    };
    link.script_stack = [] {
        std::vector<std::u16string> paths;
        if (const ScriptSystem* system = GetScriptSystem()) {
            for (const ScriptStackEntry& entry : system->call_stack)
                paths.push_back(entry.path);
        }
        return paths;
    };
}

}  // namespace

void InstallScriptEngineHooks()
{
    ScriptEngineHooks& hooks = GetScriptEngineHooks();
    // The wrapper drops the int that RegisterScriptApi returns.
    hooks.register_script_api = [](lua_State* L) { RegisterScriptApi(L); };
    hooks.event_handler = ScriptEventHandler;
}

void InstallScriptServices()
{
    InstallScriptEngineHooks();
    rothmel::app::script_services_t& services = rothmel::app::ShellServices().script;
    services.script_stack_empty = [] {
        const ScriptSystem* system = GetScriptSystem();
        return !system || system->call_stack.empty();
    };
    // The return type is spelled out because it cannot be deduced from `return {}`.
    services.last_script_file = []() -> std::u16string {
        const ScriptSystem* system = GetScriptSystem();
        // back() on an empty stack would be undefined, so an empty path is returned first.
        if (!system || system->call_stack.empty())
            return {};
        return system->call_stack.back().path;
    };
    services.advance_sprites = [](double delta) { sprite::ISprite::UpdateAll(delta); };
    services.draw_sprites = [] { sprite::ISprite::DrawUndrawn(); };
    services.take_save_snapshot = [] {
        // Can be called regularly: without a pending request it does nothing.
        if (SaveSnapshot().requested)
            TakeSaveSnapshotAndStore();
    };
    services.reset_scene_layer = ResetSceneLayer;
    services.close_script_system = [] { StopScriptSystem(); };
    // The path handed in is ignored.
    services.start_script_system = [](const std::u16string&) { StartScriptSystem(); };
    services.exec_script = [](const std::u16string& file, const char* label) {
        return ExecScript(file.c_str(), label);
    };
    services.init_var = [] { _InitVar(true, false); };
    services.run_text_entry = [](LPARAM request) { RunTextInputDialog(request); };
    InstallBacklogServices();
    SetMessageFontSource([] { return WindowFontDescription(GetMessageWindows().current); });
    InstallScriptLink();
    InstallSceneVoiceHooks();
}
