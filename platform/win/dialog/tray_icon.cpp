/*
 * Keeps a single tray icon in one shared state, backed either by a GTK status icon or by scripted
 * values. AddTrayIcon stores the request and picks the backing, and clicks from both go through
 * PostClick, which posts them to the owner while the icon counts as shown. ShowTrayMenu runs a
 * real menu if a GTK icon exists and otherwise takes the next scripted choice. GTK needs its
 * events handled to make progress, so adding, removing and showing a menu each run its loop for a
 * while, and PumpTrayEvents does so in between.
 */
#include "platform/win/dialog/tray_icon.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <deque>

#include "platform/win/dialog/dialog_model.h"
#include "platform/win/utf16.h"

namespace rothmel::win {
namespace {

// How long a tray may take to embed the icon before the desktop counts as having none.
constexpr auto kEmbedLimit = std::chrono::milliseconds(1500);

// A non-null icon means GTK carries it; shown with a null icon means the scripted tray does.
struct tray_state_t {
    tray_icon_request_t request;
    bool shown = false;
    GtkStatusIcon* icon = nullptr;  // GTK only
    bool scripted_present = false;
    std::deque<int> scripted_choices;
};

tray_state_t& Tray()
{
    static tray_state_t state;
    return state;
}

bool UsesGtk() { return GetDialogBackend() == dialog_backend_kind_t::gtk && dialog_detail::GtkBackend() != nullptr; }

// Clicks arriving while shown is still false, such as during the wait for embedding, are dropped.
// The icon's id in wParam is 1, as there is only one icon.
void PostClick(UINT mouseMessage)
{
    const tray_icon_request_t& request = Tray().request;
    if (Tray().shown) PostMessage(request.owner, request.callback_message, 1, static_cast<LPARAM>(mouseMessage));
}

void OnIconActivate(GtkStatusIcon*, gpointer) { PostClick(WM_LBUTTONUP); }
void OnPopupMenu(GtkStatusIcon*, guint, guint, gpointer) { PostClick(WM_RBUTTONUP); }

void FreePixels(guchar* pixels, gpointer) { g_free(pixels); }

// Turns packed ARGB values into the byte order R, G, B, A that GdkPixbuf reads: 0xFF102030 becomes
// 10 20 30 FF. The picture must hold width * height values, as the row length is taken from its
// width.
GdkPixbuf* PixbufOf(const window_icon_t& picture)
{
    const std::size_t count = picture.argb.size();
    auto* rgba = static_cast<guchar*>(g_malloc(count * 4));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = picture.argb[i];
        rgba[i * 4 + 0] = static_cast<guchar>(c >> 16);
        rgba[i * 4 + 1] = static_cast<guchar>(c >> 8);
        rgba[i * 4 + 2] = static_cast<guchar>(c);
        rgba[i * 4 + 3] = static_cast<guchar>(c >> 24);
    }
    // The pixbuf does not copy the bytes; it owns them from here and releases them through
    // FreePixels.
    return gdk_pixbuf_new_from_data(rgba, GDK_COLORSPACE_RGB, TRUE, 8, picture.width, picture.height,
                                    picture.width * 4, FreePixels, nullptr);
}

// GTK 3 marks GtkStatusIcon and gtk_menu_popup as deprecated; the warnings are silenced up to the
// matching end mark.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

bool AddGtkIcon(tray_state_t& tray)
{
    GdkPixbuf* pixbuf = tray.request.picture ? PixbufOf(*tray.request.picture) : nullptr;
    tray.icon = pixbuf ? gtk_status_icon_new_from_pixbuf(pixbuf) : gtk_status_icon_new_from_icon_name("text-x-generic");
    // The status icon holds its own reference, so ours is dropped.
    if (pixbuf) g_object_unref(pixbuf);
    gtk_status_icon_set_tooltip_text(tray.icon, Utf8FromUtf16(tray.request.tip).c_str());
    g_signal_connect(tray.icon, "activate", G_CALLBACK(OnIconActivate), nullptr);
    g_signal_connect(tray.icon, "popup-menu", G_CALLBACK(OnPopupMenu), nullptr);
    gtk_status_icon_set_visible(tray.icon, TRUE);
    const auto end = std::chrono::steady_clock::now() + kEmbedLimit;
    // A tray embeds the icon asynchronously and only while events are handled. The loop therefore
    // pumps without blocking, and sleeps 10 ms when idle so that it can notice the limit.
    while (!gtk_status_icon_is_embedded(tray.icon) && std::chrono::steady_clock::now() < end) {
        if (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        else
            g_usleep(10000);
    }
    if (gtk_status_icon_is_embedded(tray.icon)) return true;
    // Without a tray the icon goes again and the pointer is cleared, so that later calls do not
    // take it for a live one.
    g_object_unref(tray.icon);
    tray.icon = nullptr;
    return false;
}

void RemoveGtkIcon(tray_state_t& tray)
{
    if (!tray.icon) return;
    gtk_status_icon_set_visible(tray.icon, FALSE);
    g_object_unref(tray.icon);
    tray.icon = nullptr;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// Lives on the stack of RunGtkMenu and is written by the signal handlers, so the menu must be
// destroyed before that function returns.
struct menu_run_t {
    int chosen = 0;
    bool open = true;
};

void OnItem(GtkMenuItem* item, gpointer data)
{
    static_cast<menu_run_t*>(data)->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "command"));
}

void OnMenuGone(GtkMenuShell*, gpointer data) { static_cast<menu_run_t*>(data)->open = false; }

int RunGtkMenu(GtkStatusIcon* icon, const std::vector<std::pair<int, std::u16string>>& items)
{
    menu_run_t run;
    GtkWidget* menu = gtk_menu_new();
    for (const auto& [id, label] : items) {
        std::string text = Utf8FromUtf16(label);
        // GTK marks the access key with '_' where Win32 uses '&': "&Open" becomes "_Open".
        std::replace(text.begin(), text.end(), '&', '_');
        GtkWidget* item = gtk_menu_item_new_with_mnemonic(text.c_str());
        // The id is stored in the pointer value itself, so there is nothing to free; OnItem reads
        // it back.
        g_object_set_data(G_OBJECT(item), "command", GINT_TO_POINTER(id));
        g_signal_connect(item, "activate", G_CALLBACK(OnItem), &run);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnMenuGone), &run);
    gtk_widget_show_all(menu);
    gtk_menu_popup(GTK_MENU(menu), nullptr, nullptr, gtk_status_icon_position_menu, icon, 3,
                   gtk_get_current_event_time());
    while (run.open) gtk_main_iteration();
    // The chosen item is activated after the menu went away.
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gtk_widget_destroy(menu);
    // Still 0 if the menu was dismissed, so an item with id 0 could not be told from no choice.
    return run.chosen;
}

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace

