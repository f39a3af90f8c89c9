// The battle's message history: every logged text in the order the battle logic produced it,
// the band that shows new lines (through the log book) and the history window the player opens
// and closes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "presentation/hud/hud_text.h"
#include "presentation/hud/hud_window.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

class dynamic_log_t;

inline constexpr std::int32_t kHistoryInputOrder = static_cast<std::int32_t>(0x80000005u);
inline constexpr std::int32_t kHistoryDrawOrder = 0x7FFF800F;

struct log_entry_t {
    std::uint64_t key = 0;  // the order key the log command passed
    hud_string_t text;
};

// The history window: one row per entry under a header counting them; closed by cancel or the
// close button, after which the on-close function runs once.
class stable_log_t : public suicider::node_t, public suicider::has_on_suicide, public has_menu_t {
public:
    stable_log_t(const pre_shared::self_t<stable_log_t>& self, core::core_t& core, std::int32_t mode,
                 std::function<void()> on_close, const std::vector<log_entry_t>& history);

    void on_suicide(bool forced) override;

    const std::shared_ptr<widget::menu::menu_t>& menu() const { return menu_; }

private:
    core::core_t* core_;
    std::shared_ptr<widget::menu::menu_t> menu_;
    std::function<void()> on_close_;
};

// The logs a cockpit owns: the pooled history, the live band and the narrow leases.
class log_book_t {
public:
    explicit log_book_t(core::core_t& core) : core_(&core) {}

    // Logs one message; a text empty after trimming is dropped unless its hold lives, and then
    // keeps an empty line in the band without a history entry.
    void add_log(std::uint64_t key, hud_string_t text, std::weak_ptr<void> hold);
    // While the caller keeps the token, bands use the narrow layout.
    std::shared_ptr<int> narrow_log();
    // Empty (and nothing made) when the history is empty.
    std::weak_ptr<stable_log_t> open_log_history(std::int32_t mode, std::function<void()> on_close);
    // One line per entry: the key in decimal, ": ", the text and "\r\n".
    void write_log_history(std::u16string& out);
    const std::vector<log_entry_t>& sorted_log_history();

    std::shared_ptr<dynamic_log_t> current_log() const;

private:
    core::core_t* core_;
    std::unordered_set<hud_string_t> pool_;
    std::vector<log_entry_t> history_;
    bool unsorted_ = false;
    std::weak_ptr<dynamic_log_t> current_;
};

}  // namespace rothmel::Interface
