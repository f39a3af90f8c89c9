/*
 * Brings the program up, runs the main loop and tears it down again. RunGame opens the window
 * system and calls WinMain, which claims the single instance and mounts the archives before
 * StartUp runs its stages: log, start script test, settings, window and devices, subsystems. The
 * stages reach graphics, script, menu and sound code through ShellServices, where an unset
 * function is skipped or yields the fallback given at the call. A stage that returns false skips
 * the later ones, but ShutDown still follows.
 */
#include "app/startup.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/cursor.h"
#include "app/frame_step.h"
#include "app/game_data_check.h"
#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/shell_services.h"
#include "app/startup_dialogs.h"
#include "app/window_procedure.h"
#include "base/archive.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/language_record.h"
#include "base/localized_path.h"
#include "base/registry_settings.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/win/instance_lock.h"
#include "platform/win/message_box.h"
#include "platform/win/utf16.h"
#include "platform/win/window_system.h"
#include "zentlib/store/save_file.h"
#include "zentlib/store/sibling_import.h"

using namespace rothmel;
using rothmel::app::CallIf;
using rothmel::app::CallOr;
using rothmel::app::ShellServices;

// These initial values describe a 1280 by 720 screen. ComputeLetterbox replaces the first three,
// and StartSettings the font height.
double uiScale = 1.0;
RECT letterboxRect{0, 0, 1280, 720};
double letterboxAspect = 16.0 / 9.0;
std::int32_t messageFontHeight = 25;
// Becomes 1 as the last act of StartSubsystems, just before the main loop is entered.
std::uint8_t loopStarted = 0;
// While this is 0, StartSettings forces the D3D9On12 setting to 0, whatever the registry holds.
std::uint8_t d3d9On12Available = 0;

