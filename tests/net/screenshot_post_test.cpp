/*
 * Drives PostScreenshot from start to finish against a local test server, with scripted answers
 * standing in for the player. A test first sets the server's replies, then queues message box
 * answers and a dialog handler, and then calls Post, which uses them up while it runs. The outcome
 * is read from the message boxes shown and from the requests the server recorded. Fetching the
 * rules comes before the dialog, and the upload comes after a confirming question. Settings,
 * addresses and the stored account are process-wide, so SetUp fills them and TearDown resets them.
 */
#include "app/shell_identity.h"
#include "launcher/account_store.h"
#include "launcher/online_settings.h"
#include "launcher/page_templates.h"
#include "launcher/screenshot_post.h"
#include "net/net_fixture.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/utf16.h"

#include <cstdlib>
#include <fstream>

namespace {

using namespace rothmel::launcher;
using rothmel::nettest::NetServerFixture;
using rothmel::nettest::Reply;
namespace win = rothmel::win;

class ScreenshotPostTest : public NetServerFixture {
protected:
    // The base SetUp must run first, because server_ and folder_ are used right after it.
    void SetUp() override
    {
        NetServerFixture::SetUp();
        // With a bus address that leads nowhere, StoreAccount cannot reach a session keyring, so
        // the tests do not depend on one.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        OnlineAddresses().infoService = server_->BaseUrl();
        rothmel::app::LauncherSettings().connectNetwork = 1;
        StoreAccount({"player", "secret"});
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        // Taking the boxes empties the record, so the box counts checked by a test start from
        // zero.
        win::TakeShownMessageBoxes();
        // The blank in the name is deliberate: the upload has to carry it unchanged in the
        // filename field.
        screenshot_ = folder_ / "shots" / "shot 001.png";
        std::filesystem::create_directories(screenshot_.parent_path());
        std::ofstream(screenshot_, std::ios::binary) << "PNGDATA";
    }

    void TearDown() override
    {
        ClearStoredAccount();
        OnlineAddresses() = {};
        rothmel::app::LauncherSettings().connectNetwork = 0;
        NetServerFixture::TearDown();
    }

    void Post() { PostScreenshot(win::Utf16FromUtf8(screenshot_.string())); }

    // The player types a title, marks the spoiler box when asked and presses Send.
    void SendWith(std::u16string title, bool spoiler, std::u16string* rulesSeen = nullptr)
    {
        // The handler runs later, inside Post, so the title is captured by copy. rulesSeen is a
        // plain pointer, and its target has to live until Post returns.
        win::PushDialogAnswer([title, spoiler, rulesSeen](HWND dialog) {
            if (rulesSeen) *rulesSeen = win::GetDlgItemText(dialog, kPostNoteText);
            win::TypeDialogText(dialog, kPostTitleEdit, title);
            if (spoiler) win::ClickDialogCheckBox(dialog, kPostSpoilerBox);
            win::PressDialogButton(dialog, kPostSendButton);
        });
    }

    // The server also records the request for the rules, so uploads are picked out by path.
    // Matching only the start of the target leaves room for a query string.
    std::vector<rothmel::nettest::RecordedRequest> Uploads() const
    {
        std::vector<rothmel::nettest::RecordedRequest> uploads;
        for (const auto& request : server_->Requests())
            if (request.target.starts_with("/ss_upload.php")) uploads.push_back(request);
        return uploads;
    }

