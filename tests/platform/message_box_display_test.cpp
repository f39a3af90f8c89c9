// Message boxes on a real display (ctest runs these under a virtual X server): they show through
// GTK, which draws Japanese and every other script, and answer with the button pressed.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "platform/win/window_system.h"

namespace {

namespace win = rothmel::win;

// What the player sees of the GTK box on the screen, and the response they give it.
struct seen_t {
    int respond = 0;
    bool found = false;
    std::string title;
    std::string text;
    std::vector<std::string> labels;
    std::vector<int> ids;
};

gboolean AnswerTheBox(gpointer data)
{
    auto& seen = *static_cast<seen_t*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* box = nullptr;
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) box = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (!box) return G_SOURCE_CONTINUE;
    seen.found = true;
    seen.title = gtk_window_get_title(GTK_WINDOW(box));
    gchar* text = nullptr;
    g_object_get(box, "text", &text, nullptr);
    seen.text = text ? text : "";
    g_free(text);
    for (int id : seen.ids) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), id);
        seen.labels.push_back(button ? gtk_button_get_label(GTK_BUTTON(button)) : "");
    }
    gtk_dialog_response(GTK_DIALOG(box), seen.respond);
    return G_SOURCE_REMOVE;
}

class MessageBoxOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string error;
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::sdl, &error)) << error;
    }
    void TearDown() override { win::ShutdownWindowSystem(); }

    static win::message_box_t Question()
    {
        return win::message_box_t{nullptr,
                                  u"ゲームを起動しますか？\n日本語のテキスト",
                                  u"確認",
                                  win::box_icon_t::warning,
                                  {{IDYES, u"はい", true, false}, {IDNO, u"いいえ", false, true}, {IDRETRY, u"再試行"}}};
    }
};

TEST_F(MessageBoxOnDisplay, ShowsThroughGtkWithItsUtf8TextAndButtons)
{
    seen_t seen;
    seen.respond = IDRETRY;
    seen.ids = {IDYES, IDNO, IDRETRY};
    g_timeout_add(20, AnswerTheBox, &seen);
    EXPECT_EQ(win::ShowMessageBox(Question()), IDRETRY);
    ASSERT_TRUE(seen.found) << "no GTK box was shown";
    EXPECT_EQ(seen.title, "確認");
    EXPECT_EQ(seen.text, "ゲームを起動しますか？\n日本語のテキスト");
    EXPECT_EQ(seen.labels, (std::vector<std::string>{"はい", "いいえ", "再試行"}));
}

// Closing the box or pressing Escape takes the escape button, as the window system's box does.
TEST_F(MessageBoxOnDisplay, ClosingTheBoxTakesItsEscapeButton)
{
    for (const int response : {int(GTK_RESPONSE_DELETE_EVENT), int(GTK_RESPONSE_CANCEL), 4242}) {
        SCOPED_TRACE(response);
        seen_t seen;
        seen.respond = response;
        g_timeout_add(20, AnswerTheBox, &seen);
        EXPECT_EQ(win::ShowMessageBox(Question()), IDNO);
        EXPECT_TRUE(seen.found);
    }
}

}  // namespace
