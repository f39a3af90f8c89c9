/*
 * Runs the effect test scene as a process and lets Lua scripts control it. One global slot holds
 * the current scene: creating loads it beneath the script, beginning enables it and raises it to
 * the top, and releasing empties the slot. The process also clears the slot from its destructor,
 * so a scene destroyed by other means leaves no dangling pointer. The Lua bindings check their
 * arguments and pass them on to the plain functions.
 */
#include "presentation/field/eff_test_process.h"

#include <tolua++.h>

#include "script/host/script_arguments.h"
#include "script/host/script_engine.h"
#include "script/scene/scene_capture.h"

namespace senvaro {
namespace {

effect_test_process_t* g_current = nullptr;

// The process drawn beneath a scene shown on top: the first drawn one below it that is not a
// script (after the one below that, when there is one), else the first script met.
void draw_process(CProcess* process, CProcess* self)
{
    // The calling process is switched off during the nested draw, so a search for drawable
    // processes made from there passes it by. Its former flag is put back afterwards, whatever it
    // was.
    const std::uint8_t saved = self->drawEnabled;
    self->drawEnabled = 0;
    process->Draw();
    self->drawEnabled = saved;
}

}  // namespace

template <class Main>
CGameProc<Main>::CGameProc(CGameProc** slot) : CProcess("EffTest"), main_(std::make_shared<Main>()), slot_(slot)
{
    // FindProcess counts from 1 and returns 0 for no match, hence the subtraction. Raising the
    // script again keeps the new process beneath it.
    const std::size_t script = FindProcess("Script");
    if (script != 0)
        BringProcessToTop(ProcessList()[script - 1]);
}

template <class Main>
CGameProc<Main>::~CGameProc()
{
    // The scene is destroyed while the process and its slot are still intact.
    main_.reset();
    // The slot is cleared only if it still names this process; it may already be null or hold a
    // newer one.
    if (slot_ != nullptr && *slot_ == this)
        *slot_ = nullptr;
}

template <class Main>
std::int32_t CGameProc<Main>::Update(double dt)
{
    if (main_) {
        main_->Prepare();
        main_->Update(dt);
    }
    return 1;
}

template <class Main>
void CGameProc<Main>::draw_beneath()
{
    const std::vector<CProcess*>& list = ProcessList();
    CProcess* chosen = nullptr;
    CProcess* after = nullptr;
    CProcess* first_script = nullptr;
    // The walk goes from the end of the list to its start. With EffTest, Script, Battle and Map
    // from the top down, Battle is chosen and Map becomes the one after it. Once something is
    // chosen, the next drawable process ends the search, even if it is a script.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        CProcess* process = *it;
        if (process == this || process->drawEnabled == 0 || process->name == "SystemMenu")
            continue;
        if (chosen != nullptr) {
            after = process;
            break;
        }
        if (process->name == "Script") {
            if (first_script == nullptr)
                first_script = process;
            continue;
        }
        chosen = process;
    }
    if (chosen == nullptr) {
        if (first_script != nullptr)
            draw_process(first_script, this);
        return;
    }
    // The lower process is drawn first so that the chosen one paints over it.
    if (after != nullptr)
        draw_process(after, this);
    draw_process(chosen, this);
}

template <class Main>
std::int32_t CGameProc<Main>::Draw()
{
    // Only the top process draws what lies beneath it.
    if (GetTopProcess() == this)
        draw_beneath();
    if (main_) {
        main_->Prepare();
        main_->Draw();
    }
    return 1;
}

template <class Main>
std::int32_t CGameProc<Main>::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!main_)
        return 1;
    main_->Prepare();
    // The low word of wParam is 0 when the window is being deactivated, so only activation is
    // passed on.
    if (message == WM_ACTIVATE && (wParam & 0xFFFF) != 0)
        main_->OnActivate();
    return main_->OnMessage(window, message, wParam, lParam);
}

// The template bodies are in this source file, so another scene type needs its own instantiation
// here.
template class CGameProc<CEffTest>;

effect_test_process_t* CurrentEffectTest() { return g_current; }

void EffectTestRelease()
{
    effect_test_process_t* process = g_current;
    // The slot is emptied before the release, so nothing can fetch the scene through
    // CurrentEffectTest while it is being torn down.
    g_current = nullptr;
    if (process != nullptr)
        process->Release();
}

