// The GTK 3 backend: the template's controls placed on a fixed layout in a modal window, each
// button press sent to the dialog procedure as WM_COMMAND, the edit text kept in the model.
#include <gtk/gtk.h>


#include "platform/win/dialog/dialog_model.h"
#include "platform/win/utf16.h"

namespace rothmel::win {

using dialog_detail::control_state_t;
using dialog_detail::dialog_state_t;

namespace {


struct button_binding_t {
    dialog_state_t* dialog;
    int id;
};

void OnButton(GtkButton*, gpointer data)
{
    auto* binding = static_cast<button_binding_t*>(data);
    dialog_detail::SendCommand(*binding->dialog, binding->id);
}

void OnEditChanged(GtkEditable* editable, gpointer data)
{
    auto* control = static_cast<control_state_t*>(data);
    control->control.text = Utf16FromUtf8(gtk_entry_get_text(GTK_ENTRY(editable)));
}

// Closing the window or pressing Escape cancels, as a Win32 dialog does.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    dialog_detail::SendCommand(*static_cast<dialog_state_t*>(data), IDCANCEL);
    return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data)
{
    if (event->keyval != GDK_KEY_Escape)
        return FALSE;
    dialog_detail::SendCommand(*static_cast<dialog_state_t*>(data), IDCANCEL);
    return TRUE;
}

// Enter in an edit control presses the default button.
void OnActivate(GtkEntry*, gpointer data)
{
    auto* dialog = static_cast<dialog_state_t*>(data);
    for (control_state_t& control : dialog->controls) {
        if (control.control.kind == control_kind_t::button && (control.control.style & BS_DEFPUSHBUTTON)) {
            dialog_detail::SendCommand(*dialog, control.control.id);
            return;
        }
    }
}

void FreeBinding(gpointer data, GClosure*) { delete static_cast<button_binding_t*>(data); }

// GTK keeps its own tooltip delay; the gate is asked each time the tip would show.
gboolean OnQueryTooltip(GtkWidget*, gint, gint, gboolean, GtkTooltip* tooltip, gpointer data)
{
    const auto* control = static_cast<const control_state_t*>(data);
    if (!control->help || !HelpTextAllowed())
        return FALSE;
    gtk_tooltip_set_text(tooltip, Utf8FromUtf16(*control->help).c_str());
    return TRUE;
}

void ShowHelpText(control_state_t& control)
{
    if (!control.widget || !control.help)
        return;
    gtk_widget_set_has_tooltip(GTK_WIDGET(control.widget), TRUE);
    g_signal_connect(control.widget, "query-tooltip", G_CALLBACK(OnQueryTooltip), &control);
}

GtkWidget* MakeWidget(dialog_state_t& dialog, control_state_t& control)
{
    const std::string text = Utf8FromUtf16(control.control.text);
    switch (control.control.kind) {
    case control_kind_t::static_text: {
        GtkWidget* label = gtk_label_new(text.c_str());
        gtk_label_set_xalign(GTK_LABEL(label), (control.control.style & SS_CENTER) ? 0.5f : 0.0f);
        return label;
    }
    case control_kind_t::edit: {
        GtkWidget* entry = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
        if (control.control.style & ES_CENTER)
            gtk_entry_set_alignment(GTK_ENTRY(entry), 0.5f);
        g_signal_connect(entry, "changed", G_CALLBACK(OnEditChanged), &control);
        g_signal_connect(entry, "activate", G_CALLBACK(OnActivate), &dialog);
        return entry;
    }
    case control_kind_t::button: {
        GtkWidget* button = gtk_button_new_with_label(text.c_str());
        g_signal_connect_data(button, "clicked", G_CALLBACK(OnButton),
                              new button_binding_t{&dialog, control.control.id}, FreeBinding,
                              GConnectFlags(0));
        return button;
    }
    }
    return nullptr;
}

class gtk_backend_t final : public dialog_detail::backend_t {
public:
    bool show(dialog_state_t& dialog) override
    {
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_modal(GTK_WINDOW(window), TRUE);
        gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
        gtk_window_set_title(GTK_WINDOW(window), Utf8FromUtf16(dialog.title).c_str());
        gtk_window_set_default_size(GTK_WINDOW(window), RectWidth(dialog.rect), RectHeight(dialog.rect));
        g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), &dialog);
        g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), &dialog);
        GtkWidget* layout = gtk_fixed_new();
        gtk_container_add(GTK_CONTAINER(window), layout);
        for (control_state_t& control : dialog.controls) {
            GtkWidget* widget = MakeWidget(dialog, control);
            const RECT& r = control.control.rect;
            gtk_widget_set_size_request(widget, RectWidth(r) * dialog_detail::kUnitX / dialog_detail::kUnitXDivisor,
                                        RectHeight(r) * dialog_detail::kUnitY / dialog_detail::kUnitYDivisor);
            gtk_fixed_put(GTK_FIXED(layout), widget, r.left * dialog_detail::kUnitX / dialog_detail::kUnitXDivisor,
                          r.top * dialog_detail::kUnitY / dialog_detail::kUnitYDivisor);
            control.widget = widget;
            ShowHelpText(control);
        }
        gtk_window_move(GTK_WINDOW(window), dialog.rect.left, dialog.rect.top);
        dialog.window = window;
        gtk_widget_show_all(window);
        return true;
    }

    void run(dialog_state_t& dialog) override
    {
        while (!dialog.ended)
            gtk_main_iteration();
    }

    void hide(dialog_state_t& dialog) override
    {
        if (dialog.window)
            gtk_widget_destroy(GTK_WIDGET(dialog.window));
        dialog.window = nullptr;
        for (control_state_t& control : dialog.controls)
            control.widget = nullptr;
        while (gtk_events_pending())
            gtk_main_iteration();
    }

    void text_changed(dialog_state_t&, control_state_t& control) override
    {
        if (!control.widget)
            return;
        const std::string text = Utf8FromUtf16(control.control.text);
        if (control.control.kind == control_kind_t::edit)
            gtk_entry_set_text(GTK_ENTRY(control.widget), text.c_str());
        else if (control.control.kind == control_kind_t::button)
            gtk_button_set_label(GTK_BUTTON(control.widget), text.c_str());
        else
            gtk_label_set_text(GTK_LABEL(control.widget), text.c_str());
    }

    void limit_changed(dialog_state_t&, control_state_t& control) override
    {
        // GTK's entries hold at most 65535 characters; 0 there means no limit.
        if (control.widget && control.control.kind == control_kind_t::edit)
            gtk_entry_set_max_length(GTK_ENTRY(control.widget), control.limit > 65535 ? 0 : control.limit);
    }

    void title_changed(dialog_state_t& dialog) override
    {
        if (dialog.window)
            gtk_window_set_title(GTK_WINDOW(dialog.window), Utf8FromUtf16(dialog.title).c_str());
    }

    void moved(dialog_state_t& dialog) override
    {
        if (dialog.window)
            gtk_window_move(GTK_WINDOW(dialog.window), dialog.rect.left, dialog.rect.top);
    }

    void help_changed(dialog_state_t&, control_state_t& control) override { ShowHelpText(control); }

    void beep() override
    {
        if (GdkDisplay* display = gdk_display_get_default())
            gdk_display_beep(display);
    }
};

}  // namespace

dialog_detail::backend_t* dialog_detail::GtkBackend()
{
    static const bool available = gtk_init_check(nullptr, nullptr) != FALSE;
    static gtk_backend_t backend;
    return available ? &backend : nullptr;
}

}  // namespace rothmel::win
