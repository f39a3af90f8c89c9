// Dialogs on a real display (ctest runs these under a virtual X server): what the GTK widgets
// show follows the dialog's model.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/dialog/dialog.h"
#include "platform/win/dialog/web_view_gtk.h"
#include "platform/win/utf16.h"
#include "platform/win/window_system.h"

namespace {

namespace win = rothmel::win;

// The template and the fill calls must name the combo box by the same id, or the refill would miss
// the control that the test built.
constexpr int kDisplayComboId = 1274;

// Walks the widget tree depth first, with data pointing to a vector of strings that grows in model
// order. The combo test comes before the container test because a GTK combo box is itself a
// container: once its items are read, its inner widgets are not walked.
void CollectComboTexts(GtkWidget* widget, gpointer data)
{
    auto& texts = *static_cast<std::vector<std::string>*>(data);
    if (GTK_IS_COMBO_BOX_TEXT(widget)) {
        GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(widget));
        GtkTreeIter iter;
        for (bool valid = gtk_tree_model_get_iter_first(model, &iter); valid; valid = gtk_tree_model_iter_next(model, &iter)) {
            gchar* text = nullptr;
            // Column 0 holds the text of a GtkComboBoxText row, and -1 ends the column list. The
            // string handed out is a new copy, so each pass has to free it.
            gtk_tree_model_get(model, &iter, 0, &text, -1);
            // A row without a text counts as an empty string, so the number of entries still
            // equals the number of rows.
            texts.emplace_back(text ? text : "");
            g_free(text);
        }
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), CollectComboTexts, data);
    }
}

// Runs the collector over each window on the screen.
void WalkShownWindows(void (*collect)(GtkWidget*, gpointer), gpointer data)
{
    // The caller frees the list but holds no references to the windows in it. The collectors
    // therefore only read, and must not destroy a window during the walk.
    GList* windows = gtk_window_list_toplevels();
    // GTK also lists toplevels that are not shown; their texts would otherwise mix with those of
    // the dialog.
    for (GList* w = windows; w; w = w->next)
        if (gtk_widget_get_visible(GTK_WIDGET(w->data))) collect(GTK_WIDGET(w->data), data);
    g_list_free(windows);
}

// The items of the combo boxes on the screen, as GTK holds them.
std::vector<std::string> ShownComboTexts()
{
    std::vector<std::string> texts;
    WalkShownWindows(CollectComboTexts, &texts);
    return texts;
}

// Lives on the test's stack and reaches ComboRefillProc through the dialog's user data. Each timer
// tick adds one entry to seen, the texts as they stood at that tick.
struct combo_refill_t {
    int round = 0;
    std::vector<std::vector<std::string>> seen;
};

// Empties the combo box before adding, so the new items replace the old ones. The selection comes
// last because index 0 needs an item to point to.
void DisplayTestFillCombo(HWND dialog, std::initializer_list<const char16_t*> texts)
{
    win::ResetCombo(dialog, kDisplayComboId);
    for (const char16_t* text : texts) win::AddComboItem(dialog, kDisplayComboId, text, 0);
    win::SetComboSelection(dialog, kDisplayComboId, 0);
}

// Fills the combo box at initialisation, then works by timer ticks: the first records and refills,
// the second records and ends the dialog with 1. Reading on a tick shows the widgets of the
// running dialog, not the state inside the call that filled them.
LRESULT ComboRefillProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        win::SetDialogUserData(dialog, lParam);
        DisplayTestFillCombo(dialog, {u"800 x 600", u"1024 x 768"});
        win::SetDialogTimer(dialog, 1, 50);
        return 1;
    }
    if (message != WM_TIMER) return 0;
    auto& state = *reinterpret_cast<combo_refill_t*>(win::GetDialogUserData(dialog));
    // Recorded before any refill, so entry 0 holds the first texts and entry 1 what the refill
    // left on the screen.
    state.seen.push_back(ShownComboTexts());
    // The counter goes up before the comparison: tick 1 gives 1 and refills, tick 2 gives 2 and
    // ends the dialog.
    if (++state.round == 1) DisplayTestFillCombo(dialog, {u"1280 x 720", u"1920 x 1080"});
    else win::EndDialog(dialog, 1);
    return 1;
}

