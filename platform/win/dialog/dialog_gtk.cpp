// The GTK 3 backend: the template's controls placed on a fixed layout in a modal window (pages
// on the same layout, over their tab control), each button press sent to the dialog procedure
// as WM_COMMAND, sliders as WM_HSCROLL, tabs as WM_NOTIFY; the controls' state is kept in the
// model, and changes the program makes are not reported back as the player's.
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/input/virtual_keys.h"
#include "platform/win/dialog/dialog_model.h"
#include "platform/win/dialog/web_view_gtk.h"
#include "platform/win/utf16.h"

namespace rothmel::win {

using dialog_detail::control_state_t;
using dialog_detail::dialog_state_t;

namespace {


// Set while the program itself changes a widget: GTK's signals then report no player action.
int syncing = 0;

// A counter and not a flag: when guards nest, the inner one ending does not let signals through
// while the outer still holds. Being a scope object, it is also undone on an early return.
struct sync_guard_t {
    sync_guard_t() { ++syncing; }
    ~sync_guard_t() { --syncing; }
};

// Holds the id and not the control, since menu items use it too and have no control behind them.
struct button_binding_t {
    dialog_state_t* dialog;
    int id;
};

// A control's signals carry its dialog and the control; both outlive the widget.
struct control_binding_t {
    dialog_state_t* dialog;
    control_state_t* control;
    bool dragging = false;
};

// GLib calls this when the signal's closure goes away, at the latest with the widget, so nobody
// else deletes the binding.
void FreeBinding(gpointer data, GClosure*) { delete static_cast<button_binding_t*>(data); }

void OnButton(GtkButton*, gpointer data)
{
    auto* binding = static_cast<button_binding_t*>(data);
    dialog_detail::SendCommand(*binding->dialog, binding->id);
}

void OnEditChanged(GtkEditable* editable, gpointer data)
{
    auto* binding = static_cast<control_binding_t*>(data);
    std::u16string text = Utf16FromUtf8(gtk_entry_get_text(GTK_ENTRY(editable)));
    // Even a change made by the program is copied back, so the model holds what the entry really
    // took. Only the EN_UPDATE of PlayerTyped is left out.
    if (syncing) {
        binding->control->control.text = std::move(text);
        return;
    }
    dialog_detail::PlayerTyped(*binding->dialog, *binding->control, std::move(text));
}

void OnToggled(GtkToggleButton* button, gpointer data)
{
    auto* binding = static_cast<control_binding_t*>(data);
    if (!syncing)
        dialog_detail::PlayerChecked(*binding->dialog, *binding->control, gtk_toggle_button_get_active(button) != FALSE);
}

void OnSliderMoved(GtkRange* range, gpointer data)
{
    auto* binding = static_cast<control_binding_t*>(data);
    if (syncing)
        return;
    // Adding a half before the cut turns 41.7 into 42 where a bare cast would give 41.
    const int position = static_cast<int>(gtk_range_get_value(range) + 0.5);
    // With the mouse button down the move is one step of a drag and goes out as TB_THUMBTRACK. A
    // move without it, such as one by the arrow keys, is complete at once and goes out as
    // TB_ENDTRACK.
    dialog_detail::PlayerMovedSlider(*binding->dialog, *binding->control, position,
                                     binding->dragging ? TB_THUMBTRACK : TB_ENDTRACK);
}

gboolean OnSliderPressed(GtkWidget*, GdkEvent*, gpointer data)
{
    static_cast<control_binding_t*>(data)->dragging = true;
    // FALSE lets the event go on to GTK's own handler, which does the actual dragging.
    return FALSE;
}

gboolean OnSliderReleased(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* binding = static_cast<control_binding_t*>(data);
    if (binding->dragging) {
        binding->dragging = false;
        // The release changes no value, so the position already in the model is sent again, this
        // time as the final one of the drag.
        dialog_detail::PlayerMovedSlider(*binding->dialog, *binding->control, binding->control->position,
                                         TB_THUMBPOSITION);
    }
    return FALSE;
}

void OnComboChanged(GtkComboBox* combo, gpointer data)
{
    auto* binding = static_cast<control_binding_t*>(data);
    // GTK gives -1 when no entry is active, which PlayerSelected stores as no selection.
    if (!syncing)
        dialog_detail::PlayerSelected(*binding->dialog, *binding->control, gtk_combo_box_get_active(combo));
}

void OnTabSwitched(GtkNotebook*, GtkWidget*, guint index, gpointer data)
{
    auto* binding = static_cast<control_binding_t*>(data);
    // GTK also emits switch-page when the program adds the first page or selects one; SyncState
    // does both under its guard, so only the player's own switch passes here.
    if (!syncing)
        dialog_detail::PlayerSelected(*binding->dialog, *binding->control, static_cast<int>(index));
}

void FreeControlBinding(gpointer data, GClosure*) { delete static_cast<control_binding_t*>(data); }

template <class Handler>
void Connect(GtkWidget* widget, const char* signal, Handler handler, control_binding_t* binding, bool owns)
{
    // One binding can serve several signals of a widget, but only one connection may own it: with
    // two owners it would be deleted twice when the widget goes.
    g_signal_connect_data(widget, signal, G_CALLBACK(handler), binding, owns ? FreeControlBinding : nullptr,
                          GConnectFlags(0));
}

// Closing the window or pressing Escape cancels, as a Win32 dialog does.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    dialog_detail::SendCommand(*static_cast<dialog_state_t*>(data), IDCANCEL);
    // TRUE keeps GTK from destroying the window itself. The procedure decides what IDCANCEL does,
    // and the window stays until hide destroys it.
    return TRUE;
}

// Escape and the function keys (the keys accelerators use) go to the model.
gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data)
{
    int virtualKey = 0;
    if (event->keyval == GDK_KEY_Escape)
        virtualKey = vk::ESCAPE;
    else if (event->keyval >= GDK_KEY_F1 && event->keyval <= GDK_KEY_F12)
        virtualKey = vk::F1 + static_cast<int>(event->keyval - GDK_KEY_F1);
    // A key the model does not use returns FALSE and goes on to the focused widget as usual.
    return virtualKey != 0 && dialog_detail::PlayerPressedKey(*static_cast<dialog_state_t*>(data), virtualKey);
}

