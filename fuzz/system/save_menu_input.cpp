// Any bytes as the player's input on the save and load screens over a folder of saves: each
// byte picks an action (open a screen, decide or cancel, a bar item, a slot pick, a drag and its
// drop, a key, a page, an answer to a box, the pointer moved with the button held or not) and
// the next byte its argument. The screens never
// leave their six states, and every save file stays readable whatever was copied, moved or
// deleted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "app/main_window.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "input/input_devices.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/win/window_system.h"
#include "script/host/script_engine.h"
#include "script/scene/scene_state.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/messagebox.h"
#include "system/menus/save_load_menu.h"
#include "system/saves/save_game.h"
#include "ui/frame_menu_input.h"
#include "zentlib/store/save_file.h"

namespace {

using namespace rothmel;
using namespace rothmel::sysmenu;

constexpr std::array<int, 4> kFixtureSlots{0, 3, 12, 104};
constexpr std::array<int, 6> kBarIds{kLoadTab, kSaveTab, kBackTab, kCopyCommand, kMoveCommand, kDeleteCommand};
constexpr std::array<std::uint8_t, 6> kKeys{'1', '2', '0', 0xBD, 0x2E, ' '};

DIApplication& Devices()
{
    static DIApplication devices;
    return devices;
}

void WriteFixtureSaves()
{
    for (const int slot : kFixtureSlots) {
        save_point_t point;
        set_save_caption(point.header, u"Fixture");
        set_save_text(point.header.script, "opening");
        set_save_text(point.header.label, "top");
        point.data = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0};
        WriteSaveFile(saves::Slots().SlotFileName(slot), point);
    }
    saves::Slots().RefreshSlotRecords(true);
}

void SetUpOnce()
{
    static const bool ready = [] {
        char pattern[] = "/tmp/save_menu_fuzz_XXXXXX";
        const char* root = ::mkdtemp(pattern);
        ::setenv("XDG_DATA_HOME", root != nullptr ? root : "/tmp", 1);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        debugLogEnabled = 0;
        win::InitWindowSystem(win::backend_kind_t::headless);
        win::RegisterClass({"SaveMenuFuzz", win::DefWindowProc, 0});
        mainWindow = win::CreateWindowEx(0, "SaveMenuFuzz", u"", 0, 0, 0, 1280, 720, nullptr);
        diApplication = &Devices();
        std::filesystem::create_directories(
            std::filesystem::path(rothmel::platform::ToHostPath(saves::Slots().SlotFileName(0))).parent_path());
        StoreSystemFlag(0, 1);
        StoreSystemFlag(1, 1);
        return true;
    }();
    (void)ready;
}

save_load_menu_t* TopScreen()
{
    auto& stack = ToplevelMenuStack();
    return stack.empty() ? nullptr : dynamic_cast<save_load_menu_t*>(stack.back().get());
}

void Decide(int row)
{
    auto& stack = ToplevelMenuStack();
    if (stack.empty()) return;
    const toplevel_menu_ptr top = stack.back();
    const menu2::GridT cell{row % 2, row / 2 % 5};
    top->on_menu_action(top->root(), true, &cell, false);
}

void Cancel()
{
    auto& stack = ToplevelMenuStack();
    if (stack.empty()) return;
    const toplevel_menu_ptr top = stack.back();
    top->on_menu_action(top->root(), false, nullptr, false);
}

void Frame()
{
    if (const auto toplevel = ExistingToplevel()) toplevel->Update(1.0 / 60);
}

// The argument's low four bits pick a column of the screen, the next three a row, the top bit
// whether the left button is held.
void PointerStep(std::uint8_t argument)
{
    const POINT at{(argument & 0x0F) * 80 + 40, ((argument >> 4) & 0x07) * 90 + 45};
    frame_menu::NotePointer(at);
    Devices().mouse.buttons[0] = (argument & 0x80) != 0 ? 0x80 : 0;
    Frame();
}

void Act(std::uint8_t action, std::uint8_t argument)
{
    save_load_menu_t* screen = TopScreen();
    switch (action % 12) {
    case 0: OpenSaveMenu(argument % 2 == 0); break;
    case 1: OpenLoadMenu(argument % 2 == 0); break;
    case 2: Decide(argument); break;
    case 3: Cancel(); break;
    case 4:
        if (screen != nullptr) screen->on_bar(kBarIds[argument % kBarIds.size()]);
        break;
    case 5:
        if (screen != nullptr) screen->pick_slot(argument % 120, -1);
        break;
    case 6:
        if (screen != nullptr) screen->begin_drag(argument % 112);
        break;
    case 7:
        if (screen != nullptr)
            screen->end_drag(static_cast<save_load_menu_t::drop_target_t>(argument % 3), argument / 3 % 112);
        break;
    case 8: {
        const std::uint8_t key = kKeys[argument % kKeys.size()];
        Devices().keys[key] = 0x80;
        Frame();
        Devices().keys[key] = 0;
        Frame();
        break;
    }
    case 9:
        if (screen != nullptr) screen->select_page(argument % 13);
        break;
    case 11: PointerStep(argument); break;
    default: Decide(argument % 4); break;
    }
}

void CheckScreensAndSaves()
{
    for (const toplevel_menu_ptr& menu : ToplevelMenuStack())
        if (const auto* screen = dynamic_cast<const save_load_menu_t*>(menu.get()); screen != nullptr)
            if (screen->state() < kIdle || screen->state() > kChooseMoveDestination) std::abort();
    saves::Slots().RefreshSlotRecords(true);
    for (int slot = 0; slot < saves::slot_count; ++slot) {
        if (!saves::Slots().Record(slot).exists) continue;
        save_point_t point;
        if (!ReadSaveFile(saves::Slots().SlotFileName(slot), rothmel::platform::GetThreadCodePage(), point)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetUpOnce();
    WriteFixtureSaves();
    // A bounded run: at most 256 actions.
    for (std::size_t i = 0; i + 1 < size && i < 512; i += 2) {
        Act(data[i], data[i + 1]);
        CheckScreensAndSaves();
    }
    CloseAllToplevelMenus();
    // A load may have started the script system.
    StopScriptSystem();
    return 0;
}
