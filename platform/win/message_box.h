// Message boxes: a text, a caption, an icon and buttons, shown modally; the answer is the id of
// the button chosen. The real backend shows a GTK box (the window system's own box when GTK
// cannot open the display); the headless backend answers from a script that the tests fill and
// keeps what it was asked.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

namespace rothmel::win {

enum class box_icon_t { none, error, warning, information };

struct box_button_t {
    int id = IDOK;
    std::u16string label;
    bool isDefault = false;  // chosen with Enter
    bool isEscape = false;   // chosen with Esc or by closing the box
};

struct message_box_t {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    box_icon_t icon = box_icon_t::none;
    std::vector<box_button_t> buttons;  // in the order shown
};

// The chosen button's id; the escape button's id when the box could not be shown or was closed,
// and 0 when it has none.
int ShowMessageBox(const message_box_t& box);

// The standard boxes by type (MB_OK, MB_YESNO, ... with an MB_ICON* and MB_DEFBUTTON*).
message_box_t StandardMessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type);
int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type);

// Headless: the next box answers with this id (first in, first out). A box with no answer
// waiting takes its escape button. On a real display the environment variable
// ROTHMEL_TEST_BOX_ANSWERS (ids separated by commas) scripts the answers the same way, for
// end-to-end tests; the boxes are then written to the error output instead of shown.
void PushMessageBoxAnswer(int id);
// Headless: the boxes shown so far, oldest first; taking them empties the record.
std::vector<message_box_t> TakeShownMessageBoxes();

namespace message_box_detail {
// The escape button's id, 0 when the box has none.
int EscapeAnswer(const message_box_t& box);
// Shows the box through GTK and puts the chosen id in `answer`; false when GTK cannot open the
// display, so that the caller falls back to the window system's own box.
bool ShowGtkMessageBox(const message_box_t& box, int& answer);
}  // namespace message_box_detail

}  // namespace rothmel::win