bool AddTrayIcon(const tray_icon_request_t& request)
{
    tray_state_t& tray = Tray();
    // The old icon must go first: AddGtkIcon overwrites the pointer, and the old icon would stay
    // in the tray with nothing left to remove it.
    RemoveTrayIcon();
    tray.request = request;
    tray.shown = UsesGtk() ? AddGtkIcon(tray) : tray.scripted_present;
    return tray.shown;
}

void RemoveTrayIcon()
{
    tray_state_t& tray = Tray();
    RemoveGtkIcon(tray);
    tray.shown = false;
}

bool TrayIconShown() { return Tray().shown; }

int ShowTrayMenu(const std::vector<std::pair<int, std::u16string>>& items)
{
    tray_state_t& tray = Tray();
    if (!tray.shown) return 0;
    if (tray.icon) return RunGtkMenu(tray.icon, items);
    // A scripted choice is used up only when a menu would really open, and is returned without
    // being looked up in the items.
    if (tray.scripted_choices.empty()) return 0;
    const int id = tray.scripted_choices.front();
    tray.scripted_choices.pop_front();
    return id;
}

void PumpTrayEvents()
{
    if (!Tray().icon) return;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void SetScriptedTrayPresent(bool present) { Tray().scripted_present = present; }
void ClickScriptedTrayIcon(UINT mouseMessage) { PostClick(mouseMessage); }
void PushTrayMenuChoice(int id) { Tray().scripted_choices.push_back(id); }

}  // namespace rothmel::win