// Runs each test with the GTK dialog backend on a started window system. The backend choice
// outlasts a test, so it is put back afterwards.
class DialogOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here returns from SetUp and keeps the test body from running, so a machine
        // without a display reports a skip and not a failure.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string error;
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::sdl, &error)) << error;
        win::SetDialogBackend(win::dialog_backend_kind_t::gtk);
    }
    // Googletest runs this after a skip or a failed assertion in SetUp too, so both calls can come
    // without a window system having been started.
    void TearDown() override
    {
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        win::ShutdownWindowSystem();
    }
};

// Both fills have two items, so a view that compared only the number of items would go on showing
// the old texts.
TEST_F(DialogOnDisplay, AComboRefilledWithAsManyOtherItemsShowsTheNewTexts)
{
    win::dialog_template_t dialog;
    dialog.title = u"Modes";
    dialog.width = 160;
    dialog.height = 40;
    dialog.controls.push_back({kDisplayComboId, win::control_kind_t::combo_box, u"", RECT{8, 8, 152, 22}, 0});
    combo_refill_t state;
    ASSERT_EQ(win::DialogBoxParam(dialog, nullptr, ComboRefillProc, reinterpret_cast<LPARAM>(&state)), 1);
    // Must stop the test on failure, since the next lines index both entries.
    ASSERT_EQ(state.seen.size(), 2u);
    EXPECT_EQ(state.seen[0], (std::vector<std::string>{"800 x 600", "1024 x 768"}));
    EXPECT_EQ(state.seen[1], (std::vector<std::string>{"1280 x 720", "1920 x 1080"}));
}

// Captions of buttons and check boxes sit in a label inside the widget, so the recursion finds
// them as well as plain labels. GTK keeps ownership of the text it returns; the vector stores a
// copy.
void CollectShownTexts(GtkWidget* widget, gpointer data)
{
    auto& texts = *static_cast<std::vector<std::string>*>(data);
    if (GTK_IS_LABEL(widget)) texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectShownTexts, data);
}

// What the labels of the shown windows read (a label's text without its mnemonic mark).
std::vector<std::string> ShownLabelTexts()
{
    std::vector<std::string> texts;
    WalkShownWindows(CollectShownTexts, &texts);
    return texts;
}

// Uses the number of snapshots as its round counter. The first tick records the template's texts
// and then sets three new ones; the second records those and ends the dialog with 1.
LRESULT MnemonicProbeProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        win::SetDialogUserData(dialog, lParam);
        win::SetDialogTimer(dialog, 1, 50);
        return 1;
    }
    if (message != WM_TIMER) return 0;
    auto& seen = *reinterpret_cast<std::vector<std::vector<std::string>>*>(win::GetDialogUserData(dialog));
    // The snapshot must precede the changes below, or the template's own texts would never be
    // seen.
    seen.push_back(ShownLabelTexts());
    // Texts set while the dialog runs are marked the same way.
    if (seen.size() == 1) {
        win::SetDlgItemText(dialog, 11, u"Mouse &wheel");
        win::SetDlgItemText(dialog, 12, u"Change the &language");
        win::SetDlgItemText(dialog, 13, u"&Port");
    } else {
        win::EndDialog(dialog, 1);
    }
    return 1;
}