namespace {

// A failed read leaves value untouched, so callers can preload it with their default.
bool ReadDword(const char16_t* name, std::int32_t& value)
{
    std::int32_t v = 0;
    if (!ReadRegistryValue(u"main", name, &v, sizeof v, nullptr)) return false;
    value = v;
    return true;
}

// Called only when SafetyQuit was found set. The new PauseInactive goes to the registry as well as
// to memory, so it outlasts this run.
void SafetyPauseCheck()
{
    std::int32_t pause = 0;
    if (ReadDword(u"SafetyPause", pause) && pause != 0) {
        mainSettings.PauseInactive = 1;
        WriteRegistryDword(1, u"main", u"PauseInactive");
    }
}

void WriteLogHeader()
{
    const AboutInfo about = GetAboutInfo();
    // 0x60 is the character before 'a', so build 1 prints as 'a' and build 2 as 'b'; build 0
    // prints a blank.
    const int buildLetter = about.build ? 0x60 + about.build : ' ';
    DebugPrintfW(u"Product:         %s%s%s Ver.%d.%02d%c%s", about.title.c_str(), u"", u"", int(about.major),
                 int(about.minor), buildLetter, u"");
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local conversion fails, the same structure is filled with UTC, and ok being false
    // selects the "Z" form. tm_gmtoff counts seconds: 32400 is passed on as 540 minutes.
    bool ok = localtime_r(&now, &local) != nullptr;
    if (!ok) gmtime_r(&now, &local);
    DebugPrintf("%s", FormatLogTimeLine(local, ok, ok ? local.tm_gmtoff / 60 : 0).c_str());
    DebugPrintfW(u"ExecutePath:     %s", rothmel::platform::HostPathText(rothmel::platform::GetProgramFilePath()).c_str());
    DebugPrintfW(u"WritePath:       %s", rothmel::platform::HostPathText(CreateSaveFileName(0, u"")).c_str());
    DebugPrintfW(u"LogPath:         %s", rothmel::platform::HostPathText(GetLogFilePath()).c_str());
}

void WriteLocaleLine()
{
    const auto& info = GetLocalizeInfo();
    DebugPrintfW(u"Locale           %s", info.tag.c_str());
    if (!info.loadError.empty())
        DebugPrintf("\nError: Localize information load error.\n       %s\n", info.loadError.c_str());
    for (const std::string& warning : info.warnings)
        DebugPrintfW(u"Warning: localize.json: %s", win::Utf16FromUtf8(warning).c_str());
}

void LoadCursorTable()
{
    std::uint32_t size = 0;
    const std::u16string path = CreateFileName(4, u"mainCursor.dat");
    local_bytes_t file = LoadFile(path, &size);
    // Without the file, the table and cursorIndex keep their earlier values.
    if (!file) return;
    cursorTable = ParseCursorRecords(std::span<const std::uint8_t>(file.get(), size));
    for (const std::string& problem : DescribeCursorTableProblems(size, cursorTable))
        DebugPrintfW(u"Cursor table \"%s\": %S", LocalizedHostPath(path).c_str(), problem.c_str());
    // A reference, so the limit below also changes the setting in memory. An index past the end
    // falls back to the last record: 7 with five records becomes 4. An empty table gives -1.
    auto& image = mainSettings.CursorImage;
    if (image >= std::int32_t(cursorTable.size())) image = std::int32_t(cursorTable.size()) - 1;
    cursorIndex = image;
}

// The question appears only while ConnectNetwork cannot be read, and the answer is stored at once
// so that the next start need not ask. A missing AutoUpdate copies the network answer; one already
// stored is kept, even if it differs.
void AskNetwork()
{
    auto& s = app::LauncherSettings();
    if (!ReadDword(u"ConnectNetwork", s.connectNetwork)) {
        int answer = win::MessageBox(nullptr, app::SystemText(112), app::SystemText(237), MB_YESNO | MB_ICONINFORMATION);
        // Any result other than IDYES counts as a refusal.
        s.connectNetwork = answer == IDYES ? 1 : 0;
        WriteRegistryDword(static_cast<std::uint32_t>(s.connectNetwork), u"main", u"ConnectNetwork");
    }
    if (!ReadDword(u"AutoUpdate", s.autoUpdate)) {
        s.autoUpdate = s.connectNetwork;
        WriteRegistryDword(static_cast<std::uint32_t>(s.autoUpdate), u"main", u"AutoUpdate");
    }
}

// The display switches the launcher keeps in memory; until it runs, start-up reads them.
void ReadDisplaySwitches()
{
    // A switch that is not stored keeps its initial 1 from launcher_settings_t.
    auto& s = app::LauncherSettings();
    ReadDword(u"HWCursor", s.hwCursor);
    ReadDword(u"ShaderEnable", s.shaderEnable);
    ReadDword(u"WheelEnable", s.wheelEnable);
}

// One copy of the game at a time, decided before anything is written: a second copy ends at once
// and leaves the running one's log and settings alone. A writable folder that can hold no lock (it
// cannot be made) is said and the game goes on without it. The copy that holds the lock clears
// the save folder of what interrupted saves left.
bool ClaimSingleInstance()
{
    std::string failure;
    if (win::AcquireInstanceLock(app::WritableFolder(), &failure)) {
        // The sweep needs the lock: without it, an unfinished save could belong to a copy that is
        // writing it at this moment. The path that goes on without a lock therefore skips it.
        SweepInterruptedSaves(SaveFilesFolder());
        return true;
    }
    // The failure text tells the two refusals apart: filled, the lock could not be made; empty,
    // another copy holds it.
    if (!failure.empty()) {
        DebugPrintf("Single-instance lock: cannot make %s", failure.c_str());
        return true;
    }
    std::fprintf(stderr, "brenmora2: another copy of the game is running\n");
    return false;
}

// Steps 5 to 11: the emptied log (with the lines held since the start), the default screen size
// and the log header. The archives are mounted before the safety box, which reads its notice
// from them.
void StartLogAndHeader()
{
    StartDebugLogFile();
    std::tie(screenWidth, screenHeight) = GetScreenSize();
    WriteLogHeader();
    WriteLocaleLine();
    // The machine's section follows the header, before the devices' sections.
    CallIf(ShellServices().launcher.build_system_information);
    // The locale has to be set before the first texture or image is cached. A later change could
    // lower-case the same path differently and so miss its cached entry.
    const auto& language = GetLocalizeInfo();
    CallIf(ShellServices().graphics.apply_process_locale, language.localeName, language.utf8LocaleName);
}

// Without its start script the game would open a black window: a damaged or missing archive, or a
// start script that cannot be read, is told to the player instead, before any window, and the
// program ends with a failure.
bool StartScriptPresent()
{
    const std::u16string start = CreateFileName(6, u"start");
    std::uint32_t size = 0;
    // The script is loaded in full and dropped again, because its mere existence does not prove
    // that it can be read. FileExists is asked only after a failed load, to choose between the
    // unreadable and the missing text.
    if (LoadFile(start, &size)) return true;
    const std::u16string text = FileExists(start) ? UnreadableStartScriptText(start)
                                                  : MissingStartScriptText(start, CreateFileName(0, u"*.pak"));
    LogText("", true);
    DebugPrintfW(u"Error: %s", text.c_str());
    win::MessageBox(nullptr, text, GetProductTitle(), MB_ICONERROR);
    return false;
}

// Steps 12 to 21: the Direct3D object, the settings, the language, cursors, the network question,
// the update and the launcher; false for the shutdown path.
bool StartSettings()
{
    auto& s = ShellServices();
    // Read ahead of the other main settings because create_direct3d needs it as its argument.
    ReadDword(u"D3D9On12", mainSettings.D3D9On12);
    if (!d3d9On12Available) mainSettings.D3D9On12 = 0;
    // The fallback is false, so start-up ends here when no graphics library has set this function.
    if (!CallOr(s.graphics.create_direct3d, false, mainSettings.D3D9On12 != 0)) return false;
    ReadMainSettings();
    CallIf(s.graphics.init_image_cache, mainSettings.EnableImageCache != 0);
    if (!ChooseLanguage(GetLocalizeInfo().languages)) return false;
    LoadCursorTable();
    ReadDisplaySwitches();
    CallIf(s.launcher.refresh_display_settings);
    AskNetwork();
    // The updater runs only with both switches on, and its true result ends this run.
    if (app::LauncherSettings().connectNetwork && app::LauncherSettings().autoUpdate &&
        CallOr(s.launcher.run_automatic_update, false))
        return false;
    if (!CheckGraphicsRequirement()) return false;
    // Only the answer 2 ends the program; an unset dialog is passed over.
    if (s.launcher.launcher_dialog && s.launcher.launcher_dialog() == 2) return false;
    // This waits until the display settings have been refreshed and the launcher has closed, since
    // the height depends on the final screen size.
    messageFontHeight = MessageFontHeightFor(screenWidth, screenHeight);
    CallIf(s.launcher.set_up_message_font);
    return true;
}

// Steps 22 to 33: the window, sound, the device, the letterbox and input; false for the
// shutdown path (SafetyQuit stays 1 from here on).
bool StartWindowAndDevices()
{
    auto& s = ShellServices();
    // Any false return below also leaves the 1 in the registry, so the next start shows the safety
    // box even though nothing crashed.
    WriteRegistryDword(1, u"main", u"SafetyQuit");
    if (!CreateMainWindow()) return false;
    ApplyWindowMode(CallOr(s.graphics.present_windowed, true) ? 0 : 1);
    RestoreWindowPosition();
    LogText("\r\n[DirectSound]", true);
    CallIf(s.devices.sound_initialize);
    // Needs the handle that CreateMainWindow has just filled in.
    CallIf(s.devices.create_music_window, mainWindow);
    LogText("\r\n[Direct3D]", true);
    // An unset set_device counts as a failure through E_FAIL and is reported like a real one.
    if (FAILED(CallOr(s.graphics.set_device, E_FAIL, mainWindow))) {
        win::MessageBox(mainWindow, app::SystemText(47), app::SystemText(235), MB_ICONERROR);
        return false;
    }
    if (!CallOr(s.graphics.device_can_mipmap, true)) mainSettings.MipMap = 0;
    CallIf(s.graphics.report_display_info);
    // Opaque black, with alpha in the top byte.
    CallIf(s.graphics.clear_target, 0xFF000000u);
    ComputeLetterbox(screenWidth, screenHeight);
    windowReady = 1;
    LogText("\r\n[Input]", true);
    CallIf(s.devices.input_initialize);
    LogText(nullptr, true);
    // All three fallbacks are false, so start-up goes on only with GDI+ running and both the
    // application object and its device present.
    return CallOr(s.graphics.start_gdi_plus, false) && CallOr(s.graphics.has_application, false) &&
           CallOr(s.graphics.has_device, false);
}

// Steps 34 to 43: textures, frames, cursor, Rig2D, the script system and the start script.
void StartSubsystems()
{
    auto& s = ShellServices();
    CallIf(s.graphics.add_texture_reset_callback);
    CallIf(s.menus.load_frame_pictures, CreateFileName(17, u"frame.png"));
    SetCursorMode(0);
    ReadTextureFilterSettings();
    MoveToAdapterMonitor();
    CallIf(s.rig2d.start);
    if (CallOr(s.graphics.has_application, false)) CallIf(s.script.add_reset_callback);
    CallIf(s.menus.prepare_save_slots);
    CallIf(s.script.init_var);
    ReadVoiceSwitches();
    // The script system is started with this name first. Only if the name is empty does the last
    // script file known to the script host take its place.
    std::u16string start = CreateFileName(6, u"start");
    CallIf(s.script.start_script_system, start);
    CallIf(s.script.set_wheel_restart, CallOr(s.devices.wheel_restart, std::int32_t(0)));
    if (start.empty()) start = CallOr(s.script.last_script_file, std::u16string());
    // Execution begins at the label "top". The result is dropped, so loopStarted becomes 1 whether
    // or not the script ran.
    if (!start.empty()) CallOr(s.script.exec_script, false, start, "top");
    loopStarted = 1;
}

// ran lets the main loop start. ended covers a player's choice as well as a failed device or
// window, and exits with 0. failed means that the start script could not be loaded, and exits with
// 1.
enum class start_result_t { ran, ended, failed };

start_result_t StartUp()
{
    StartLogAndHeader();
    if (!StartScriptPresent()) return start_result_t::failed;
    // The short circuit matters: when the settings stage ends the program, no window is created
    // and SafetyQuit is not set.
    if (!StartSettings() || !StartWindowAndDevices()) return start_result_t::ended;
    StartSubsystems();
    return start_result_t::ran;
}

// Runs after every StartUp result, so a step here may meet a subsystem that was never started. The
// scripts are closed while textures, input and sound still exist, and textures are released before
// the Direct3D object is destroyed. The window goes last because the device and the music window
// were set up with it.
void ShutDown()
{
    auto& s = ShellServices();
    CallIf(s.script.reset_scene_layer);
    CallIf(s.script.close_script_system);
    quitting = 1;
    CallIf(s.rig2d.stop);
    ReleaseCursorResources();
    CallIf(s.graphics.release_all_textures);
    CallIf(s.graphics.remove_texture_reset_callback);
    CallIf(s.graphics.stop_gdi_plus);
    CallIf(s.devices.input_uninitialize);
    CallIf(s.graphics.destroy_direct3d);
    CallIf(s.devices.sound_release);
    // The handle may be null or its window already destroyed, and IsWindow prevents a second
    // destruction.
    if (mainWindow && win::IsWindow(mainWindow)) win::DestroyWindow(mainWindow);
    mainWindow = nullptr;
}

}  // namespace

