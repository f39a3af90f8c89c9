/*
 * Shows web pages through a separate library found beside the program, so the program itself runs
 * without it. The two entry points are looked up once and then used to make and update the
 * widgets. When the library cannot be used, a label takes the widget's place and the control's
 * failed callback gets the reason.
 */
#include "platform/win/dialog/web_view_gtk.h"

#include <dlfcn.h>

#include "platform/fs.h"
#include "platform/win/utf16.h"

namespace rothmel::win::dialog_detail {

namespace {

constexpr const char* kModuleFile = "librothmel_web_view.so";
constexpr const char16_t* kNoPageText = u"This page cannot be shown.";
constexpr const char* kReportedKey = "reported-address";

const web_view_entries_t& Entries()
{
    // Loaded on first use and kept for the life of the process; a failed load is kept too and not
    // tried again.
    static const web_view_entries_t entries = [] {
        std::string folder = Utf8FromUtf16(rothmel::platform::GetProgramFilePath());
        folder.erase(folder.find_last_of('/') + 1);
        return LoadWebViewEntries(folder + kModuleFile);
    }();
    return entries;
}

}  // namespace

// The result holds either both entry points or neither, with error saying why. After success the
// module stays open, because the pointers lead into its code.
web_view_entries_t LoadWebViewEntries(const std::string& path)
{
    web_view_entries_t entries;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        entries.error = reason != nullptr ? reason : path + ": not loaded";
        return entries;
    }
    entries.make = reinterpret_cast<web_view_entries_t::make_t>(::dlsym(module, "rothmel_web_view_make"));
    entries.sync = reinterpret_cast<web_view_entries_t::sync_t>(::dlsym(module, "rothmel_web_view_sync"));
    if (entries.make == nullptr || entries.sync == nullptr) {
        // Clears the one entry that may have been found, as it would point into a module about to
        // be closed.
        entries = web_view_entries_t{};
        entries.error = path + ": not a web view library";
        ::dlclose(module);
    }
    return entries;
}

GtkWidget* MakeWebViewWith(const web_view_entries_t& entries, control_state_t& control)
{
    if (entries.make != nullptr) return entries.make(&control);
    return gtk_label_new(Utf8FromUtf16(kNoPageText).c_str());
}

void SyncWebViewWith(const web_view_entries_t& entries, control_state_t& control)
{
    if (entries.sync != nullptr) {
        entries.sync(&control);
        return;
    }
    if (!control.widget || !control.web) return;
    // Once per address, as a page that fails to load reports it.
    const std::string address = Utf8FromUtf16(control.web->address);
    const auto* reported = static_cast<const std::string*>(g_object_get_data(G_OBJECT(control.widget), kReportedKey));
    // Syncs repeat for many changes of state; only a new address is reported again.
    if (reported && *reported == address) return;
    // Noted before the callback runs, so a sync made from within it does not report twice. The
    // widget owns the string and deletes it when it is replaced or the widget goes away, so
    // reported must not be used after this.
    g_object_set_data_full(G_OBJECT(control.widget), kReportedKey, new std::string(address),
                           [](gpointer p) { delete static_cast<std::string*>(p); });
    if (control.web->failed) control.web->failed(Utf16FromUtf8(entries.error));
}

GtkWidget* MakeWebView(control_state_t& control) { return MakeWebViewWith(Entries(), control); }

void SyncWebView(control_state_t& control) { SyncWebViewWith(Entries(), control); }

}  // namespace rothmel::win::dialog_detail