// Win32 texts mark a key with "&" ("&&" is an ampersand): labels, check boxes and buttons show
// the text without the mark, as the player reads it on Windows.
TEST_F(DialogOnDisplay, MnemonicMarksOfLabelsCheckBoxesAndButtonsAreNotShown)
{
    win::dialog_template_t dialog;
    dialog.title = u"Marks";
    dialog.width = 200;
    dialog.height = 100;
    dialog.controls.push_back({10, win::control_kind_t::static_text, u"User &name", RECT{8, 8, 190, 18}, 0});
    dialog.controls.push_back({11, win::control_kind_t::check_box, u"&Full screen", RECT{8, 20, 190, 30}, 0});
    // A doubled mark has to come out as one ampersand, giving "Fish & chips", and must not mark
    // the space after it.
    dialog.controls.push_back({12, win::control_kind_t::button, u"Fish && chips", RECT{8, 32, 190, 46}, 0});
    // Only the mark goes and the brackets stay: "(&F)" reads "(F)". The characters before it take
    // several bytes each in UTF-8, so the text also has to survive the conversion.
    dialog.controls.push_back({13, win::control_kind_t::check_box, u"フルスクリーンで表示(&F)", RECT{8, 48, 190, 58}, 0});
    // GTK's own mnemonic mark is the underscore, so one in a Win32 text has to be kept as a plain
    // character.
    dialog.controls.push_back({14, win::control_kind_t::static_text, u"snake_case", RECT{8, 60, 190, 70}, 0});
    std::vector<std::vector<std::string>> seen;
    ASSERT_EQ(win::DialogBoxParam(dialog, nullptr, MnemonicProbeProc, reinterpret_cast<LPARAM>(&seen)), 1);
    ASSERT_EQ(seen.size(), 2u);
    // Looks for an exact entry anywhere in the list, so neither the order of the widgets nor other
    // labels in the window matter.
    const auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    for (const char* text : {"User name", "Full screen", "Fish & chips", "フルスクリーンで表示(F)", "snake_case"})
        EXPECT_TRUE(has(seen[0], text)) << text;
    // Controls 10 and 14 were not set again, so their template texts are expected in the second
    // snapshot too.
    for (const char* text : {"User name", "Mouse wheel", "Change the language", "Port", "snake_case"})
        EXPECT_TRUE(has(seen[1], text)) << text;
}

struct placed_t {
    std::string text;
    GtkAllocation place;
};

// Picks the visible direct children of a GtkFixed, which are the controls' outer widgets, and
// takes each one's allocation. A widget is recorded before its children are walked, and the test
// relies on the entries coming in template order.
void CollectPlaces(GtkWidget* widget, gpointer data)
{
    auto& places = *static_cast<std::vector<placed_t>*>(data);
    if (GTK_IS_FIXED(gtk_widget_get_parent(widget)) && gtk_widget_get_visible(widget)) {
        // A button or check box carries its caption in a child label, while a static text is the
        // label itself. Where there is no label, as with an edit, the text stays empty.
        GtkWidget* label = GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
        GtkAllocation place;
        gtk_widget_get_allocation(widget, &place);
        places.push_back({label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "", place});
    }
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectPlaces, data);
}

// Takes one snapshot on the first timer tick and ends the dialog. Waiting for a tick matters
// because GTK gives widgets their allocations during layout, not when they are created.
LRESULT PlaceProbeProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        win::SetDialogUserData(dialog, lParam);
        win::SetDialogTimer(dialog, 1, 200);
        return 1;
    }
    if (message != WM_TIMER) return 0;
    WalkShownWindows(CollectPlaces, reinterpret_cast<gpointer>(win::GetDialogUserData(dialog)));
    win::EndDialog(dialog, 1);
    return 1;
}

