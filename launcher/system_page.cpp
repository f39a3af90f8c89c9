/*
 * Shows the machine's processor, memory, drives, graphics adapter and sound driver, and writes
 * much the same facts as text lines to the debug log. InitSystemPage fills the summary controls
 * and the hidden report box, which holds the log's text; the check box swaps the two views and the
 * copy button puts the log on the clipboard. The log lines are built apart from the page by
 * SystemInformationLines, with a title column 17 characters wide. No setting is read or changed.
 */
#include "launcher/system_page.h"

#include <mutex>
#include <optional>

#include "app/platform_services.h"
#include "base/debug_log.h"
#include "base/localized_path.h"
#include "graphics/device/d3d_application.h"
#include "launcher/settings_page.h"
#include "launcher/settings_pages.h"
#include "platform/win/clipboard.h"
#include "sound/sound_device.h"

namespace rothmel::launcher {

namespace {

constexpr int kDetailed = 1228;
constexpr int kCopy = 1229;
constexpr int kReport = 1230;
constexpr int kDrives = 1356;
constexpr int kVolumeName = 1221;
constexpr int kFreeSpace = 1222;
constexpr int kTotalSize = 1223;
// The controls that make way for the report. A control added to the summary must be listed here
// too, or it would stay visible beside the report.
constexpr int kSummary[] = {1217, 1220, 1218, 1219, kDrives, 1221, 1222, 1223, 1224, 1225, 1226, 1227};
constexpr help_pair_t kSystemHelp[] = {{kDetailed, 30}, {kCopy, 31}, {IDCANCEL, 14}};

// Cuts the result at 511 characters. The values go straight to snprintf, so strings must be passed
// as char pointers and each type must fit its directive.
std::string Format(const char* format, auto... values)
{
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string DriveLine(int slot, const sys::system_information_t& info)
{
    const sys::drive_information_t drive = sys::ReadDriveInformation(slot);
    const std::uint32_t flags = info.drives[slot];
    // Each mark brings its own comma, so any mix can follow the line directly: system and pagefile
    // together give ", system, pagefile", and no mark gives nothing.
    std::string marks;
    if (flags & sys::kDriveSystem) marks += ", system";
    if (flags & sys::kDriveTemporary) marks += ", temporary";
    if (flags & sys::kDriveSwap) marks += ", pagefile";
    const char* point = info.drive_mount[slot].c_str();
    switch (drive.type) {
    // Only fixed and RAM drives get a file system, a volume name and sizes; the other kinds show
    // just the mount point and the marks.
    case sys::drive_type_t::removable: return Format("Removable %s%s", point, marks.c_str());
    case sys::drive_type_t::fixed:
    case sys::drive_type_t::ram: {
        const std::string total = FormatByteSizeUnsigned(drive.total_bytes);
        const std::string free = FormatByteSizeUnsigned(drive.free_bytes);
        return Format("%s %s %s [%s] %s(free: %s)%s", drive.type == sys::drive_type_t::ram ? "RAM Drive" : "HDD", point,
                      drive.file_system.c_str(), drive.volume_name.c_str(), total.c_str(), free.c_str(), marks.c_str());
    }
    case sys::drive_type_t::remote: return Format("Remote Drive %s%s", point, marks.c_str());
    case sys::drive_type_t::optical: return Format("ODD %s%s", point, marks.c_str());
    default: return Format("Unknown Drive %s%s", point, marks.c_str());
    }
}

std::optional<std::string> ReportedGraphicsRuntime()
{
    D3DADAPTER_IDENTIFIER9 identifier{};
    // The order of the tests matters: each pointer is checked before the next step goes through
    // it.
    if (!d3dApplication || !d3dApplication->d3d ||
        FAILED(d3dApplication->d3d->GetAdapterIdentifier(d3dApplication->adapter, 0, &identifier)))
        return std::nullopt;
    return GraphicsRuntimeLine(identifier);
}

std::string Version(std::uint32_t high, std::uint32_t low)
{
    // Each number packs two 16-bit parts: high 0x0006000E and low 0x000A03E8 give "6.14.10.1000".
    return Format("%d.%02d.%02d.%04d", high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF);
}

std::u16string LogText()
{
    std::uint32_t size = 0;
    local_bytes_t file = LoadFile(GetLogFilePath(), &size);
    if (!file)
        return {};
    // Two bytes make one UTF-16 unit, low byte first; an odd last byte is dropped by the division.
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(file.get()[2 * i] | file.get()[2 * i + 1] << 8);
    // The byte order mark is no part of the text and would otherwise end up in the report box and
    // on the clipboard.
    if (!text.empty() && text.front() == u'\xFEFF')
        text.erase(0, 1);
    return text;
}

void ShowDrive(HWND page)
{
    const int selected = win::GetComboSelection(page, kDrives);
    // The slot comes from the item's data because absent drives are left out of the list: with
    // only slots 2 and 4 present, the second entry has index 1 but slot 4.
    const LPARAM slot = selected >= 0 ? win::GetComboItemData(page, kDrives, selected) : -1;
    if (slot < 0 || slot >= sys::kDriveSlots) {
        for (int id : {kVolumeName, kFreeSpace, kTotalSize})
            win::SetDlgItemText(page, id, u"");
        return;
    }
    const sys::drive_information_t drive = sys::ReadDriveInformation(static_cast<int>(slot));
    win::SetDlgItemText(page, kVolumeName, Wide(drive.volume_name));
    win::SetDlgItemText(page, kFreeSpace, Wide(FormatByteSizeUnsigned(drive.free_bytes)));
    win::SetDlgItemText(page, kTotalSize, Wide(FormatByteSizeUnsigned(drive.total_bytes)));
}

void ShowDevices(HWND page)
{
    // Without a renderer or an adapter answer, both graphics fields keep the text they already
    // have.
    if (d3dApplication && d3dApplication->d3d) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        if (SUCCEEDED(d3dApplication->d3d->GetAdapterIdentifier(d3dApplication->adapter, 0, &identifier))) {
            // The upper 32 bits hold the first two parts of the version and the lower 32 bits the
            // last two.
            const auto version = static_cast<std::uint64_t>(identifier.DriverVersion);
            win::SetDlgItemText(page, 1224, Wide(identifier.Description));
            win::SetDlgItemText(page, 1225, Wide(Version(static_cast<std::uint32_t>(version >> 32),
                                                         static_cast<std::uint32_t>(version))));
        }
    }
    const std::vector<sound_driver_t>& drivers = GetSoundDrivers();
    win::SetDlgItemText(page, 1226, drivers.empty() ? std::u16string() : Wide(drivers.front().description));
    // Without a driver the field shows what Version would give for two zeros.
    win::SetDlgItemText(page, 1227, Wide(drivers.empty() ? std::string("0.00.00.0000")
                                                         : Version(drivers.front().versionHigh, drivers.front().versionLow)));
}

void InitSystemPage(HWND page)
{
    const sys::system_information_t& info = sys::GetSystemInformation();
    win::CheckDlgButton(page, kDetailed, false);
    win::ShowDlgItem(page, kReport, false);
    // The report is read once, when the page opens. The copy button reads the log again, so the
    // clipboard may hold lines the box does not show.
    win::SetDlgItemText(page, kReport, LogText());
    win::SetDlgItemText(page, 1217, Wide(info.processor_name));
    win::SetDlgItemText(page, 1218, Wide(FormatClock(info.frequency)));
    win::SetDlgItemText(page, 1220, info.os_name);
    win::SetDlgItemText(page, 1219, Wide(FormatByteSizeUnsigned(info.total_memory)));
    int chosen = 0;
    for (int slot = 0; slot < sys::kDriveSlots; ++slot) {
        if ((info.drives[slot] & sys::kDrivePresent) == 0)
            continue;
        const int index = win::AddComboItem(page, kDrives, Wide(info.drive_mount[slot]), slot);
        // Preselects the drive that holds the temporary files; without one the first entry stays
        // chosen.
        if (info.drives[slot] & sys::kDriveTemporary)
            chosen = index;
    }
    win::SetComboSelection(page, kDrives, chosen);
    // Windows sends no CBN_SELCHANGE for a selection made by the program, so the drive's fields
    // are filled here.
    ShowDrive(page);
    ShowDevices(page);
    AttachHelpTexts(page, kSystemHelp);
}

void ShowDetailed(HWND page, bool detailed)
{
    for (int id : kSummary) {
        win::ShowDlgItem(page, id, !detailed);
        win::EnableDlgItem(page, id, !detailed);
    }
    win::ShowDlgItem(page, kReport, detailed);
    win::EnableDlgItem(page, kReport, detailed);
}

}  // namespace

std::optional<std::string> GraphicsRuntimeLine(const D3DADAPTER_IDENTIFIER9& identifier)
{
    // Until a context has been opened the renderer knows only what it asks for, which is no
    // version of the installed run-time.
    if (identifier.DriverVersion == 0 || identifier.Driver[0] == '\0')
        return std::nullopt;
    return Format("OpenGL:          %s [%s]", identifier.Driver, identifier.Description);
}

std::string FormatClock(std::uint32_t units)
{
    // 100000 units of 10 kHz are 1 GHz. 360000 gives "3.60GHz" and 99999 gives "999.99MHz";
    // further digits are cut off, not rounded, so 359999 gives "3.59GHz".
    if (units >= 100000)
        return Format("%d.%02dGHz", units / 100000, (units / 1000) % 100);
    return Format("%d.%02dMHz", units / 100, units % 100);
}

std::vector<std::string> SystemInformationLines(const sys::system_information_t& info)
{
    std::vector<std::string> lines;
    // An empty vendor leaves out the whole processor block, but the counts below are still listed.
    if (!info.vendor.empty()) {
        const std::uint32_t v = info.version;
        lines.push_back("CPU Vendor:      " + info.vendor);
        lines.push_back("CPU Feature:     " + sys::ProcessorFeatureText(info));
        // Takes the four fields of the CPUID signature: 0x6FB gives Type:00 Family:06 Model:0f
        // Stepping:0b. The extended family and model bits above them are not shown.
        lines.push_back(Format("CPU ID:          Type:%02x Family:%02x Model:%02x Stepping:%02x", (v >> 12) & 3,
                               (v >> 8) & 0xF, (v >> 4) & 0xF, v & 0xF));
        lines.push_back("CPU Detected:    " + info.processor_name);
        if (info.frequency != 0)
            lines.push_back("CPU Frequency:   " + FormatClock(info.frequency));
    }
    std::string prefix = "CPU Number of    ";
    const std::pair<const char*, std::uint32_t> counts[] = {{"Physical cores:     %d", info.physical_cores},
                                                            {"Logical threads:    %d", info.logical_threads},
                                                            {"Logical processors: %d", info.logical_processors}};
    for (const auto& [format, count] : counts) {
        // A count of 0 or 1 gets no line. The first line printed carries the title and the later
        // ones blanks of the same width, so 4 cores, 8 threads and 1 processor give two lines, the
        // second indented.
        if (count >= 2) {
            lines.push_back(prefix + Format(format, count));
            prefix = std::string(17, ' ');
        }
    }
    lines.push_back("OS:              " + Narrow(info.os_name));
    lines.push_back("User Language:   " + Narrow(info.user_language));
    lines.push_back(std::string("Memory:          ") + FormatByteSizeUnsigned(info.total_memory));
    // Works like the title of the counts: with no drive present, the title does not appear either.
    std::string drivePrefix = "Drive List:      ";
    for (int slot = 0; slot < sys::kDriveSlots; ++slot) {
        if (info.drives[slot] & sys::kDrivePresent) {
            lines.push_back(drivePrefix + DriveLine(slot, info));
            drivePrefix = std::string(17, ' ');
        }
    }
    if (const auto runtime = ReportedGraphicsRuntime())
        lines.push_back(*runtime);
    return lines;
}

void LogSystemInformation()
{
    static std::once_flag once;
    // A second thread calling at the same time waits here until the section is complete.
    std::call_once(once, [] {
        DebugPrintf("\r\n[Information]");
        // The line is passed as a value for "%s" because a volume name may itself contain a
        // percent sign.
        for (const std::string& line : SystemInformationLines(sys::GetSystemInformation()))
            DebugPrintf("%s", line.c_str());
    });
}

LRESULT SystemPageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case win::WM_INITDIALOG: InitSystemPage(page); return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kDetailed: ShowDetailed(page, win::IsDlgButtonChecked(page, kDetailed)); break;
        case kCopy:
            // An empty or absent log leaves the clipboard as it was.
            if (const std::u16string text = LogText(); !text.empty())
                win::SetClipboardText(text);
            break;
        case kDrives:
            // A combo box also sends commands when it opens, closes or gains focus; only a new
            // selection needs the drive read.
            if (HIWORD(wParam) == win::CBN_SELCHANGE)
                ShowDrive(page);
            break;
        default: break;
        }
        return 1;
    default: return 0;
    }
}

}  // namespace rothmel::launcher
