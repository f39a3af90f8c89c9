/*
 * Plays the whole update check as the player meets it: the offer, the question, the download with
 * its progress dialog, and the opening of the folder. RunUpdateCheck blocks until this is over, so
 * replies, box answers and dialog handlers are queued beforehand. A recording shell opener takes
 * the place of the real one, and the cache directory is moved into the test's own folder. The
 * results are the return value, the boxes shown, the targets opened and the files left on disk.
 */
#include "app/shell_identity.h"
#include "launcher/online_settings.h"
#include "launcher/page_templates.h"
#include "launcher/update_flow.h"
#include "net/net_fixture.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/shell_open.h"
#include "platform/win/utf16.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace rothmel::launcher;
using rothmel::nettest::CutReply;
using rothmel::nettest::NetServerFixture;
using rothmel::nettest::Reply;
namespace win = rothmel::win;

class UpdateFlowTest : public NetServerFixture {
protected:
    void SetUp() override
    {
        NetServerFixture::SetUp();
        // The variable belongs to the whole process, so the old value is kept for TearDown. An
        // unset and an empty variable are both saved as "".
        const char* cache = std::getenv("XDG_CACHE_HOME");
        savedCache_ = cache ? cache : "";
        ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
        OnlineAddresses().updateList = Url("update/list.php");
        rothmel::app::LauncherSettings().connectNetwork = 1;
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        win::TakeShownMessageBoxes();
        // The opener keeps a pointer to the fixture, so TearDown has to remove it before the
        // fixture is destroyed. Returning true reports the opening as successful.
        win::SetShellOpener([this](const std::string& target) {
            opened_.push_back(target);
            return true;
        });
    }

    void TearDown() override
    {
        win::SetShellOpener(nullptr);
        OnlineAddresses() = {};
        rothmel::app::LauncherSettings().connectNetwork = 0;
        // An empty value is restored by unsetting, which means the same to programs that follow
        // the XDG rules.
        if (savedCache_.empty()) ::unsetenv("XDG_CACHE_HOME");
        else ::setenv("XDG_CACHE_HOME", savedCache_.c_str(), 1);
        NetServerFixture::TearDown();
    }

    // Where the update flow puts its files under the redirected cache directory; it has to match
    // the folder name the launcher uses.
    std::filesystem::path Downloads() const { return folder_ / "cache" / "brenmora_2"; }

    // The player watches the progress dialog until nothing is left to stop, and a second more.
    static void WatchProgress()
    {
        win::PushDialogAnswer([](HWND dialog) {
            for (int round = 0; round < 500 && win::IsDlgItemEnabled(dialog, IDCANCEL); ++round) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                win::AdvanceDialogTimers(100);
            }
            win::AdvanceDialogTimers(1000);
        });
    }

    // The file lines are placed straight before the exec line, so the caller has to end each of
    // them with "\r\n".
    void OfferUpdate(const std::string& files)
    {
        server_->Answer("/update/list.php",
                        Reply(200, "101\r\nname=Patch\r\nmajor=1\r\nminor=2\r\nrevision=2\r\n" + files +
                                       "exec=setup.sh\r\n"));
    }

    std::string savedCache_;
    std::vector<std::string> opened_;
};