// Each control is drawn in the place its template gives it, as on Windows, whatever its text and
// the desktop theme: a text too long for it is cut short rather than the control growing over
// its neighbours, and a row of 14 dialog units holds a button.
TEST_F(DialogOnDisplay, ControlsKeepTheirTemplatePlacesWhateverTheirTexts)
{
    win::dialog_template_t dialog;
    dialog.title = u"Places";
    dialog.font = u"Segoe UI";
    dialog.width = 200;
    dialog.height = 120;
    // Kept apart from the template so that the rectangles can be compared with the measured places
    // once the dialog has closed.
    const std::vector<win::dialog_control_t> controls = {
        {1, win::control_kind_t::button, u"Reset the resolution", RECT{10, 60, 92, 74}, 0},
        {2, win::control_kind_t::button, u"Standard settings", RECT{96, 60, 178, 74}, 0},
        {3, win::control_kind_t::check_box, u"Check for &updates each time the game starts", RECT{10, 80, 100, 90}, 0},
        {4, win::control_kind_t::static_text, u"A label far longer than its place", RECT{10, 94, 60, 104}, 0},
        {5, win::control_kind_t::edit, u"", RECT{110, 80, 190, 93}, 0},
        {6, win::control_kind_t::combo_box, u"", RECT{110, 96, 190, 110}, 0},
        // A text of several lines wraps within its place, neither as wide as its one line nor
        // as tall as its narrowest wrapping.
        {7, win::control_kind_t::static_text,
         u"A warning of several sentences, each of them long enough to run far past the width of "
         u"the dialog on one line. It wraps within its box. It is cut at the box's last line when "
         u"there is more of it than the box can hold, as a text on Windows is.",
         RECT{10, 4, 190, 40}, 0},
    };
    dialog.controls = controls;
    std::vector<placed_t> places;
    ASSERT_EQ(win::DialogBoxParam(dialog, nullptr, PlaceProbeProc, reinterpret_cast<LPARAM>(&places)), 1);
    // The loop pairs control i with place i, so it needs exactly one recorded widget for each
    // control.
    ASSERT_EQ(places.size(), controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const RECT& r = controls[i].rect;
        SCOPED_TRACE(controls[i].id);
        // The backend's dialog unit: 7/4 pixels across, 15/8 down.
        EXPECT_EQ(places[i].place.x, r.left * 7 / 4);
        // Integer arithmetic that multiplies first: the first button's top of 60 gives 900 / 8 =
        // 112, and its left of 10 gives 70 / 4 = 17.
        EXPECT_EQ(places[i].place.y, r.top * 15 / 8);
        // The width is scaled from the difference and not from the scaled edges. For the first
        // button 82 * 7 / 4 = 143, whereas 161 - 17 would give 144.
        EXPECT_EQ(places[i].place.width, (r.right - r.left) * 7 / 4);
        // The first button is 14 units high, which gives 210 / 8 = 26 pixels.
        EXPECT_EQ(places[i].place.height, (r.bottom - r.top) * 15 / 8);
    }
}

// Holds plain values copied out of the widgets, because the test looks at them after the dialog
// has ended.
struct check_shown_t {
    std::string text;
    int width = 0;      // the check box's allocation
    int height = 0;
    int textWidth = 0;  // the whole text in the label's font
    bool cut = false;   // the label ends in an ellipsis
};

// Measures each check box twice: the place it was given, and the width its caption would take
// without a limit. Comparing the two shows whether a fitted box has room for its text.
void CollectCheckBoxes(GtkWidget* widget, gpointer data)
{
    auto& shown = *static_cast<std::vector<check_shown_t>*>(data);
    if (GTK_IS_CHECK_BUTTON(widget)) {
        // Relies on the check box holding its caption directly as a label; any other child would
        // make the cast wrong.
        GtkLabel* label = GTK_LABEL(gtk_bin_get_child(GTK_BIN(widget)));
        GtkAllocation place;
        gtk_widget_get_allocation(widget, &place);
        // A fresh layout has no width limit, so it measures the full text even where the label's
        // own layout is cut. Making it from the label gives it the label's font.
        PangoLayout* whole = gtk_widget_create_pango_layout(GTK_WIDGET(label), gtk_label_get_text(label));
        int textWidth = 0;
        pango_layout_get_pixel_size(whole, &textWidth, nullptr);
        // The fresh layout belongs to this function and is released here; the one asked of the
        // label below belongs to the label and is not.
        g_object_unref(whole);
        shown.push_back({gtk_label_get_text(label), place.width, place.height, textWidth,
                         pango_layout_is_ellipsized(gtk_label_get_layout(label)) != FALSE});
    }
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectCheckBoxes, data);
}

// The tab control that hosts the page, followed by a fitted check box on the dialog, a fitted one
// on the page, and one left alone for comparison.
constexpr int kFitTabs = 1270;
constexpr int kFittedCheck = 1203;
constexpr int kPageFittedCheck = 1307;
constexpr int kUnfittedCheck = 1206;

