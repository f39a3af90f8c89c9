// The web view's own library: found next to the program, and a missing or foreign library gives
// a reason instead of entries.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/fs.h"
#include "platform/win/dialog/web_view_gtk.h"
#include "platform/win/utf16.h"

namespace {

using rothmel::win::dialog_detail::LoadWebViewEntries;

std::string WebViewProgramFolder()
{
    std::string folder = rothmel::win::Utf8FromUtf16(rothmel::platform::GetProgramFilePath());
    // Keeps the slash, so a file name can be appended directly: "/opt/x/game" gives "/opt/x/".
    // Without a slash, npos + 1 wraps to 0 and the whole string is erased.
    return folder.erase(folder.find_last_of('/') + 1);
}

TEST(WebViewLibrary, TheBuiltLibraryGivesBothEntries)
{
    const auto entries = LoadWebViewEntries(WebViewProgramFolder() + "librothmel_web_view.so");
    EXPECT_NE(entries.make, nullptr) << entries.error;
    EXPECT_NE(entries.sync, nullptr) << entries.error;
}

TEST(WebViewLibrary, AMissingOrForeignLibraryGivesAReasonAndNoEntries)
{
    const std::string missing = WebViewProgramFolder() + "no_such_web_view.so";
    const auto none = LoadWebViewEntries(missing);
    EXPECT_EQ(none.make, nullptr);
    EXPECT_EQ(none.sync, nullptr);
    // The reason has to name the file that was asked for.
    EXPECT_NE(none.error.find("no_such_web_view.so"), std::string::npos) << none.error;

    // The C math library exists and loads but has neither entry, so this covers the case after a
    // successful load, where the reason differs from that of a missing file.
    const auto foreign = LoadWebViewEntries("libm.so.6");
    EXPECT_EQ(foreign.make, nullptr);
    EXPECT_EQ(foreign.sync, nullptr);
    EXPECT_NE(foreign.error.find("not a web view library"), std::string::npos) << foreign.error;
}

}  // namespace