// A move by the player goes through the procedure, which may hold the window in place.
gboolean OnConfigure(GtkWidget* window, GdkEventConfigure* event, gpointer data)
{
    auto* dialog = static_cast<dialog_state_t*>(data);
    const RECT& known = dialog->rect;
    // The event also comes for a change of size and as the echo of the program's own
    // gtk_window_move. In both cases the position equals the one in the model, and the procedure
    // hears nothing.
    if (event->x == known.left && event->y == known.top)
        return FALSE;
    // Only the corner is taken from the event; the size stays the model's.
    const RECT moved{event->x, event->y, event->x + RectWidth(known), event->y + RectHeight(known)};
    // On a refusal the window goes back to where the model has it. The event that this causes then
    // matches the known position and ends above, so there is no loop.
    if (!dialog_detail::PlayerMovedDialog(*dialog, moved))
        gtk_window_move(GTK_WINDOW(window), dialog->rect.left, dialog->rect.top);
    return FALSE;
}

// Win32's "&" marks a mnemonic and "&&" is a literal "&"; GTK's mark is "_", and a literal "_"
// is written "__".
std::string MnemonicLabel(const std::u16string& text)
{
    // The walk goes byte by byte, which is sound in UTF-8 because no byte of a longer character
    // equals "&" or "_". For example "&Save_As && Go" becomes "_Save__As & Go".
    const std::string utf8 = Utf8FromUtf16(text);
    std::string label;
    label.reserve(utf8.size() + 2);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '_')
            label += "__";
        else if (utf8[i] != '&')
            label += utf8[i];
        else if (i + 1 < utf8.size() && utf8[i + 1] == '&')
            label += utf8[++i];
        else
            label += '_';
    }
    return label;
}

GtkWidget* MakeMenuItem(dialog_state_t& dialog, int id, const std::u16string& text)
{
    // Id 0 marks a separator, whatever its text.
    if (id == 0)
        return gtk_separator_menu_item_new();
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(MnemonicLabel(text).c_str());
    // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast.
    g_signal_connect_data(item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
                              auto* binding = static_cast<button_binding_t*>(data);
                              dialog_detail::SendCommand(*binding->dialog, binding->id);
                          }),
                          new button_binding_t{&dialog, id}, FreeBinding, GConnectFlags(0));
    return item;
}

GtkWidget* MakeMenuBar(dialog_state_t& dialog, const std::vector<dialog_menu_t>& menu)
{
    GtkWidget* bar = gtk_menu_bar_new();
    for (const dialog_menu_t& entry : menu) {
        // An entry that opens a submenu is no command of its own and gets -1; 0 would turn it into
        // a separator. An entry without items sends its own id.
        GtkWidget* top = MakeMenuItem(dialog, entry.items.empty() ? entry.id : -1, entry.label);
        if (!entry.items.empty()) {
            GtkWidget* popup = gtk_menu_new();
            for (const dialog_menu_item_t& item : entry.items)
                gtk_menu_shell_append(GTK_MENU_SHELL(popup), MakeMenuItem(dialog, item.id, item.text));
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), popup);
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    }
    return bar;
}

// Enter in an edit control presses the default button.
void OnActivate(GtkEntry*, gpointer data)
{
    auto* dialog = static_cast<dialog_state_t*>(data);
    for (control_state_t& control : dialog->controls) {
        // The first button with the default style wins; without one, Enter does nothing here.
        if (control.control.kind == control_kind_t::button && (control.control.style & BS_DEFPUSHBUTTON)) {
            dialog_detail::SendCommand(*dialog, control.control.id);
            return;
        }
    }
}


using dialog_detail::UnitsToPixelsX;
using dialog_detail::UnitsToPixelsY;

// The backend's own text of a combo box or the labels of a tab control, from the model.
void FillItems(control_state_t& control)
{
    if (control.control.kind == control_kind_t::combo_box) {
        GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(control.widget);
        // The list is rebuilt from nothing, which also drops the active entry, so SyncState sets
        // the selection again afterwards. It also holds the guard that keeps this from counting as
        // the player's choice.
        gtk_combo_box_text_remove_all(combo);
        for (const auto& item : control.items)
            gtk_combo_box_text_append_text(combo, Utf8FromUtf16(item.first).c_str());
        return;
    }
    GtkNotebook* notebook = GTK_NOTEBOOK(control.widget);
    // Tabs are added or removed only at the end and the rest are relabelled, so the notebook keeps
    // its current tab. Going from three labels to five appends two pages; going back removes the
    // last two.
    while (gtk_notebook_get_n_pages(notebook) > static_cast<int>(control.items.size()))
        gtk_notebook_remove_page(notebook, -1);
    for (std::size_t i = 0; i < control.items.size(); ++i) {
        if (static_cast<int>(i) >= gtk_notebook_get_n_pages(notebook)) {
            // The page is an empty box: a page's real controls lie on the window's layout above
            // the notebook. It has to be shown, because GTK does not switch to a page whose child
            // is hidden.
            GtkWidget* area = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
            gtk_widget_show(area);
            gtk_notebook_append_page(notebook, area, nullptr);
        }
        GtkWidget* area = gtk_notebook_get_nth_page(notebook, static_cast<int>(i));
        gtk_notebook_set_tab_label_text(notebook, area, Utf8FromUtf16(control.items[i].first).c_str());
    }
}

