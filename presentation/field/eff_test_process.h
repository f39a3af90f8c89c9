// The effect test scene as the process "EffTest", and the script functions that open, show,
// switch, capture and close it. The scripts hold one current scene at a time.
#pragma once
#include <cstdint>
#include <memory>

#include "app/process.h"
#include "presentation/field/eff_test.h"

struct lua_State;

namespace senvaro {

// The process owning a scene's main object; it enters beneath the topmost "Script" process, so
// that the script goes on until it shows the scene.
template <class Main>
class CGameProc final : public CProcess {
public:
    explicit CGameProc(CGameProc** slot);
    ~CGameProc() override;

    std::int32_t Update(double dt) override;
    std::int32_t Draw() override;
    std::int32_t OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::shared_ptr<Main>& main() const { return main_; }

private:
    void draw_beneath();

    std::shared_ptr<Main> main_;
    CGameProc** slot_;
};

using effect_test_process_t = CGameProc<CEffTest>;

// The scripts' current scene, or null.
effect_test_process_t* CurrentEffectTest();
// EFFTEST_Create .. _EFFTEST_AddObject.
bool EffectTestCreate(const char16_t* field, const char16_t* character);
bool EffectTestBegin();
void EffectTestSetEnable(bool on);
void EffectTestRelease();
void EffectTestCapture();
bool EffectTestAddObject(const char16_t* name, const D3DXVECTOR3& at, const D3DXVECTOR3& size, const D3DXVECTOR3& turn);

void RegisterEffectTestFunctions(lua_State* L);
// Hands the script functions to the script interface, at start-up.
void InstallEffectTestScript();

}  // namespace senvaro