bool EffectTestCreate(const char16_t* field, const char16_t* character)
{
    // The old scene goes before the new one is built, so a failed load does not bring it back.
    // When Open returns false, the new process still stays current until it is released.
    EffectTestRelease();
    g_current = new effect_test_process_t(&g_current);
    if (g_current->main())
        return g_current->main()->Open(field, character);
    EffectTestRelease();
    return false;
}

bool EffectTestBegin()
{
    effect_test_process_t* process = g_current;
    if (process == nullptr || !process->main())
        return false;
    process->main()->Begin();
    process->updateEnabled = 1;
    process->drawEnabled = 1;
    BringProcessToTop(process);
    return true;
}

void EffectTestSetEnable(bool on)
{
    // Only the two flags change; the place among the processes stays as it was.
    if (g_current == nullptr)
        return;
    g_current->updateEnabled = on ? 1 : 0;
    g_current->drawEnabled = on ? 1 : 0;
}

void EffectTestCapture()
{
    if (g_current == nullptr)
        return;
    // A zero step moves no time on, but it still reads input if the scene is on top and refreshes
    // the camera before the picture is drawn.
    g_current->Update(0.0);
    g_current->Draw();
    // The frame just drawn becomes a scene layer under the process's own name.
    CaptureLayer(std::u16string_view(u"EffTest"), std::nullopt, 1.0, 0);
}

bool EffectTestAddObject(const char16_t* name, const D3DXVECTOR3& at, const D3DXVECTOR3& size, const D3DXVECTOR3& turn)
{
    return g_current != nullptr && g_current->main() && g_current->main()->AddObject(name, at, size, turn);
}

namespace {

int BindCreate(lua_State* L)
{
    tolua_Error error;
    // The third check demands that nothing follows the two strings, so surplus arguments are an
    // error too.
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "EFFTEST_Create", error);
    tolua_pushboolean(L, EffectTestCreate(LuaWide(L, 1).c_str(), LuaWide(L, 2).c_str()));
    return 1;
}

int BindBegin(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "EFFTEST_Begin", error);
    tolua_pushboolean(L, EffectTestBegin());
    return 1;
}

int BindSetEnable(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "EFFTEST_SetEnable", error);
    EffectTestSetEnable(tolua_toboolean(L, 1, 0) != 0);
    return 0;
}

// The functions without arguments or results.
template <const char* Name, void (*Action)()>
int BindPlain(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, Name, error);
    Action();
    return 0;
}

// A string literal cannot be a template argument, so the names are arrays with static storage.
constexpr char kRelease[] = "EFFTEST_Release";
constexpr char kCapture[] = "EFFTEST_Capture";

float FloatAt(lua_State* L, int index) { return ToFloatArgument(tolua_tonumber(L, index, 0)); }

int BindAddObject(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error))
        return ArgumentError(L, "_EFFTEST_AddObject", error);
    // Nine numbers follow the name: 2 to 4 the spot, 5 to 7 the scale, 8 to 10 the rotation in
    // radians.
    for (int index = 2; index <= 10; ++index)
        if (!tolua_isnumber(L, index, 0, &error))
            return ArgumentError(L, "_EFFTEST_AddObject", error);
    if (!tolua_isnoobj(L, 11, &error))
        return ArgumentError(L, "_EFFTEST_AddObject", error);
    const D3DXVECTOR3 at(FloatAt(L, 2), FloatAt(L, 3), FloatAt(L, 4));
    const D3DXVECTOR3 size(FloatAt(L, 5), FloatAt(L, 6), FloatAt(L, 7));
    const D3DXVECTOR3 turn(FloatAt(L, 8), FloatAt(L, 9), FloatAt(L, 10));
    tolua_pushboolean(L, EffectTestAddObject(LuaWide(L, 1).c_str(), at, size, turn));
    return 1;
}

}  // namespace

void RegisterEffectTestFunctions(lua_State* L)
{
    tolua_function(L, "EFFTEST_Create", BindCreate);
    tolua_function(L, "EFFTEST_Begin", BindBegin);
    tolua_function(L, "EFFTEST_SetEnable", BindSetEnable);
    tolua_function(L, kRelease, BindPlain<kRelease, EffectTestRelease>);
    tolua_function(L, kCapture, BindPlain<kCapture, EffectTestCapture>);
    tolua_function(L, "_EFFTEST_AddObject", BindAddObject);
}

// Only queues the registration; the functions reach a Lua state when the queued function is called
// with it.
void InstallEffectTestScript() { GetScriptEngineHooks().script_api_groups.push_back(RegisterEffectTestFunctions); }

}  // namespace senvaro
