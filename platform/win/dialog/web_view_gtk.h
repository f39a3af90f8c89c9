// The GTK backend's web view: WebKitGTK with scripts off, an ephemeral context and a policy that
// shows only the addresses the page's rules allow.
#pragma once
#include <gtk/gtk.h>

#include "platform/win/dialog/dialog_model.h"

namespace rothmel::win::dialog_detail {

GtkWidget* MakeWebView(control_state_t& control);
// Loads the control's page when its address changed, and applies its zoom.
void SyncWebView(control_state_t& control);

}  // namespace rothmel::win::dialog_detail
