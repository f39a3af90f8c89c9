// The start-up warning that the graphics fall short, on the scripted backend: what the player
// reads and what each way of leaving it answers.
#include "launcher/graphics_warning.h"

#include "app/platform_services.h"
#include "launcher/page_templates.h"
#include "launcher_fixture.h"
#include "platform/input/virtual_keys.h"

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace launcher_test;
using rothmel::launcher::RunGraphicsWarning;

class GraphicsWarning : public LauncherTest {
protected:
    void TearDown() override
    {
        win::SetScriptedDialogDpi(96);
        LauncherTest::TearDown();
    }
};

TEST_F(GraphicsWarning, PlayingAnywayGoesOnAndEveryOtherWayOutQuits)
{
    struct row_t {
        const char* name;
        std::function<void(HWND)> act;  // empty: the window is closed
        int answer;
    };
    const row_t rows[] = {
        {"play anyway", [](HWND d) { win::PressDialogButton(d, rothmel::launcher::kGraphicsPlayAnyway); }, 1},
        {"quit", [](HWND d) { win::PressDialogButton(d, rothmel::launcher::kGraphicsQuit); }, 2},
        {"Esc", [](HWND d) { win::PressDialogKey(d, vk::ESCAPE); }, 2},
        {"close box", {}, 2},  // as a player who walks away
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.act) win::PushDialogAnswer(row.act);
        EXPECT_EQ(RunGraphicsWarning(), row.answer);
    }
}

// The warning names what is missing, stands out in the interface font at 24 pixels scaled to the
// monitor, carries the program's title and sounds the warning beep.
TEST_F(GraphicsWarning, TheWarningNamesOpenGl33InALargerFontScaledToTheMonitor)
{
    struct row_t {
        int dpi;
        int height;
    };
    for (const row_t row : {row_t{96, 24}, row_t{144, 36}}) {
        SCOPED_TRACE(row.dpi);
        win::SetScriptedDialogDpi(row.dpi);
        std::u16string title;
        std::u16string text;
        std::optional<win::control_font_t> font;
        win::PushDialogAnswer([&](HWND dialog) {
            title = win::GetDialogTitle(dialog);
            text = win::GetDlgItemText(dialog, rothmel::launcher::kGraphicsWarningText);
            font = win::GetControlFont(win::GetDlgItem(dialog, rothmel::launcher::kGraphicsWarningText));
            win::PressDialogButton(dialog, rothmel::launcher::kGraphicsPlayAnyway);
        });
        EXPECT_EQ(RunGraphicsWarning(), 1);
        EXPECT_EQ(title, GetProductTitle());
        EXPECT_NE(text.find(u"OpenGL 3.3"), std::u16string::npos);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->height, row.height);
        EXPECT_EQ(win::TakeDialogBeeps(), 1);
    }
}

TEST_F(GraphicsWarning, EveryLanguagesWarningNamesOpenGl33)
{
    for (int language = 0; language < 4; ++language) {
        SCOPED_TRACE(language);
        const win::dialog_template_t& dialog = rothmel::launcher::GraphicsWarningTemplate(language);
        bool named = false;
        for (const win::dialog_control_t& control : dialog.controls)
            if (control.id == rothmel::launcher::kGraphicsWarningText)
                named = control.text.find(u"OpenGL 3.3") != std::u16string::npos;
        EXPECT_TRUE(named);
    }
}

}  // namespace