bool ChooseLanguage(const std::vector<INTERNATIONAL::LanguageChoice>& languages)
{
    if (languages.size() == 1) {
        // An identifier of 0 counts as no choice, so it is not stored.
        if (languages.front().langid != 0) WriteRegistryDword(languages.front().langid, u"main", u"Language");
        return true;
    }
    // An empty list also passes, with nothing to choose from. Below, an unset dialog answers 1,
    // and only 2 ends the program.
    if (languages.size() < 2 || StoredLanguage()) return true;
    return CallOr(ShellServices().launcher.language_dialog, 1) != 2;
}

void ComputeLetterbox(std::int32_t width, std::int32_t height)
{
    // The smaller ratio makes the 16:9 picture fit both ways. For 1920 by 1200 the ratios are 1.5
    // and about 1.67, so the scale is 1.5, the picture 1920 by 1080, and the rectangle runs from
    // top 60 to bottom 1140.
    uiScale = std::min(width / 1280.0, height / 720.0);
    const std::int32_t w = static_cast<std::int32_t>(uiScale * 1280);
    const std::int32_t h = static_cast<std::int32_t>(uiScale * 720);
    letterboxRect.left = (width - w) / 2;
    letterboxRect.top = (height - h) / 2;
    letterboxRect.right = letterboxRect.left + w;
    letterboxRect.bottom = letterboxRect.top + h;
    // A height of 0 would divide by zero, so the standard ratio stands in.
    letterboxAspect = h > 0 ? double(w) / double(h) : 16.0 / 9.0;
}

