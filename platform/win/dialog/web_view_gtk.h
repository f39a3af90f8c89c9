// The GTK backend's web view: WebKitGTK with scripts off, an ephemeral context and a policy that
// shows only the addresses the page's rules allow. It lives in a library of its own next to the
// program, loaded at the first page; without it a page shows a line saying so and reports the
// reason as a failed load.
#pragma once
#include <gtk/gtk.h>

#include <string>

#include "platform/win/dialog/dialog_model.h"

namespace rothmel::win::dialog_detail {

struct web_view_entries_t {
    using make_t = GtkWidget* (*)(control_state_t*);
    using sync_t = void (*)(control_state_t*);
    make_t make = nullptr;
    sync_t sync = nullptr;
    std::string error;  // why they are missing
};
web_view_entries_t LoadWebViewEntries(const std::string& path);

// With the given entries; without them a line says the page cannot be shown and each address's
// load fails with the reason.
GtkWidget* MakeWebViewWith(const web_view_entries_t& entries, control_state_t& control);
void SyncWebViewWith(const web_view_entries_t& entries, control_state_t& control);

GtkWidget* MakeWebView(control_state_t& control);
// Loads the control's page when its address changed, and applies its zoom.
void SyncWebView(control_state_t& control);

}  // namespace rothmel::win::dialog_detail