// Whether a combo box shows other items than the model holds: another number, or the same
// number with other texts (a new list of modes can have as many items as the old one).
bool ComboItemsDiffer(control_state_t& control)
{
    // SyncState runs on any change of the control, even of its place, so this check saves
    // rebuilding the list each time. The model here is GTK's own list, with the text in column 0.
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(control.widget));
    if (gtk_tree_model_iter_n_children(model, nullptr) != static_cast<int>(control.items.size()))
        return true;
    GtkTreeIter iter;
    bool valid = gtk_tree_model_get_iter_first(model, &iter);
    for (const auto& item : control.items) {
        gchar* text = nullptr;
        // GTK returns a copy of the text, which is why it is freed below, after the comparison.
        // Without a valid row the text stays null and counts as different.
        if (valid)
            gtk_tree_model_get(model, &iter, 0, &text, -1);
        const bool same = text && Utf8FromUtf16(item.first) == text;
        g_free(text);
        if (!same)
            return true;
        valid = gtk_tree_model_iter_next(model, &iter);
    }
    return false;
}

// A picture control's image, scaled to the control's size.
void ShowPicture(control_state_t& control)
{
    if (!control.picture)
        return;
    const dialog_picture_t& picture = *control.picture;
    GdkPixbuf* image = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, picture.width, picture.height);
    // A row may be padded beyond width times 4 bytes, so rows are stepped by the stride GdkPixbuf
    // reports.
    const int stride = gdk_pixbuf_get_rowstride(image);
    guchar* rows = gdk_pixbuf_get_pixels(image);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The source packs alpha, red, green and blue into one number from the top byte down,
            // while GdkPixbuf wants the bytes red, green, blue, alpha: 0x80FF4020 is written as
            // FF, 40, 20, 80. SetDlgItemPicture has checked that the buffer holds every index used
            // here.
            const std::uint32_t argb = picture.argb[static_cast<std::size_t>(y * picture.width + x)];
            guchar* pixel = rows + y * stride + x * 4;
            pixel[0] = static_cast<guchar>(argb >> 16);
            pixel[1] = static_cast<guchar>(argb >> 8);
            pixel[2] = static_cast<guchar>(argb);
            pixel[3] = static_cast<guchar>(argb >> 24);
        }
    }
    const RECT& r = control.control.rect;
    // The control's rect is in dialog units. GdkPixbuf cannot scale to a size of zero, so a side
    // that comes out as 0 pixels is raised to 1.
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(image, std::max(1, UnitsToPixelsX(RectWidth(r))),
                                                std::max(1, UnitsToPixelsY(RectHeight(r))), GDK_INTERP_BILINEAR);
    gtk_image_set_from_pixbuf(GTK_IMAGE(control.widget), scaled);
    // The image widget holds its own reference to the scaled picture, so both references made here
    // are given up.
    g_object_unref(scaled);
    g_object_unref(image);
}

// Everything but the text: shown, usable, checked, range and position, items and selection.
void SyncState(control_state_t& control)
{
    GtkWidget* widget = GTK_WIDGET(control.widget);
    // No widget means the control is not on screen now. The model still has the change, and
    // PlaceControls calls here again once there is a widget.
    if (!widget)
        return;
    // The setters below emit the same signals as the player's actions; without the guard each
    // would come back as a command.
    sync_guard_t guard;
    gtk_widget_set_sensitive(widget, control.enabled);
    gtk_widget_set_visible(widget, control.visible);
    // Without this, the gtk_widget_show_all calls on the window or a parent would bring a hidden
    // control back.
    gtk_widget_set_no_show_all(widget, !control.visible);
    switch (control.control.kind) {
    case control_kind_t::check_box:
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), control.checked);
        break;
    case control_kind_t::slider:
        // GTK wants a range whose end lies above its start, so a slider with only one value gets a
        // spare step: 0 to 0 is shown as 0 to 1. If the player moves it to 1, PlayerMovedSlider
        // still stores 0.
        gtk_range_set_range(GTK_RANGE(widget), control.minimum, std::max(control.maximum, control.minimum + 1));
        // The value follows the range, as GTK would clamp it to the old range otherwise.
        gtk_range_set_value(GTK_RANGE(widget), control.position);
        break;
    case control_kind_t::combo_box:
        if (ComboItemsDiffer(control))
            FillItems(control);
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), control.selection);
        break;
    case control_kind_t::tab:
        FillItems(control);
        // A notebook with pages has one of them current, so a selection of -1 has nothing to show
        // and leaves the current tab.
        if (control.selection >= 0)
            gtk_notebook_set_current_page(GTK_NOTEBOOK(widget), control.selection);
        break;
    case control_kind_t::picture: ShowPicture(control); break;
    case control_kind_t::web_view: dialog_detail::SyncWebView(control); break;
    default: break;
    }
}

void OnTextBufferChanged(GtkTextBuffer* buffer, gpointer data)
{
    auto* binding = static_cast<control_binding_t*>(data);
    // The buffer hands out its text only between two iterators, so the whole text is copied on
    // each change. The copy belongs to the caller and is freed once converted.
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* utf8 = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::u16string text = Utf16FromUtf8(utf8);
    g_free(utf8);
    // As in OnEditChanged, the program's own text is stored in the model without a message.
    if (syncing) {
        binding->control->control.text = std::move(text);
        return;
    }
    dialog_detail::PlayerTyped(*binding->dialog, *binding->control, std::move(text));
}

GtkWidget* MakeMultilineText(dialog_state_t& dialog, control_state_t& control, const std::string& text)
{
    GtkWidget* view = gtk_text_view_new();
    const bool editable = (control.control.style & ES_READONLY) == 0;
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), editable ? TRUE : FALSE);
    // The player cannot change a read-only text, so no signal is connected and its text in the
    // model changes only from the program's side.
    if (editable)
        g_signal_connect_data(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "changed",
                              G_CALLBACK(OnTextBufferChanged), new control_binding_t{&dialog, &control},
                              FreeControlBinding, GConnectFlags(0));
    gtk_text_view_set_monospace(GTK_TEXT_VIEW(view), TRUE);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), -1);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(scroller), view);
    // The control's widget is the scroller, not the view. Code that needs the view (setting the
    // text, the font or the focus) gets it back under this key, so the name has to match in all
    // those places.
    g_object_set_data(G_OBJECT(scroller), "text-view", view);
    return scroller;
}

