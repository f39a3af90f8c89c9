// The web view's own library, loaded when a dialog first shows a page: WebKitGTK and the hundred
// libraries it brings are then not loaded at every start of the game.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "platform/win/dialog/dialog_model.h"
#include "platform/win/utf16.h"

namespace rothmel::win::dialog_detail {

namespace {

constexpr const char* kLoadedKey = "loaded-address";
// What a shown page may load besides itself: https: and file: only (pictures, styles, fonts,
// media), never a script or a plug-in; styles may be written in the page.
constexpr const char* kResourcePolicy =
    "default-src https: file:; style-src https: file: 'unsafe-inline'; script-src 'none'; object-src 'none'";

const web_page_t* PageOf(gpointer data)
{
    const auto* control = static_cast<control_state_t*>(data);
    return control->web ? &*control->web : nullptr;
}

std::u16string RequestAddress(WebKitNavigationPolicyDecision* decision)
{
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return Utf16FromUtf8(uri ? uri : "");
}

// Frames go only where the rules allow; a new window's https: link opens outside, anything
// else that asks for a window is dropped.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    const web_page_t* page = PageOf(data);
    const std::u16string address = RequestAddress(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        if (page && page->openOutside && address.rfind(u"https:", 0) == 0) page->openOutside(address);
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (page && WebAddressAllowed(address, page->localFolder)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void OnTitle(GObject* view, GParamSpec*, gpointer data)
{
    const web_page_t* page = PageOf(data);
    const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
    if (page && page->titled && title && *title) page->titled(Utf16FromUtf8(title));
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
{
    const web_page_t* page = PageOf(data);
    if (page && page->failed && error) page->failed(Utf16FromUtf8(error->message));
    return FALSE;
}

GtkWidget* MakeView(control_state_t& control)
{
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, FALSE);
    webkit_settings_set_enable_javascript_markup(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                              "default-content-security-policy", kResourcePolicy, nullptr));
    g_object_unref(settings);
    g_object_unref(context);
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), &control);
    g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), &control);
    g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), &control);
    return view;
}

void SyncView(control_state_t& control)
{
    if (!control.widget || !control.web) return;
    WebKitWebView* view = WEBKIT_WEB_VIEW(control.widget);
    webkit_web_view_set_zoom_level(view, control.web->zoom > 0 ? control.web->zoom : 1.0);
    const std::string address = Utf8FromUtf16(control.web->address);
    const auto* loaded = static_cast<const std::string*>(g_object_get_data(G_OBJECT(view), kLoadedKey));
    if (loaded && *loaded == address) return;
    g_object_set_data_full(G_OBJECT(view), kLoadedKey, new std::string(address),
                           [](gpointer p) { delete static_cast<std::string*>(p); });
    if (WebAddressAllowed(control.web->address, control.web->localFolder))
        webkit_web_view_load_uri(view, address.c_str());
}

}  // namespace

}  // namespace rothmel::win::dialog_detail

extern "C" {

__attribute__((visibility("default"))) GtkWidget* rothmel_web_view_make(rothmel::win::dialog_detail::control_state_t* control)
{
    return rothmel::win::dialog_detail::MakeView(*control);
}

__attribute__((visibility("default"))) void rothmel_web_view_sync(rothmel::win::dialog_detail::control_state_t* control)
{
    rothmel::win::dialog_detail::SyncView(*control);
}

}
