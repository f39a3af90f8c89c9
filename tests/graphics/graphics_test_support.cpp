/*
 * Gives the graphics tests a scratch folder, a debug log they can read back, and an application
 * fixture that runs on the recording backend. The folder is made on first use, and the log's
 * location is set up along with it, so helpers that touch the log go through ScratchFolder first.
 * The fixture starts a new log before it makes the application, and puts the default backend back
 * afterwards.
 */
#include "graphics_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "platform/fs.h"
#include "platform/image/image.h"

namespace rothmel::test {
namespace {

const std::filesystem::path& ScratchFolder()
{
    // A static local, so this runs once per process. The data folder variable is set before the
    // file name tables and the log are started.
    static const std::filesystem::path folder = [] {
        std::string pattern = std::string(::testing::TempDir()) + "graphics_XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // string.
        const std::filesystem::path made = mkdtemp(pattern.data());
        setenv("XDG_DATA_HOME", (made / "home").c_str(), 1);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2_second");
        StartDebugLogFile();
        return made;
    }();
    return folder;
}

std::u16string LogPath()
{
    ScratchFolder();
    return GetLogFilePath();
}

} // namespace

std::u16string WriteScratchFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path path = ScratchFolder() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return platform::FromHostPath(path.string());
}

std::vector<std::uint8_t> PngBytes(const std::vector<std::uint32_t>& argb, std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> out;
    std::string error;
    image::EncodeImage(image::file_format::png, argb.data(), width * 4, width, height, out, error);
    return out;
}

void ResetDebugLog()
{
    LogPath();
    StartDebugLogFile();
}

std::string DebugLogText()
{
    std::vector<std::uint8_t> data;
    platform::ReadFileContents(LogPath(), data);
    std::string text;
    // Skips the first two bytes, then joins byte pairs low byte first: 0x41, 0x00 gives A. Units
    // from 0x80 up become a question mark, and an odd last byte is ignored.
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

void application_test::SetUp()
{
    ResetDebugLog();
    // Chosen before the device is made.
    setup_ = gfx::UseRecordingBackend();
    ASSERT_EQ(D3D_CreateApplication(false), 1);
    D3DPRESENT_PARAMETERS params = SmallWindowParams(64, 64);
    ASSERT_EQ(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL), D3D_OK);
    // Drops what making the device recorded, so a test sees its own calls.
    log().Clear();
}

void application_test::TearDown()
{
    D3D_DestroyApplication();
    gfx::SetBackendFactory({});
}

} // namespace rothmel::test
