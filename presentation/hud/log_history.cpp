/*
 * Collects battle messages, passes them to the live band and lists them in the history window.
 * add_log appends in arrival order and only marks the history unsorted; opening the window or
 * writing the dump sorts it by key first. The band is held weakly and made again when a line
 * arrives after it has gone. The window copies the entries into menu rows on construction, so
 * later messages don't appear in a window that is already open.
 */
#include "presentation/hud/log_history.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "framework/core.h"
#include "presentation/hud/hud_object.h"
#include "presentation/hud/hud_services.h"
#include "presentation/hud/message_log.h"

namespace rothmel::Interface {

namespace {

constexpr std::size_t kDumpCapacity = 65535;

// Up and down scroll the list a row at a time instead of moving a cursor.
bool history_filter(core::frame_t&, menu2::CMenu2&, menu2::Input_ID& action, bool&, bool&)
{
    if (action == menu2::Up)
        action = menu2::StepUp;
    else if (action == menu2::Down)
        action = menu2::StepDown;
    return false;
}

}  // namespace

stable_log_t::stable_log_t(const pre_shared::self_t<stable_log_t>& self, core::core_t& core, std::int32_t mode,
                           std::function<void()> on_close, const std::vector<cockpit_t::log_entry_t>& history)
    : core_(&core), on_close_(std::move(on_close))
{
    menu_ = std::make_shared<widget::menu::menu_t>(kHistoryInputOrder, 17, false, D3DXVECTOR2(NAN, NAN), 850.0f, 20, 0, 0);
    widget::menu::menu_t& menu = *menu_;
    menu.set_order(kHistoryDrawOrder, 1.0f);
    menu.add_label_row(format_count_header(hud_battle_text(0, 19), history.size()));
    for (const cockpit_t::log_entry_t& entry : history)
        menu.add_item_styled(-1, std::u16string(entry.text.view()), any::CAny());
    menu.set_line_spacing(140);
    // The header is the menu's first row; mode 0 leaves the list without a visible cursor.
    if (mode > 0)
        menu.set_pending_cursor_row(1);
    menu.grid().SetCursorAppearance(nullptr);
    menu.add_close_button(any::CAny());
    menu.input_filter = history_filter;
    // The menu belongs to the window, so a shared pointer captured in its cancel handler would
    // form a cycle and keep both alive.
    const std::weak_ptr<stable_log_t> weak(self.reference());
    menu.on_cancel = [weak](core::frame_t&, menu2::CMenu2Item*, const any::CAny*, bool) {
        play_hud_sound(u"se002");
        if (const std::shared_ptr<stable_log_t> window = weak.lock())
            window->suicide();
        return true;
    };
    register_menu(core, menu_);
    enter_core(core, self);
}

void stable_log_t::on_suicide(bool forced)
{
    if (!forced && on_close_) {
        // The callback leaves the member before it runs, so a nested call to this method finds
        // nothing left to call. A forced end skips the callback.
        const std::function<void()> close = std::move(on_close_);
        on_close_ = nullptr;
        close();
    }
}

void cockpit_t::add_log(std::uint64_t key, basic_string_t<char16_t> text, std::weak_ptr<void> hold)
{
    trim_text(text);
    // A blank text still goes on to the band while its hold lives, as an empty line without a
    // history entry.
    if (text.empty() && hold.expired())
        return;
    hud_string_t pooled;
    if (!text.empty()) {
        // For a repeated text, insert returns the element already in the pool, so equal messages
        // draw on one entry.
        pooled = *text_pool.insert(std::move(text)).first;
        history.push_back({key, pooled});
        history_unsorted = true;
        // The debug log follows the battle log, so that a session can be read back line by line.
        DebugPrintfW(u"battle log: %s", pooled.c_str());
    }
    std::shared_ptr<dynamic_log_t> log = current_log.lock();
    if (!log) {
        log = make_pre_shared<dynamic_log_t>(*core);
        current_log = log;
    }
    log->add_line(pooled, std::move(hold));
}

// Callers share one token through a weak anchor, so the lease ends when the last of them lets go.
// A band that already exists is told directly.
std::shared_ptr<int> cockpit_t::narrow_log()
{
    std::weak_ptr<int>& anchor = dynamic_log_t::narrow_anchor();
    std::shared_ptr<int> token = anchor.lock();
    if (!token) {
        token = std::make_shared<int>(0);
        anchor = token;
    }
    if (const std::shared_ptr<dynamic_log_t> log = current_log.lock())
        log->set_narrow();
    return token;
}

// The stable sort keeps entries with equal keys in arrival order: keys 7, 3, 7 become 3, then the
// first 7, then the second. The returned reference is to the live vector, which the next add_log
// may reallocate.
const std::vector<cockpit_t::log_entry_t>& cockpit_t::sorted_log_history()
{
    if (history_unsorted) {
        history_unsorted = false;
        std::stable_sort(history.begin(), history.end(), [](const log_entry_t& a, const log_entry_t& b) { return a.key < b.key; });
    }
    return history;
}

std::weak_ptr<stable_log_t> cockpit_t::open_log_history(std::int32_t mode, std::function<void()> on_close)
{
    // With no history the on_close function is dropped without being called, so a caller waiting
    // for it must check the returned pointer.
    if (history.empty())
        return {};
    return make_pre_shared<stable_log_t>(*core, mode, std::move(on_close), sorted_log_history());
}

// Appends to whatever out already holds. Key 12 with the text Hit gives "12: Hit" and a line end.
void cockpit_t::write_log_history(std::u16string& out)
{
    for (const log_entry_t& entry : sorted_log_history()) {
        const std::string number = std::to_string(entry.key);
        out.append(number.begin(), number.end());
        out += u": ";
        out += copy_by_graphemes(entry.text.view(), kDumpCapacity);
        out += u"\r\n";
    }
}

}  // namespace rothmel::Interface