std::int32_t MessageFontHeightFor(std::int32_t width, std::int32_t height)
{
    // The same scale as uiScale, with the fraction cut off: 1280 by 720 gives 25, and 1920 by 1080
    // gives 37 from 37.5.
    return static_cast<std::int32_t>(std::min(width / 1280.0, height / 720.0) * 25);
}

std::string FormatLogTimeLine(const std::tm& t, bool haveOffset, long offsetMinutes)
{
    char line[96];
    if (!haveOffset) {
        // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
        std::snprintf(line, sizeof line, "Time:            %04d-%02d-%02dT%02d:%02d:%02dZ", t.tm_year + 1900,
                      t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        return line;
    }
    const char sign = offsetMinutes < 0 ? '-' : '+';
    // The sign is split off first because division and remainder of a negative number would both
    // be negative. An offset of -210 gives '-' and 210, printed as -03:30.
    const long magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(line, sizeof line, "Time:            %04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, sign, magnitude / 60, magnitude % 60);
    return line;
}

int WinMain()
{
    // Must come first: the writable folder and the archive pattern below are built from these
    // tables.
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    rothmel::point_import_saves_at_current_source();
    rothmel::platform::SetThreadCodePage(GetLocalizeInfo().codepage);
    // Nothing has been started yet, so this exit needs no ShutDown.
    if (!ClaimSingleInstance()) return 0;
    MountArchives(CreateFileName(0, u"*.pak"));
    std::int32_t safety = 0;
    if (ReadDword(u"SafetyQuit", safety) && safety != 0) {
        SafetyPauseCheck();
        // The answer 2 leaves before StartUp, with exit code 0 and SafetyQuit still set.
        if (SafetyDialogProc() == 2) return 0;
    }
    const start_result_t started = StartUp();
    if (started == start_result_t::ran) {
        RunMainLoop();
        // Cleared before the teardown, so trouble inside ShutDown does not count as an unclean
        // end.
        WriteRegistryDword(0, u"main", u"SafetyQuit");
    }
    ShutDown();
    return started == start_result_t::failed ? 1 : 0;
}

int RunGame(int, char**)
{
    std::string error;
    if (!win::InitWindowSystem(win::backend_kind_t::sdl, &error)) {
        std::fprintf(stderr, "brenmora2: no display to open the game window on (%s)\n", error.c_str());
        return 1;
    }
    int code = WinMain();
    // Reached on each return from WinMain, including those before any archive was mounted.
    win::ShutdownWindowSystem();
    // What the process exit would release: the mounted archives and their index threads.
    UnmountArchives();
    CloseArchiveEvents();
    return code;
}
