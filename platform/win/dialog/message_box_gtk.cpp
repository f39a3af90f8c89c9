// Message boxes through GTK 3: its fonts show every script and it reads UTF-8, where the boxes
// of the window system library show only Latin text readably on X11.
#include <gtk/gtk.h>

#include "platform/win/dialog/dialog_model.h"
#include "platform/win/message_box.h"
#include "platform/win/utf16.h"

namespace rothmel::win::message_box_detail {
namespace {

GtkMessageType TypeOf(box_icon_t icon)
{
    switch (icon) {
    case box_icon_t::error: return GTK_MESSAGE_ERROR;
    case box_icon_t::warning: return GTK_MESSAGE_WARNING;
    case box_icon_t::information: return GTK_MESSAGE_INFO;
    case box_icon_t::none: break;
    }
    return GTK_MESSAGE_OTHER;
}

// GTK reads '_' in a button label as the mark of its access key; a plain '_' is written twice.
std::string ButtonLabel(std::u16string_view label)
{
    std::string text;
    for (const char c : Utf8FromUtf16(label)) {
        if (c == '_') text += '_';
        text += c;
    }
    return text;
}

}  // namespace

bool ShowGtkMessageBox(const message_box_t& box, int& answer)
{
    if (!dialog_detail::GtkBackend()) return false;
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, TypeOf(box.icon), GTK_BUTTONS_NONE, "%s",
                                               Utf8FromUtf16(box.text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), Utf8FromUtf16(box.caption).c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    for (const box_button_t& button : box.buttons) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), ButtonLabel(button.label).c_str(), button.id);
        if (button.isDefault) gtk_dialog_set_default_response(GTK_DIALOG(dialog), button.id);
    }
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    answer = EscapeAnswer(box);
    for (const box_button_t& button : box.buttons)
        if (button.id == response) answer = response;
    return true;
}

}  // namespace rothmel::win::message_box_detail