    std::filesystem::path screenshot_;
};

TEST_F(ScreenshotPostTest, SendsThePictureFirstUnderItsBaseNameThenTitleAndSpoilerMark)
{
    server_->Answer("/ss_regulation.php", Reply(200, "*Be kind."));
    server_->Answer("/ss_upload.php", Reply(200, "100 Thank you\r\nignored"));
    win::PushMessageBoxAnswer(IDYES);
    std::u16string rules;
    // The title is two blanks. It counts as a title, unlike an empty one, and must arrive
    // untrimmed.
    SendWith(u"  ", true, &rules);
    Post();
    EXPECT_EQ(rules, u"*Be kind.");
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const std::string& body = uploads[0].body;
    const std::size_t file = body.find("name=\"ss\"; filename=\"shot 001.png\"");
    const std::size_t comment = body.find("name=\"comment\"\r\n\r\n  \r\n");
    const std::size_t secret = body.find("name=\"secret\"\r\n\r\n1\r\n");
    ASSERT_NE(file, std::string::npos) << body;
    EXPECT_NE(body.find("PNGDATA"), std::string::npos);
    EXPECT_EQ(body.find(folder_.string()), std::string::npos) << "the local path never leaves";
    // find returns npos, the largest value, for a missing field. A missing comment therefore fails
    // the second comparison, but a missing secret would pass it and needs its own check.
    EXPECT_TRUE(file < comment && comment < secret && secret != std::string::npos) << "a title of spaces is sent as typed";
    const auto boxes = win::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The spoiler mark adds message 179 to the question as a line of its own, hence the line
    // breaks on both sides.
    EXPECT_NE(boxes[0].text.find(u"\r\n" + rothmel::app::SystemText(179) + u"\r\n"), std::u16string::npos);
    // Of the reply "100 Thank you\r\nignored" the box shows what follows the code, up to the end
    // of the first line.
    EXPECT_EQ(boxes[1].text, u"Thank you");
    EXPECT_EQ(boxes[1].icon, win::box_icon_t::information);
    EXPECT_TRUE(std::filesystem::exists(screenshot_));
}

// One dialog handler presses Send twice. The first press finds no title, brings up message 176,
// answered with IDOK, and leaves the dialog open. The second has a title and reaches the question,
// which gets IDNO. The queued answers are used in that order.
TEST_F(ScreenshotPostTest, AnEmptyTitleOrADeclinedQuestionSendsNothing)
{
    server_->Answer("/ss_regulation.php", Reply(200, "*Rules"));
    win::PushMessageBoxAnswer(IDOK);
    win::PushMessageBoxAnswer(IDNO);
    win::PushDialogAnswer([](HWND dialog) {
        win::PressDialogButton(dialog, kPostSendButton);
        win::TypeDialogText(dialog, kPostTitleEdit, u"Cave");
        win::PressDialogButton(dialog, kPostSendButton);
    });
    Post();
    const auto boxes = win::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, rothmel::app::SystemText(176));
    EXPECT_EQ(boxes[1].caption, rothmel::app::SystemText(237));
    EXPECT_TRUE(Uploads().empty());
}

struct post_reply_case_t {
    const char* label;
    std::string reply;
    // Compared exactly with the text of the second box, so a case that expects a system message
    // holds that message itself.
    std::u16string text;  // empty: message 167
    win::box_icon_t icon;
};

// The number at the start of the reply chooses the icon, and the rest of the first line is the
// text. Code 100 gives information and 201 an error with the server's words. For 42 the server's
// word "odd" is dropped in favour of message 167, and an empty reply gives "Error".
TEST_F(ScreenshotPostTest, TheUploadReplyDecidesTheClosingBox)
{
    const post_reply_case_t cases[] = {
        {"accepted without a message", "100", u"", win::box_icon_t::information},
        {"refused", "201 Too large\nmore", u"Too large", win::box_icon_t::error},
        {"low code", "42 odd", rothmel::app::SystemText(167), win::box_icon_t::error},
        {"no code", "", u"Error", win::box_icon_t::error},
    };
    server_->Answer("/ss_regulation.php", Reply(200, "*Rules"));
    for (const post_reply_case_t& entry : cases) {
        SCOPED_TRACE(entry.label);
        server_->Answer("/ss_upload.php", Reply(200, entry.reply));
        win::PushMessageBoxAnswer(IDYES);
        SendWith(u"Title", false);
        Post();
        const auto boxes = win::TakeShownMessageBoxes();
        // The first box is the confirming question, the second the result of the upload.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, entry.text);
        EXPECT_EQ(boxes[1].icon, entry.icon);
    }
}

// A reply that does not start with a star is shown to the player as it is. With network use
// switched off, message 167 appears instead. No dialog answer is queued, since neither path may
// open the dialog.
TEST_F(ScreenshotPostTest, RulesThatFailOrLackTheStarOpenNoDialog)
{
    server_->Answer("/ss_regulation.php", Reply(200, "Closed today"));
    Post();
    auto boxes = win::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Closed today");
    rothmel::app::LauncherSettings().connectNetwork = 0;
    Post();
    boxes = win::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, rothmel::app::SystemText(167));
    // The one request is the first Post asking for the rules; the second Post must not contact the
    // server.
    EXPECT_EQ(server_->Requests().size(), 1u);
}

} // namespace
