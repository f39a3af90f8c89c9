// The system information record, its log section and the page's texts.
#include "launcher/system_page.h"

#include "app/platform_services.h"
#include "launcher/config_dialog.h"
#include "launcher_fixture.h"

namespace {

using namespace launcher_test;
using rothmel::launcher::CurrentConfigPage;
using rothmel::launcher::FormatClock;
namespace sys = rothmel::sys;

TEST(SystemInformation, ClockAndSizesAsThePageShowsThem)
{
    EXPECT_EQ(FormatClock(360000), "3.60GHz");
    EXPECT_EQ(FormatClock(99999), "999.99MHz");
    EXPECT_EQ(std::string(FormatByteSizeUnsigned(17179869184ull)), "16.00GB");
}

TEST(SystemInformation, BrandStringsAreTrimmedAndUnknownProcessorsNamed)
{
    EXPECT_EQ(sys::TrimBrandString("   Intel(R)  Core(TM)   i7  "), "Intel(R) Core(TM) i7");
    // Family 7, model 3, type 1 of a known vendor: no row matches.
    EXPECT_EQ(sys::ProcessorNameFromTables("GenuineIntel", 0x1730, 0),
              "Intel  Unknown Processor (Type:01 Family:7, Model:3)");
    EXPECT_EQ(sys::ProcessorNameFromTables("AuthenticAMD", 0x0582, 0), "AMD K6-2 Processor");
    EXPECT_EQ(sys::ProcessorNameFromTables("GenuineIntel", 0x0F12, 8), "Intel Pentium4 Processor")
        << "the brand index names it";
}

TEST(SystemInformation, TheRecordIsBuiltOnceAndDescribesThisMachine)
{
    const sys::system_information_t& first = sys::GetSystemInformation();
    EXPECT_EQ(&first, &sys::GetSystemInformation());
    EXPECT_GE(first.logical_threads, 1u);
    EXPECT_GT(first.total_memory, 0u);
    EXPECT_FALSE(first.os_name.empty());
    int drives = 0;
    for (std::uint32_t word : first.drives)
        drives += (word & sys::kDrivePresent) ? 1 : 0;
    EXPECT_GE(drives, 1) << "the root file system at least";
    const auto lines = rothmel::launcher::SystemInformationLines(first);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("OS:  ", 0) == 0; }));
}

TEST(SystemInformation, TheGraphicsRuntimeLineNamesTheReportedOpenGlVersion)
{
    struct row_t {
        const char* driver;
        const char* description;
        std::int64_t version;
        const char* line;  // nullptr: no line
    };
    const row_t rows[] = {
        {"Intel 4.6 (Core Profile) Mesa 23.2.1", "Mesa Intel(R) UHD Graphics 620", 0x0017000200010000,
         "OpenGL:          Intel 4.6 (Core Profile) Mesa 23.2.1 [Mesa Intel(R) UHD Graphics 620]"},
        {"NVIDIA Corporation 4.6.0 NVIDIA 535.54.03", "NVIDIA GeForce GTX 1060/PCIe/SSE2", 0x0217003600030000,
         "OpenGL:          NVIDIA Corporation 4.6.0 NVIDIA 535.54.03 [NVIDIA GeForce GTX 1060/PCIe/SSE2]"},
        // What the renderer knows before any context has opened: what it asks for, no version.
        {"OpenGL", "OpenGL 3.3 core", 0, nullptr},
        {"", "", 0x0017000200010000, nullptr},
    };
    for (const row_t& row : rows) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        std::snprintf(identifier.Driver, sizeof identifier.Driver, "%s", row.driver);
        std::snprintf(identifier.Description, sizeof identifier.Description, "%s", row.description);
        identifier.DriverVersion = row.version;
        const auto line = rothmel::launcher::GraphicsRuntimeLine(identifier);
        if (row.line)
            EXPECT_EQ(line.value_or("(none)"), row.line);
        else
            EXPECT_FALSE(line.has_value()) << row.driver;
    }
}

class SystemPage : public LauncherTest {};

TEST_F(SystemPage, TheDetailedViewSwapsTheSummaryForTheReport)
{
    win::PushDialogAnswer([](HWND) {
        HWND page = CurrentConfigPage();
        EXPECT_FALSE(win::GetDlgItemText(page, 1220).empty()) << "the operating system";
        EXPECT_GE(win::GetComboCount(page, 1356), 1);
        EXPECT_FALSE(win::IsDlgItemVisible(page, 1230));
        for (int round = 0; round < 2; ++round) {
            win::ClickDialogCheckBox(page, 1228);
            EXPECT_TRUE(win::IsDlgItemVisible(page, 1230));
            EXPECT_FALSE(win::IsDlgItemVisible(page, 1217));
            win::ClickDialogCheckBox(page, 1228);
            EXPECT_FALSE(win::IsDlgItemVisible(page, 1230));
            EXPECT_TRUE(win::IsDlgItemEnabled(page, 1356));
        }
    });
    rothmel::launcher::OpenConfig(41011);
}

}  // namespace