// GTK keeps its own tooltip delay; the gate is asked each time the tip would show.
gboolean OnQueryTooltip(GtkWidget*, gint, gint, gboolean, GtkTooltip* tooltip, gpointer data)
{
    // The text is read from the model when the tip is about to show; FALSE shows none.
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
    // GTK emits query-tooltip only for widgets that have this set.
    gtk_widget_set_has_tooltip(GTK_WIDGET(control.widget), TRUE);
    g_signal_connect(control.widget, "query-tooltip", G_CALLBACK(OnQueryTooltip), &control);
}

// A font family as a quoted style-sheet value: the characters that would end it are left out.
std::string CssFamily(const std::u16string& face)
{
    std::string family = Utf8FromUtf16(face);
    // A face such as My"Font; becomes MyFont. The name goes between quotes in the sheet, so a
    // quote or backslash left in it would break the rule that holds it.
    std::erase_if(family, [](char c) { return c == '"' || c == '\\' || c == '}' || c == ';'; });
    return family;
}

// A wrapping label sizes its window by the height its text takes at its narrowest, which is
// many lines taller than the box it is given: it keeps to as many lines as its box holds in its
// font, ending in an ellipsis where a text is longer, as a Win32 static text is cut at its box.
void KeepWrappedLinesInTheBox(const control_state_t& control, GtkLabel* label)
{
    // The height of the control's own font is already in pixels; without one, the size is worked
    // out from the font GTK has chosen for the label.
    int fontPixels = control.font ? control.font->height : 0;
    if (fontPixels <= 0) {
        const PangoFontDescription* font = pango_context_get_font_description(gtk_widget_get_pango_context(GTK_WIDGET(label)));
        const int size = font ? pango_font_description_get_size(font) : 0;
        // Pango counts in 1/1024 units, of a pixel for an absolute size and of a point otherwise.
        // 10 points are 10240, and 10240 * 96 / (72 * 1024) gives 13 pixels at 96 dots per inch.
        fontPixels = font && pango_font_description_get_size_is_absolute(font) ? size / PANGO_SCALE
                                                                                : size * 96 / (72 * PANGO_SCALE);
    }
    // A line is taken as five quarters of the font's height: 13 pixels give 16, so a box 40 pixels
    // high keeps 2 lines. The lower bound of 1 keeps the division below valid.
    const int lineHeight = std::max(1, fontPixels * 5 / 4);
    gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_END);
    // At least one line stays, even in a box lower than the font.
    gtk_label_set_lines(label, std::max(1, UnitsToPixelsY(RectHeight(control.control.rect)) / lineHeight));
}

// A control's own font goes in as a style sheet of the widget that draws the text (the text
// view inside a multi-line edit's scroller); the sheet it had before goes first.
void ApplyControlFont(control_state_t& control)
{
    if (!control.widget)
        return;
    auto* target = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(control.widget), "text-view"));
    if (!target)
        target = GTK_WIDGET(control.widget);
    GtkStyleContext* style = gtk_widget_get_style_context(target);
    // The old sheet is taken off the style before its key is cleared, since clearing drops the
    // reference kept there. Otherwise sheets of the same priority would pile up on the widget.
    if (auto* old = static_cast<GtkStyleProvider*>(g_object_get_data(G_OBJECT(target), "control-font"))) {
        gtk_style_context_remove_provider(style, old);
        g_object_set_data(G_OBJECT(target), "control-font", nullptr);
    }
    // A control without a font of its own falls back to the one inherited from the window.
    if (!control.font)
        return;
    const std::string css = "* { font-family: \"" + CssFamily(control.font->face) +
                            "\"; font-size: " + std::to_string(control.font->height) +
                            "px; font-weight: " + std::to_string(control.font->weight) +
                            "; font-style: " + (control.font->italic ? "italic" : "normal") + "; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The key takes over the reference from gtk_css_provider_new and releases it with the widget,
    // so there is no unref here.
    g_object_set_data_full(G_OBJECT(target), "control-font", provider, g_object_unref);
    // The number of lines that fit depends on the font, so a wrapping label is counted again.
    if (GTK_IS_LABEL(target) && gtk_label_get_line_wrap(GTK_LABEL(target)))
        KeepWrappedLinesInTheBox(control, GTK_LABEL(target));
}

