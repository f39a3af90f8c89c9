/*
 * Sets up the stage for the menu tests and drives the menus without a user. SetUp swaps in
 * scripted devices, a sound list, a slot directory over the test's own folder and the menu
 * services, and TearDown takes them away again. In between, the helpers put saves on disk, run
 * frames and answer the menu on top of the stack.
 */
#include "system/menus/sysmenus_fixture.h"

#include "app/process.h"
#include "script/scene/scene_state.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/system_menu_services.h"
#include "system/saves/save_game.h"
#include "system/saves/save_services.h"
#include "zentlib/store/save_file.h"

namespace rothmel::sysmenu::test {

void SysMenusTest::SetUp()
{
    ScriptTest::SetUp();
    window_ = std::make_unique<HeadlessMainWindow>();
    diApplication = &devices_;
    saved_services_ = app::ShellServices();
    app::ShellServices().devices.play_sound_once = [this](const char* name) { sounds_.emplace_back(name); };
    saves_ = std::filesystem::path(folder_) / "save";
    std::filesystem::create_directories(saves_);
    saves::UseSlotDirectory(std::make_unique<saves::slot_directory_t>(saves_.u16string(), storage_));
    saves::InstallSaveServices(app::ShellServices().menus);
    InstallSystemMenuServices(app::ShellServices().menus);
    StoreSystemFlag(0, 1);
    StoreSystemFlag(1, 1);
}

void SysMenusTest::TearDown()
{
    // Menus go first, while the window, the services and the slot directory they may call are
    // still in place.
    CloseAllToplevelMenus();
    StoreSystemFlag(1, 0);
    app::ShellServices() = saved_services_;
    saves::UseSlotDirectory(nullptr);
    diApplication = nullptr;
    window_.reset();
    ScriptTest::TearDown();
}

void SysMenusTest::SetKey(std::uint8_t key, bool down)
{
    devices_.keys[key] = down ? 0x80 : 0;
    Frame();
}

void SysMenusTest::Frame()
{
    for (CProcess* process : ProcessList())
        if (process->name == "SystemMenu") {
            process->Update(1.0 / 60);
            // One update is one frame; going on would walk a process list the update may have
            // changed, since the process ends with its last menu.
            return;
        }
}

std::vector<std::string> SysMenusTest::TakeSounds() { return std::exchange(sounds_, {}); }

void SysMenusTest::WriteSave(int slot, std::uint64_t time, const std::u16string& caption)
{
    save_point_t point;
    set_save_caption(point.header, caption);
    set_save_text(point.header.script, "opening");
    set_save_text(point.header.label, "cave");
    point.data = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0};
    const std::u16string path = saves::Slots().SlotFileName(slot);
    ASSERT_TRUE(WriteSaveFile(path, point));
    storage_.times[path] = time;
    saves::Slots().RefreshSlotRecords(true);
}

void SysMenusTest::Decide(int row)
{
    auto& stack = ToplevelMenuStack();
    ASSERT_FALSE(stack.empty());
    // The shared pointer is copied, so the menu outlives its own call even when the action takes
    // it off the stack.
    const toplevel_menu_ptr top = stack.back();
    const menu2::GridT cell{0, row};
    top->on_menu_action(top->root(), true, &cell, false);
}

void SysMenusTest::Cancel()
{
    auto& stack = ToplevelMenuStack();
    ASSERT_FALSE(stack.empty());
    const toplevel_menu_ptr top = stack.back();
    top->on_menu_action(top->root(), false, nullptr, false);
}

}  // namespace rothmel::sysmenu::test
