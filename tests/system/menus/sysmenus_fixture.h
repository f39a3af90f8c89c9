// The system menu tests' stage: a headless main window, scripted keys, a sound sink, a save
// folder of fixture saves and the script system for the system_voice hooks.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell_services.h"
#include "input/input_devices.h"
#include "script/script_test_support.h"
#include "system/menus/toplevel_menu.h"
#include "system/saves/saves_fixture.h"

namespace rothmel::sysmenu::test {

class SysMenusTest : public ScriptTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Holds a key down (or lets it go) and runs one frame update of the menus.
    void SetKey(std::uint8_t key, bool down);
    void Frame();
    // The sounds played since the last call.
    std::vector<std::string> TakeSounds();
    // A valid save in a slot, with its caption.
    void WriteSave(int slot, std::uint64_t time, const std::u16string& caption);
    // The top menu of the stack as a given type, or null.
    template <class Menu>
    Menu* Top()
    {
        auto& stack = ToplevelMenuStack();
        return stack.empty() ? nullptr : dynamic_cast<Menu*>(stack.back().get());
    }
    // Decides the row of the top menu's root, or cancels it (row -1).
    void Decide(int row);
    void Cancel();

    std::unique_ptr<HeadlessMainWindow> window_;
    DIApplication devices_;
    std::vector<std::string> sounds_;
    std::filesystem::path saves_;
    saves::test::test_storage_t storage_;
    app::shell_services_t saved_services_;
};

}  // namespace rothmel::sysmenu::test