GtkWidget* MakeWidget(dialog_state_t& dialog, control_state_t& control)
{
    const std::string text = Utf8FromUtf16(control.control.text);
    switch (control.control.kind) {
    case control_kind_t::static_text: {
        GtkWidget* label = gtk_label_new_with_mnemonic(MnemonicLabel(control.control.text).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), (control.control.style & SS_CENTER) ? 0.5f : 0.0f);
        return label;
    }
    case control_kind_t::edit: {
        if (control.control.style & ES_MULTILINE)
            return MakeMultilineText(dialog, control, text);
        GtkWidget* entry = gtk_entry_new();
        // The template gives the width: no minimum of characters of GTK's own.
        gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
        // Set before the changed signal is connected, so the first text does not count as typing.
        gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
        if (control.control.style & ES_CENTER)
            gtk_entry_set_alignment(GTK_ENTRY(entry), 0.5f);
        if (control.control.style & ES_READONLY)
            gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
        if (control.control.style & ES_NUMBER)
            gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_DIGITS);
        // Comes after the digits case, so a field with both styles ends up with the password
        // purpose.
        if (control.control.style & ES_PASSWORD) {
            gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
            gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_PASSWORD);
        }
        Connect(entry, "changed", OnEditChanged, new control_binding_t{&dialog, &control}, true);
        g_signal_connect(entry, "activate", G_CALLBACK(OnActivate), &dialog);
        return entry;
    }
    case control_kind_t::check_box: {
        GtkWidget* check = gtk_check_button_new_with_mnemonic(MnemonicLabel(control.control.text).c_str());
        Connect(check, "toggled", OnToggled, new control_binding_t{&dialog, &control}, true);
        return check;
    }
    case control_kind_t::group_box: return gtk_frame_new(text.empty() ? nullptr : text.c_str());
    case control_kind_t::picture: return gtk_image_new();
    case control_kind_t::web_view: return dialog_detail::MakeWebView(control);
    case control_kind_t::slider: {
        // The range is a placeholder; SyncState sets the model's range and position as soon as the
        // widget is placed.
        GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
        gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
        // All three handlers share one binding because press and release flip the dragging flag
        // that the moved handler reads. Only the first connection owns it, so it is deleted once.
        auto* binding = new control_binding_t{&dialog, &control};
        Connect(scale, "value-changed", OnSliderMoved, binding, true);
        Connect(scale, "button-press-event", OnSliderPressed, binding, false);
        Connect(scale, "button-release-event", OnSliderReleased, binding, false);
        return scale;
    }
    case control_kind_t::combo_box: {
        GtkWidget* combo = gtk_combo_box_text_new();
        // A long item is cut short with an ellipsis: the box keeps the width its dialog gives it
        // instead of growing over the controls beside it.
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
        for (GList* cell = cells; cell != nullptr; cell = cell->next)
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
        g_list_free(cells);
        // The items are not filled in here: SyncState finds the empty list different from the
        // model and fills it under its guard.
        Connect(combo, "changed", OnComboChanged, new control_binding_t{&dialog, &control}, true);
        return combo;
    }
    case control_kind_t::tab: {
        GtkWidget* notebook = gtk_notebook_new();
        gtk_notebook_set_scrollable(GTK_NOTEBOOK(notebook), TRUE);
        Connect(notebook, "switch-page", OnTabSwitched, new control_binding_t{&dialog, &control}, true);
        return notebook;
    }
    case control_kind_t::button: {
        GtkWidget* button = gtk_button_new_with_mnemonic(MnemonicLabel(control.control.text).c_str());
        g_signal_connect_data(button, "clicked", G_CALLBACK(OnButton),
                              new button_binding_t{&dialog, control.control.id}, FreeBinding,
                              GConnectFlags(0));
        return button;
    }
    }
    return nullptr;
}

// A Win32 control keeps its template size whatever its text; GTK widgets grow to fit theirs and
// then cover their neighbours. One-line texts end in an ellipsis where they do not fit, and a
// static text given several lines' height wraps within them.
void FitText(control_state_t& control, GtkWidget* widget)
{
    constexpr int kOneLineHeight = 12;
    // Buttons and check boxes keep their label as the child of a bin, while a static text is the
    // label itself. For other widgets, such as an entry or a combo box, no label is found and
    // nothing changes.
    GtkWidget* label = GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
    if (!label || !GTK_IS_LABEL(label))
        return;
    // The height is in dialog units: a text 8 high stays on one line with an ellipsis, one 24 high
    // wraps.
    if (control.control.kind == control_kind_t::static_text && RectHeight(control.control.rect) > kOneLineHeight) {
        gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
        // Else the label asks for its text's one-line width and a fixed layout grants it: the
        // size request alone then sets the width it wraps in.
        gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
        KeepWrappedLinesInTheBox(control, GTK_LABEL(label));
    } else
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
}

// Puts a dialog's or page's controls on the window's layout at their places.
void PlaceControls(dialog_state_t& dialog, GtkFixed* layout)
{
    const int fill = dialog.source ? dialog.source->fill_control : 0;
    for (control_state_t& control : dialog.controls) {
        // This control is left out because FramedContent has already packed it to fill the window;
        // a second widget would replace the first in the model.
        if (fill != 0 && control.control.id == fill)
            continue;
        GtkWidget* widget = MakeWidget(dialog, control);
        FitText(control, widget);
        const RECT& r = control.control.rect;
        gtk_widget_set_size_request(widget, UnitsToPixelsX(RectWidth(r)), UnitsToPixelsY(RectHeight(r)));
        // The origin is 0 for a plain dialog and the host's place for a page. The sum is made in
        // units and converted once, just as state_changed does, so a control does not shift by a
        // rounded pixel when it is updated.
        gtk_fixed_put(layout, widget, UnitsToPixelsX(r.left + dialog.origin.x), UnitsToPixelsY(r.top + dialog.origin.y));
        // Has to be set before the two calls below, which do nothing for a control without a
        // widget.
        control.widget = widget;
        ShowHelpText(control);
        SyncState(control);
    }
}

struct timer_binding_t {
    dialog_state_t* dialog;
    // The timer is named by id and not by pointer, because its element moves when the dialog's
    // timers vector grows or loses an entry.
    UINT_PTR id;
};

gboolean OnTimer(gpointer data)
{
    auto* binding = static_cast<timer_binding_t*>(data);
    dialog_detail::FireTimer(*binding->dialog, binding->id);
    // The source repeats until timer_killed removes it. A procedure may kill its own timer during
    // the call: GLib keeps the binding until the callback has returned.
    return G_SOURCE_CONTINUE;
}

void FreeTimerBinding(gpointer data) { delete static_cast<timer_binding_t*>(data); }

struct font_filter_binding_t {
    const font_face_filter_t* offer;
};

gboolean OfferFace(const PangoFontFamily* family, const PangoFontFace* face, gpointer data)
{
    const auto* binding = static_cast<const font_filter_binding_t*>(data);
    // The casts are needed because GTK passes const objects while Pango's name getters are
    // declared for non-const ones. They only read.
    const char* familyName = pango_font_family_get_name(const_cast<PangoFontFamily*>(family));
    const char* styleName = pango_font_face_get_face_name(const_cast<PangoFontFace*>(face));
    return (*binding->offer)(Utf16FromUtf8(familyName ? familyName : ""), Utf16FromUtf8(styleName ? styleName : ""))
               ? TRUE
               : FALSE;
}