// The page needs no behaviour of its own: FitProbeProc fits its check box from outside.
LRESULT FitPageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Creates the page and fits both check boxes during initialisation, then measures all check boxes
// on the first tick, when layout has been done.
LRESULT FitProbeProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        win::SetDialogUserData(dialog, lParam);
        win::dialog_template_t page;
        page.controls = {{kPageFittedCheck, win::control_kind_t::check_box, u"Male voices of every character",
                          RECT{6, 4, 46, 14}, 0}};
        // The page has to exist before its check box can be looked up, and that lookup goes
        // through the page's handle, not the dialog's.
        const HWND shown = win::CreateChildDialog(page, dialog, kFitTabs, FitPageProc, 0);
        EXPECT_TRUE(win::FitControlToText(win::GetDlgItem(shown, kPageFittedCheck)));
        EXPECT_TRUE(win::FitControlToText(win::GetDlgItem(dialog, kFittedCheck)));
        win::SetDialogTimer(dialog, 1, 200);
        return 1;
    }
    if (message != WM_TIMER) return 0;
    WalkShownWindows(CollectCheckBoxes, reinterpret_cast<gpointer>(win::GetDialogUserData(dialog)));
    win::EndDialog(dialog, 1);
    return 1;
}

// A check box that titles a group is fitted to its text in the font it is drawn in, on a dialog
// and on a page: the whole caption shows, where the same caption left at its template width is
// cut short.
TEST_F(DialogOnDisplay, ACheckBoxFittedToItsTextShowsItsWholeCaption)
{
    win::dialog_template_t dialog;
    dialog.title = u"Fit";
    dialog.font = u"Segoe UI";
    dialog.width = 300;
    dialog.height = 140;
    // Both check boxes are 40 units wide, 70 pixels at 7/4 to the unit, which is too little for
    // their captions.
    dialog.controls = {
        {kFittedCheck, win::control_kind_t::check_box, u"Move the cursor onto the &default button", RECT{10, 4, 50, 14}, 0},
        {kUnfittedCheck, win::control_kind_t::check_box, u"Balloon help over every control", RECT{160, 4, 200, 14}, 0},
        {kFitTabs, win::control_kind_t::tab, u"", RECT{4, 20, 296, 136}, 0},
    };
    std::vector<check_shown_t> shown;
    ASSERT_EQ(win::DialogBoxParam(dialog, nullptr, FitProbeProc, reinterpret_cast<LPARAM>(&shown)), 1);
    // Two check boxes from the dialog and one from the page; a smaller number would mean that the
    // page was not shown.
    ASSERT_EQ(shown.size(), 3u);
    for (const check_shown_t& check : shown) {
        SCOPED_TRACE(check.text);
        // The collector records no ids, so the unfitted check box is known by its caption.
        if (check.text == "Balloon help over every control") {
            EXPECT_TRUE(check.cut) << "left at its template width";
            continue;
        }
        EXPECT_FALSE(check.cut) << check.width << " pixels for a text of " << check.textWidth;
        // The tick mark needs room beside the text, reckoned here as a square of the control's
        // height.
        EXPECT_GE(check.width, check.textWidth + check.height);
    }
}

// A port that takes connections and counts them, answering nothing.
class WebViewPortCounter {
public:
    // Binds to the loopback address with port 0, so the system picks a free port and test runs
    // side by side do not collide. The chosen port is then read back for the page's links.
    WebViewPortCounter()
    {
        // Non-blocking, so that accept fails at once when nobody is waiting; a blocking one would
        // stall the dialog's timer procedure.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // The counter owns the listening socket and the accepted ones, so it is handed on by pointer.
    ~WebViewPortCounter()
    {
        for (int client : clients_) ::close(client);
        ::close(fd_);
    }
    int Port() const { return port_; }
    // Accepts all waiting connections and returns the total since construction. A bare TCP
    // connection counts, so an https: request shows up without any TLS handshake being answered.
    // Accepted sockets stay open until the counter goes.
    int Connections()
    {
        for (int client = ::accept(fd_, nullptr, nullptr); client >= 0; client = ::accept(fd_, nullptr, nullptr))
            clients_.push_back(client);
        return static_cast<int>(clients_.size());
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> clients_;
};

// Points to counters owned by the test, which outlive the modal dialog.
struct web_page_probe_t {
    WebViewPortCounter* plain = nullptr;
    WebViewPortCounter* secure = nullptr;
    std::u16string address;
    std::u16string folder;
    int rounds = 0;
};

constexpr int kDisplayWebViewId = 1297;

// Shows the page at initialisation and polls on each tick. It ends at tick 21 at the earliest,
// once the secure port has a connection, and at tick 301 in any case, so a page that never loads
// fails the test instead of hanging it.
LRESULT WebViewProbeProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        win::SetDialogUserData(dialog, lParam);
        const auto& probe = *reinterpret_cast<web_page_probe_t*>(lParam);
        win::ShowDlgWebPage(dialog, kDisplayWebViewId, {probe.address, probe.folder, 1.0, {}, {}, {}});
        win::SetDialogTimer(dialog, 1, 50);
        return 1;
    }
    if (message != WM_TIMER) return 0;
    auto& probe = *reinterpret_cast<web_page_probe_t*>(win::GetDialogUserData(dialog));
    // The https: picture is asked for once the page is read; the plain one would be by then.
    if (++probe.rounds > 300 || (probe.secure->Connections() > 0 && probe.rounds > 20)) win::EndDialog(dialog, 1);
    return 1;
}

