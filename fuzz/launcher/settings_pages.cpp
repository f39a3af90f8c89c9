// Each settings page opened over a settings file of untrusted values, every control used (check
// boxes clicked, sliders dragged to both ends and let go, each list item picked, text typed, the
// restore question answered Yes or No by the input's first bit), then closed: what the pages
// leave in memory is in range.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "launcher/config_dialog.h"
#include "platform/registry.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/window_system.h"

namespace win = rothmel::win;

namespace {

constexpr int kTabs = 1270;
constexpr int kPageCount = 5;
constexpr int kFirstControl = 1000;
constexpr int kLastControl = 1440;

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "settings_pages: %s out of range\n", what);
        std::abort();
    }
}

// Everything a player can do to the page shown now, control by control.
void UseEveryControl(HWND dialog, const std::u16string& typed, bool restore)
{
    for (int id = kFirstControl; id <= kLastControl; ++id) {
        if (id == 1339)
            continue;  // the font chooser has no answer waiting: cancelled either way
        win::ClickDialogCheckBox(dialog, id);
        for (int position : {-5, 0, 1000}) {
            win::DragDialogSlider(dialog, id, position);
            win::ReleaseDialogSlider(dialog, id);
        }
        for (int item = -1; item < 8; ++item)
            win::PickDialogComboItem(dialog, id, item);
        win::TypeDialogText(dialog, id, typed);
    }
    for (int button : {1216, 1248, 1265, 1310}) {
        win::PushMessageBoxAnswer(restore ? IDYES : IDNO);
        win::PressDialogButton(dialog, button);
    }
}

void CheckRanges()
{
    const MainSettings& s = mainSettings;
    for (std::int32_t volume : {s.MasterVolume, s.SoundVolume, s.MusicVolume, s.VoiceVolume, s.BackVolume})
        Require(volume >= 0 && volume <= 100, "a volume");
    Require(s.TextSpeed >= 0 && s.TextSpeed <= 12, "TextSpeed");
    Require(s.CursorSpeed >= 1 && s.CursorSpeed <= 4, "CursorSpeed");
    Require(s.BalloonTime >= 0 && s.BalloonTime <= 1500, "BalloonTime");
    Require(s.WndColorHSV[0] >= 0 && s.WndColorHSV[0] <= 359, "the hue");
    for (int i = 1; i < 4; ++i)
        Require(s.WndColorHSV[i] >= 0 && s.WndColorHSV[i] <= 255, "a colour channel");
    Require(s.WindowDisguiseType >= 0 && s.WindowDisguiseType <= 3, "WindowDisguiseType");
    Require(s.FullScreenDisguiseType >= 0 && s.FullScreenDisguiseType <= 2, "FullScreenDisguiseType");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        debugLogEnabled = 0;
        win::InitWindowSystem(win::backend_kind_t::headless);
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        return true;
    }();
    (void)ready;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("settings_pages_" + std::to_string(::getpid()) + ".ini");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    rothmel::registry::use_file(file.u16string());
    mainSettings = MainSettings();
    ReadMainSettings();
    ReadVoiceSwitches();
    // The typed text: the input's first bytes as digits and other characters alike.
    std::u16string typed;
    for (std::size_t i = 0; i < size && i < 6; ++i)
        typed += static_cast<char16_t>(data[i]);
    for (int page = 0; page < kPageCount; ++page) {
        win::PushDialogAnswer([&](HWND dialog) {
            win::PickDialogTab(dialog, kTabs, page);
            UseEveryControl(dialog, typed, size > 0 && (data[0] & 1) != 0);
            win::PressDialogButton(dialog, IDCANCEL);
        });
        rothmel::launcher::OpenConfig(0);
    }
    CheckRanges();
    win::TakeShownMessageBoxes();
    rothmel::registry::use_memory();
    std::filesystem::remove(file);
    return 0;
}