// GTK's chooser at family and style level; sizes are the message window's own business.
std::optional<font_choice_t> ChooseFont(GtkWindow* owner, const font_choice_t& initial,
                                        const font_face_filter_t& offer)
{
    GtkWidget* chooser = gtk_font_chooser_dialog_new(nullptr, owner);
    gtk_font_chooser_set_level(GTK_FONT_CHOOSER(chooser),
                               GtkFontChooserLevel(GTK_FONT_CHOOSER_LEVEL_FAMILY | GTK_FONT_CHOOSER_LEVEL_STYLE));
    // A local that points at the caller's filter: good enough because gtk_dialog_run does not
    // return before the chooser is done.
    font_filter_binding_t binding{&offer};
    gtk_font_chooser_set_filter_func(GTK_FONT_CHOOSER(chooser), OfferFace, &binding, nullptr);
    PangoFontDescription* start = pango_font_description_new();
    pango_font_description_set_family(start, Utf8FromUtf16(initial.family).c_str());
    pango_font_description_set_weight(start, PangoWeight(initial.weight));
    gtk_font_chooser_set_font_desc(GTK_FONT_CHOOSER(chooser), start);
    pango_font_description_free(start);
    std::optional<font_choice_t> choice;
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_OK) {
        // This description is a copy for the caller and is freed below, while the face still
        // belongs to the chooser. Its name therefore has to be read before the chooser is
        // destroyed.
        PangoFontDescription* chosen = gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(chooser));
        PangoFontFace* face = gtk_font_chooser_get_font_face(GTK_FONT_CHOOSER(chooser));
        if (chosen) {
            const char* family = pango_font_description_get_family(chosen);
            choice = font_choice_t{Utf16FromUtf8(family ? family : ""),
                                   Utf16FromUtf8(face ? pango_font_face_get_face_name(face) : ""),
                                   static_cast<int>(pango_font_description_get_weight(chosen)),
                                   pango_font_description_get_style(chosen) != PANGO_STYLE_NORMAL};
            pango_font_description_free(chosen);
        }
    }
    // The filter points at the local binding, so it is taken off before the chooser is torn down
    // and cannot be called with a stale pointer.
    gtk_font_chooser_set_filter_func(GTK_FONT_CHOOSER(chooser), nullptr, nullptr, nullptr);
    gtk_widget_destroy(chooser);
    return choice;
}

// As in a Win32 dialog, Enter presses the default button, which starts with the focus; a window
// that a text fills gives the text the focus.
void FocusDefaultButton(dialog_state_t& dialog)
{
    if (control_state_t* fill = dialog.source ? dialog_detail::FindControl(dialog, dialog.source->fill_control) : nullptr) {
        // A multi-line edit is a scroller, and the typing goes to the view inside it, so the view
        // gets the focus if there is one.
        auto* view = fill->widget ? g_object_get_data(G_OBJECT(fill->widget), "text-view") : nullptr;
        gtk_widget_grab_focus(GTK_WIDGET(view ? view : fill->widget));
        return;
    }
    for (control_state_t& control : dialog.controls) {
        if (control.control.kind == control_kind_t::button && (control.control.style & BS_DEFPUSHBUTTON) &&
            control.widget) {
            // GTK accepts a widget as the window's default only if it is allowed to be one, so
            // this comes before gtk_window_set_default.
            gtk_widget_set_can_default(GTK_WIDGET(control.widget), TRUE);
            gtk_window_set_default(GTK_WINDOW(dialog.window), GTK_WIDGET(control.widget));
            gtk_widget_grab_focus(GTK_WIDGET(control.widget));
            return;
        }
    }
}

bool HasFrameParts(const dialog_state_t& dialog)
{
    // Also makes sure that source is set, which FramedContent relies on without a test.
    return dialog.source && (!dialog.source->menu.empty() || dialog.source->fill_control != 0);
}

// The menu bar above, the control that fills the window, and the fixed layout of the others.
GtkWidget* FramedContent(dialog_state_t& dialog, GtkWidget* layout)
{
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    if (!dialog.source->menu.empty())
        gtk_box_pack_start(GTK_BOX(box), MakeMenuBar(dialog, dialog.source->menu), FALSE, FALSE, 0);
    if (control_state_t* fill = dialog_detail::FindControl(dialog, dialog.source->fill_control)) {
        GtkWidget* widget = MakeWidget(dialog, *fill);
        fill->widget = widget;
        // Only this control expands, so it takes the extra room when the window grows; the menu
        // bar and the fixed layout keep their natural height.
        gtk_box_pack_start(GTK_BOX(box), widget, TRUE, TRUE, 0);
        SyncState(*fill);
    }
    gtk_box_pack_start(GTK_BOX(box), layout, FALSE, FALSE, 0);
    return box;
}