TEST_F(DialogOnDisplay, AWebPageLoadsPicturesOverHttpsOnly)
{
    WebViewPortCounter plain, secure;
    // The process id keeps runs in parallel out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rothmel-web-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so the page is complete on
    // disk before the dialog opens it.
    std::ofstream(folder / "index.html")
        << "<html><body><h1>News</h1><img src=\"http://127.0.0.1:" << plain.Port() << "/a.png\">"
        << "<img src=\"https://127.0.0.1:" << secure.Port() << "/b.png\"></body></html>";
    web_page_probe_t probe{&plain, &secure, win::Utf16FromUtf8("file://" + (folder / "index.html").string()),
                       win::Utf16FromUtf8(folder.string())};
    win::dialog_template_t dialog;
    dialog.title = u"News";
    dialog.width = 200;
    dialog.height = 150;
    dialog.controls.push_back({kDisplayWebViewId, win::control_kind_t::web_view, u"", RECT{0, 0, 200, 150}, 0});
    win::DialogBoxParam(dialog, nullptr, WebViewProbeProc, reinterpret_cast<LPARAM>(&probe));
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // folder behind.
    std::filesystem::remove_all(folder);
    // Proves that the page was read and its pictures requested; without it, a count of zero on the
    // plain port would mean nothing.
    ASSERT_GT(secure.Connections(), 0) << "the page was not shown";
    EXPECT_EQ(plain.Connections(), 0) << "a plain http: picture was fetched";
}

}  // namespace

namespace {

// Without the web view's library a page shows a line saying so, and each address it is asked for
// fails once with the reason, as a page that cannot load reports it.
TEST_F(DialogOnDisplay, WithoutTheWebViewLibraryAPageSaysSoAndEachAddressFailsOnce)
{
    // No dialog is opened here and the widget is made directly, so GTK has to be initialised
    // first.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    // Only the error is filled in, standing for a library that could not be loaded.
    win::dialog_detail::web_view_entries_t missing;
    missing.error = "librothmel_web_view.so: not found";
    std::vector<std::u16string> failures;
    win::dialog_detail::control_state_t control;
    control.web = win::web_page_t{u"https://example.org/a", u"", 1.0, {}, {},
                                  [&](std::u16string_view error) { failures.emplace_back(error); }};
    GtkWidget* line = win::dialog_detail::MakeWebViewWith(missing, control);
    ASSERT_TRUE(GTK_IS_LABEL(line));
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(line)), "This page cannot be shown.");
    // A new widget has a floating reference that a container would normally take. None does here,
    // so the test takes it and gives it up at the end.
    g_object_ref_sink(line);
    control.widget = line;

    win::dialog_detail::SyncWebViewWith(missing, control);
    // The second call for an unchanged address must stay silent, so the three calls give two
    // failures: one for each address.
    win::dialog_detail::SyncWebViewWith(missing, control);
    control.web->address = u"https://example.org/b";
    win::dialog_detail::SyncWebViewWith(missing, control);
    EXPECT_EQ(failures, (std::vector<std::u16string>{u"librothmel_web_view.so: not found",
                                                     u"librothmel_web_view.so: not found"}));
    g_object_unref(line);
}

}  // namespace