TEST_F(UpdateFlowTest, AnAcceptedUpdateIsDownloadedAndOnlyItsFolderIsShown)
{
    server_->Answer("/files/setup.sh", Reply(200, "#!/bin/sh\n"));
    server_->Answer("/files/data.pak", Reply(200, "data"));
    OfferUpdate("file=" + Url("files/setup.sh") + "\r\nfile=" + Url("files/data.pak") + "\r\n");
    // The folder exists beforehand with a leftover in it and with default permissions. The run has
    // to clear it and still end with mode 0700, so that no other user can read or replace the
    // files.
    std::filesystem::create_directories(Downloads());
    std::ofstream(Downloads() / "old.bin") << "left by an earlier check";
    win::PushMessageBoxAnswer(IDYES);
    WatchProgress();
    EXPECT_TRUE(RunUpdateCheck(nullptr));
    EXPECT_FALSE(std::filesystem::exists(Downloads() / "old.bin"));
    const auto boxes = win::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Major 1, minor 2 and revision 2 are shown as "1.02b": the minor number takes two digits and
    // the revision becomes a letter.
    EXPECT_NE(win::Utf8FromUtf16(boxes[0].text).find("Patch\r ver.1.02b"), std::string::npos)
        << "values keep the CR of their line";
    // The offer names setup.sh in its exec line, but the shell is handed the folder alone, and
    // just once.
    EXPECT_EQ(opened_, (std::vector<std::string>{Downloads().string()})) << "the installer is never opened";
    EXPECT_TRUE(std::filesystem::exists(Downloads() / "setup.sh"));
    EXPECT_TRUE(std::filesystem::exists(Downloads() / "data.pak"));
    struct stat info{};
    ASSERT_EQ(::stat(Downloads().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(UpdateFlowTest, DecliningShowsTheHintAndDownloadsNothing)
{
    OfferUpdate("file=" + Url("files/setup.sh") + "\r\n");
    win::PushMessageBoxAnswer(IDNO);
    EXPECT_FALSE(RunUpdateCheck(nullptr));
    const auto boxes = win::TakeShownMessageBoxes();
    // The question comes first, then the hint, message 151.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, rothmel::app::SystemText(151));
    // The single request is the one for the list; declining must not even ask for file sizes.
    EXPECT_EQ(server_->Requests().size(), 1u);
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(std::filesystem::exists(Downloads())) << "no folder is made for an update not taken";
}

// The second box is the error and names the address that failed, so the player can tell which file
// it was. The folder is not opened after a failure.
TEST_F(UpdateFlowTest, AFileCutShortIsReportedAndNothingIsShown)
{
    server_->Answer("/files/setup.sh", CutReply("#!/bin", 100));
    OfferUpdate("file=" + Url("files/setup.sh") + "\r\n");
    win::PushMessageBoxAnswer(IDYES);
    WatchProgress();
    EXPECT_FALSE(RunUpdateCheck(nullptr));
    const auto boxes = win::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, win::box_icon_t::error);
    EXPECT_NE(win::Utf8FromUtf16(boxes[1].text).find(Url("files/setup.sh")), std::string::npos);
    EXPECT_TRUE(opened_.empty());
}

TEST_F(UpdateFlowTest, StoppingTheDownloadLeavesNoFiles)
{
    server_->Answer("/files/a.bin", Reply(200, "a"));
    server_->Answer("/files/b.bin", rothmel::nettest::StalledReply(std::string(4000, 'b'), 100));
    OfferUpdate("file=" + Url("files/a.bin") + "\r\nfile=" + Url("files/b.bin") + "\r\n");
    win::PushMessageBoxAnswer(IDYES);
    // The first Yes accepts the update; the second is for the question whether to stop the
    // download.
    win::PushMessageBoxAnswer(IDYES);
    win::PushDialogAnswer([this](HWND dialog) {
        // Files are fetched in order, so once b.bin exists a.bin is complete. Cancelling then has
        // a finished and a partial file to remove.
        for (int round = 0; round < 300 && !std::filesystem::exists(Downloads() / "b.bin"); ++round)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        win::PressDialogButton(dialog, IDCANCEL);
        // Stopping takes a moment, so the handler keeps the timers going until the cancel button
        // is disabled or the rounds run out.
        for (int round = 0; round < 300 && win::IsDlgItemEnabled(dialog, IDCANCEL); ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            win::AdvanceDialogTimers(100);
        }
    });
    EXPECT_FALSE(RunUpdateCheck(nullptr));
    // is_empty throws for a missing path, so the folder itself has to remain.
    EXPECT_TRUE(std::filesystem::is_empty(Downloads()));
    EXPECT_TRUE(opened_.empty());
}

} // namespace