// Controls as compact as a Win32 dialog's, so that each fits the place its template gives it in
// dialog units (the theme's padding and minimum heights would make every row taller than that).
void UseDialogStyle(GtkWidget* window, const dialog_state_t& dialog)
{
    // The sheet is added to the whole screen once and then serves all later dialogs. Its rules ask
    // for the class set below, so other windows of the program keep the theme's look.
    static bool installed = false;
    if (!installed) {
        installed = true;
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider,
                                        ".win32-dialog button { min-height: 0; min-width: 0; padding: 0 4px; }"
                                        ".win32-dialog checkbutton { min-height: 0; padding: 0; }"
                                        ".win32-dialog check { min-height: 0; min-width: 0; margin: 0 4px 0 0; }"
                                        ".win32-dialog entry { min-height: 0; padding: 0 3px; }"
                                        ".win32-dialog notebook tab { min-height: 0; padding: 4px 10px; }",
                                        -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
    }
    GtkStyleContext* style = gtk_widget_get_style_context(window);
    // Needed for each window, even though the sheet is installed just once.
    gtk_style_context_add_class(style, "win32-dialog");
    // The template's font, which the controls inherit unless they are given their own.
    if (!dialog.source || dialog.source->font.empty())
        return;
    // A font size of 0 or less falls back to 9 points. This sheet goes on the one window's style,
    // so two dialogs can use different fonts.
    const std::string css = "window { font-family: \"" + CssFamily(dialog.source->font) + "\"; font-size: " +
                            std::to_string(dialog.source->font_size > 0 ? dialog.source->font_size : 9) + "pt; }";
    GtkCssProvider* font = gtk_css_provider_new();
    gtk_css_provider_load_from_data(font, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(font), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context keeps its own reference to the provider.
    g_object_unref(font);
}

class gtk_backend_t final : public dialog_detail::backend_t {
public:
    bool show(dialog_state_t& dialog) override
    {
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_modal(GTK_WINDOW(window), TRUE);
        gtk_window_set_resizable(GTK_WINDOW(window), dialog.source && dialog.source->resizable);
        gtk_window_set_title(GTK_WINDOW(window), Utf8FromUtf16(dialog.title).c_str());
        gtk_window_set_default_size(GTK_WINDOW(window), RectWidth(dialog.rect), RectHeight(dialog.rect));
        g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), &dialog);
        g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), &dialog);
        UseDialogStyle(window, dialog);
        GtkWidget* layout = gtk_fixed_new();
        // Kept in the model because pages made later, and controls that move, are placed on this
        // same layout.
        dialog.layout = layout;
        if (HasFrameParts(dialog))
            gtk_container_add(GTK_CONTAINER(window), FramedContent(dialog, layout));
        else
            gtk_container_add(GTK_CONTAINER(window), layout);
        PlaceControls(dialog, GTK_FIXED(layout));
        gtk_window_move(GTK_WINDOW(window), dialog.rect.left, dialog.rect.top);
        // Set before FocusDefaultButton, which names the default button to this window.
        dialog.window = window;
        gtk_widget_show_all(window);
        FocusDefaultButton(dialog);
        // Connected last, so that no configure event handled while the window is being built and
        // shown is taken for a move by the player.
        g_signal_connect(window, "configure-event", G_CALLBACK(OnConfigure), &dialog);
        return true;
    }

    void show_page(dialog_state_t& page) override
    {
        dialog_state_t& root = dialog_detail::RootOf(page);
        // Without a layout the dialog has no window at the moment, so there is nothing to put the
        // controls on.
        if (!root.layout)
            return;
        // A page has no window of its own: its controls go on the top dialog's layout, shifted by
        // the page's origin.
        PlaceControls(page, GTK_FIXED(root.layout));
        for (control_state_t& control : page.controls) {
            if (control.visible)
                gtk_widget_show_all(GTK_WIDGET(control.widget));
        }
    }

    void hide_page(dialog_state_t& page) override
    {
        for (control_state_t& control : page.controls) {
            // Destroying the widget also disconnects its signals and deletes their bindings, which
            // point at this page's state. DestroyChildDialog frees that state only after this.
            if (control.widget)
                gtk_widget_destroy(GTK_WIDGET(control.widget));
            control.widget = nullptr;
        }
    }

    void focus_changed(dialog_state_t&, control_state_t& control) override
    {
        if (control.widget)
            gtk_widget_grab_focus(GTK_WIDGET(control.widget));
    }

    void state_changed(dialog_state_t& dialog, control_state_t& control) override
    {
        // The model does not say what changed, so the state, the size and the place are all set
        // again.
        SyncState(control);
        // A page's controls lie on the layout of the dialog at the top of its parents.
        GtkWidget* layout = static_cast<GtkWidget*>(dialog_detail::RootOf(dialog).layout);
        if (control.widget && layout) {
            // OffsetDlgItem and SizeDlgItem have no call of their own in the backend; their new
            // rect takes effect here.
            const RECT& r = control.control.rect;
            gtk_widget_set_size_request(GTK_WIDGET(control.widget), UnitsToPixelsX(RectWidth(r)), UnitsToPixelsY(RectHeight(r)));
            gtk_fixed_move(GTK_FIXED(layout), GTK_WIDGET(control.widget),
                           UnitsToPixelsX(r.left + dialog.origin.x), UnitsToPixelsY(r.top + dialog.origin.y));
        }
        if (control.widget && control.visible)
            gtk_widget_show_all(GTK_WIDGET(control.widget));
    }

    void timer_set(dialog_state_t& dialog, dialog_detail::timer_state_t& timer) override
    {
        auto* binding = new timer_binding_t{&dialog, timer.id};
        // The id of the GLib source is kept in the model's element, where timer_killed finds it.
        // The binding is deleted through FreeTimerBinding when the source goes.
        timer.source = g_timeout_add_full(G_PRIORITY_DEFAULT, timer.interval, OnTimer, binding, FreeTimerBinding);
    }

    void timer_killed(dialog_state_t&, dialog_detail::timer_state_t& timer) override
    {
        if (timer.source)
            g_source_remove(timer.source);
        // 0 means no source, so a second call would not try to remove one that is gone.
        timer.source = 0;
    }

    std::optional<font_choice_t> choose_font(dialog_state_t* owner, const font_choice_t& initial,
                                             const font_face_filter_t& offer) override
    {
        return ChooseFont(owner ? GTK_WINDOW(dialog_detail::RootOf(*owner).window) : nullptr, initial, offer);
    }

    void run(dialog_state_t& dialog) override
    {
        // Each call waits for an event and handles it, and the flag is tested between them. A
        // procedure that ends the dialog is therefore left to finish before the loop stops.
        while (!dialog.ended)
            gtk_main_iteration();
    }

    void hide(dialog_state_t& dialog) override
    {
        if (dialog.window)
            gtk_widget_destroy(GTK_WIDGET(dialog.window));
        // The widgets died with the window, so the pointers to them are cleared; later changes
        // then stay in the model only.
        dialog.window = nullptr;
        dialog.layout = nullptr;
        for (control_state_t& control : dialog.controls)
            control.widget = nullptr;
        // GTK sends part of the work of closing a window through its event queue. Handling what is
        // pending takes the window off the screen before the program goes on, even if it runs no
        // loop for a while.
        while (gtk_events_pending())
            gtk_main_iteration();
    }

    void text_changed(dialog_state_t&, control_state_t& control) override
    {
        if (!control.widget)
            return;
        sync_guard_t guard;
        // A copy is needed: setting the widget's text runs the changed handler, which writes the
        // model's text while GTK is still at work.
        const std::string text = Utf8FromUtf16(control.control.text);
        // The multi-line case has to be tested first, since its widget is a scroller and not an
        // entry.
        if (control.control.kind == control_kind_t::edit && (control.control.style & ES_MULTILINE)) {
            auto* view = GTK_TEXT_VIEW(g_object_get_data(G_OBJECT(control.widget), "text-view"));
            gtk_text_buffer_set_text(gtk_text_view_get_buffer(view), text.c_str(), -1);
        } else if (control.control.kind == control_kind_t::edit)
            gtk_entry_set_text(GTK_ENTRY(control.widget), text.c_str());
        else if (control.control.kind == control_kind_t::button || control.control.kind == control_kind_t::check_box)
            gtk_button_set_label(GTK_BUTTON(control.widget), MnemonicLabel(control.control.text).c_str());
        else if (control.control.kind == control_kind_t::group_box)
            gtk_frame_set_label(GTK_FRAME(control.widget), text.c_str());
        else if (control.control.kind == control_kind_t::static_text)
            gtk_label_set_text_with_mnemonic(GTK_LABEL(control.widget), MnemonicLabel(control.control.text).c_str());
    }

    void limit_changed(dialog_state_t&, control_state_t& control) override
    {
        // GTK's entries hold at most 65535 characters; 0 there means no limit.
        if (control.widget && control.control.kind == control_kind_t::edit && GTK_IS_ENTRY(control.widget))
            gtk_entry_set_max_length(GTK_ENTRY(control.widget), control.limit > 65535 ? 0 : control.limit);
    }

    void title_changed(dialog_state_t& dialog) override
    {
        if (dialog.window)
            gtk_window_set_title(GTK_WINDOW(dialog.window), Utf8FromUtf16(dialog.title).c_str());
    }

    void moved(dialog_state_t& dialog) override
    {
        if (!dialog.window)
            return;
        // The configure event this causes reports the position the model already has, so
        // OnConfigure does not take it for a move by the player.
        gtk_window_move(GTK_WINDOW(dialog.window), dialog.rect.left, dialog.rect.top);
        // A window of fixed size follows its contents, so only a resizable one is given a new
        // size.
        if (dialog.source && dialog.source->resizable)
            gtk_window_resize(GTK_WINDOW(dialog.window), RectWidth(dialog.rect), RectHeight(dialog.rect));
    }

    void help_changed(dialog_state_t&, control_state_t& control) override { ShowHelpText(control); }
    void font_changed(dialog_state_t&, control_state_t& control) override { ApplyControlFont(control); }

    int dpi(dialog_state_t& dialog) override
    {
        GdkScreen* screen = gdk_screen_get_default();
        const double resolution = screen ? gdk_screen_get_resolution(screen) : -1.0;
        const int scale = dialog.window ? gtk_widget_get_scale_factor(GTK_WIDGET(dialog.window)) : 1;
        // GTK reports -1 when no resolution is set, and 96 is used then. The window's scale
        // multiplies it: 96 at scale 2 gives 192. Before there is a window, the scale counts as 1.
        return static_cast<int>((resolution > 0 ? resolution : 96.0) * scale);
    }

    std::optional<int> text_width(dialog_state_t&, control_state_t& control) override
    {
        GtkWidget* widget = GTK_WIDGET(control.widget);
        GtkWidget* label = widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
        // Only labels, and buttons or check boxes through their inner label, can be measured; for
        // the rest the caller gets no width.
        if (!label || !GTK_IS_LABEL(label))
            return std::nullopt;
        // The label's natural width: its whole text in its own font (an ellipsizing label asks for
        // all of it), with what the theme puts around it.
        int width = 0;
        gtk_widget_get_preferred_width(label, nullptr, &width);
        return width;
    }

    int box_room(dialog_state_t&, control_state_t& control, int heightPixels) override
    {
        GtkWidget* widget = GTK_WIDGET(control.widget);
        GtkWidget* label = widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
        if (!label)
            return heightPixels;
        // What the theme draws beside the label: the whole control's natural width less the
        // label's.
        int whole = 0;
        int text = 0;
        gtk_widget_get_preferred_width(widget, nullptr, &whole);
        gtk_widget_get_preferred_width(label, nullptr, &text);
        // The height given is the least that is returned: a check box 120 wide whose label takes
        // 98 leaves 22, so with a height of 16 the answer is 22.
        return std::max(heightPixels, whole - text);
    }

    void beep() override
    {
        if (GdkDisplay* display = gdk_display_get_default())
            gdk_display_beep(display);
    }
};

}  // namespace

dialog_detail::backend_t* dialog_detail::GtkBackend()
{
    // gtk_init_check returns FALSE where there is no display, while gtk_init would end the
    // program. Being static, the attempt is made once and its result holds for later calls, which
    // get null if it failed.
    static const bool available = gtk_init_check(nullptr, nullptr) != FALSE;
    static gtk_backend_t backend;
    return available ? &backend : nullptr;
}

}  // namespace rothmel::win
