// Start-up steps that reach the engine above the shell through its services: the process locale
// and the image cache, the stored language, and what the log header shows of the host's paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "base/archive.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/language_record.h"
#include "base/localized_path.h"
#include "base/log_file.h"
#include "base/registry_settings.h"
#include "platform/registry.h"
#include "platform/win/message_box.h"
#include "platform/win/window_system.h"
#include "writable_home.h"

namespace {

using rothmel::app::ShellServices;
namespace win = rothmel::win;

class StartUpStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/brenmora2-steps-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        UseWritableHomeUnder(folder_.c_str());
        rothmel::registry::use_memory();
        // With this answer stored, the first-run question about the network has nothing to ask. It
        // has to follow use_memory so that it lands in the registry kept in memory.
        WriteRegistryDword(0, u"main", u"ConnectNetwork");
        win::InitWindowSystem(win::backend_kind_t::headless);
        mainSettings = MainSettings{};
        rothmel::app::LauncherSettings() = {};
        mainWindow = nullptr;
        auto& s = ShellServices();
        // The comma operator records the call first and then yields the value the shell gets back.
        s.graphics.create_direct3d = [this](bool) { return Note("create_direct3d"), true; };
        s.graphics.set_device = [this](HWND) { return Note("set_device"), S_OK; };
        s.graphics.start_gdi_plus = [] { return true; };
        s.graphics.has_application = [] { return true; };
        s.graphics.has_device = [] { return true; };
        s.script.exec_script = [](const std::u16string&, const char*) {
            win::PostMessage(mainWindow, WM_CLOSE, 0, 0);
            return true;
        };
    }

    void TearDown() override
    {
        ShellServices() = {};
        win::ShutdownWindowSystem();
        // Boxes a test did not look at are taken here, so the next test does not find them.
        win::TakeShownMessageBoxes();
        UnmountArchives();
        mainWindow = nullptr;
        unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        // With the error code passed in, a folder that cannot be removed does not throw out of the
        // teardown.
        std::filesystem::remove_all(folder_, ignored);
    }

    void Note(std::string call) { calls_.push_back(std::move(call)); }

    // Matches the beginning of an entry, so "image cache" finds "image cache on" as well as "image
    // cache off". With no match the result is calls_.size(), which is why the tests first assert
    // that a position is below that size.
    std::size_t Position(const std::string& call) const
    {
        for (std::size_t i = 0; i < calls_.size(); ++i)
            if (calls_[i].rfind(call, 0) == 0) return i;
        return calls_.size();
    }

    // The debug log as text (UTF-16 after its byte-order mark).
    static std::u16string LogText()
    {
        std::uint32_t size = 0;
        local_bytes_t bytes = LoadFile(GetLogFilePath(), &size);
        std::u16string text;
        // Starts behind the two bytes of the mark and joins pairs with the low byte first: 0x41
        // 0x00 becomes u'A'. A single byte left at the end is dropped, and a log that cannot be
        // loaded gives an empty text.
        for (std::uint32_t i = 2; bytes && i + 1 < size; i += 2)
            text += char16_t(bytes.get()[i] | (bytes.get()[i + 1] << 8));
        return text;
    }

    std::string folder_;
    std::vector<std::string> calls_;
};

TEST_F(StartUpStepsTest, TheProcessLocaleOfTheLanguageIsSetBeforeTheDeviceExists)
{
    ShellServices().graphics.apply_process_locale = [this](const std::string& name, const std::string& utf8Name) {
        Note("locale " + name + " " + utf8Name);
    };
    WinMain();
    // Read after the run, so the expectation is built from the language that start-up settled on.
    const auto& language = GetLocalizeInfo();
    const std::string expected = "locale " + language.localeName + " " + language.utf8LocaleName;
    ASSERT_LT(Position("locale"), calls_.size()) << "the process locale was never set";
    EXPECT_EQ(calls_[Position("locale")], expected);
    EXPECT_LT(Position("locale"), Position("create_direct3d"));
}

// The image cache takes the stored switch, and is set up before the device can load a texture.
TEST_F(StartUpStepsTest, TheImageCacheFollowsItsSetting)
{
    for (const std::int32_t stored : {0, 1}) {
        SCOPED_TRACE(stored);
        // Position reports the first match, so an entry left from the round with 0 would hide that
        // of the round with 1.
        calls_.clear();
        WriteRegistryDword(static_cast<std::uint32_t>(stored), u"main", u"EnableImageCache");
        ShellServices().graphics.init_image_cache = [this](bool enabled) {
            Note(enabled ? "image cache on" : "image cache off");
        };
        WinMain();
        ASSERT_LT(Position("image cache"), calls_.size()) << "the image cache was never set up";
        EXPECT_EQ(calls_[Position("image cache")], stored ? "image cache on" : "image cache off");
        EXPECT_LT(Position("image cache"), Position("set_device"));
    }
}

// With two languages installed, only a stored language identifier (1 to 0xFFFF) spares the
// player the choice; values read as negative numbers are not identifiers.
TEST_F(StartUpStepsTest, OnlyAStoredLanguageIdentifierSkipsTheLanguageChoice)
{
    const std::vector<INTERNATIONAL::LanguageChoice> two = {{u"English", 0x409}, {u"日本語", 0x411}};
    struct row_t {
        std::optional<std::uint32_t> stored;
        bool asked;
    };
    // The rows sit on the edges of the range: 0 and 0x10000 fall just outside it. 0xFFFF is
    // neither of the two languages offered and still skips the question, so the range decides here
    // and not the list.
    const row_t rows[] = {{std::nullopt, true}, {0u, true},          {0x411u, false},     {0xFFFFu, false},
                          {0x10000u, true},     {0x80000000u, true}, {0xFFFFFFFFu, true}};
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.stored ? *row.stored : -1);
        // A fresh registry keeps the value stored for one row from reaching the next.
        rothmel::registry::use_memory();
        if (row.stored) WriteRegistryDword(*row.stored, u"main", u"Language");
        int asked = 0;
        ShellServices().launcher.language_dialog = [&] { return ++asked, 1; };
        EXPECT_TRUE(ChooseLanguage(two));
        EXPECT_EQ(asked, row.asked ? 1 : 0);
    }
}

// The header's paths read as the host writes them: one kind of separator, no Windows ones.
TEST_F(StartUpStepsTest, TheLogHeaderShowsHostPaths)
{
    WinMain();
    const std::u16string log = LogText();
    for (const char16_t* label : {u"ExecutePath:     ", u"WritePath:       ", u"LogPath:         "}) {
        const std::size_t at = log.find(label);
        ASSERT_NE(at, std::u16string::npos) << "no header line";
        const std::size_t start = at + std::char_traits<char16_t>::length(label);
        // The label's length includes its padding, so the path begins right at start. Should no
        // line end follow, find_first_of gives npos and substr takes the rest of the log.
        const std::u16string path = log.substr(start, log.find_first_of(u"\r\n", start) - start);
        EXPECT_EQ(path.find(u'\\'), std::u16string::npos)
            << std::string(path.begin(), path.end()) << " mixes separators";
        EXPECT_EQ(path.front(), u'/');
    }
}

}  // namespace
