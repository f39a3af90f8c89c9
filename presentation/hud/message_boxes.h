// The HUD's two small modal boxes on the widget menu: a notice that waits for a confirm or a
// cancel, and a yes/no question. Both answer with "se001" or "se002", close themselves and then
// call their creator's function; a core shutting down silences both.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "presentation/hud/hud_text.h"
#include "presentation/hud/hud_window.h"

namespace rothmel::core {
class core_t;
struct frame_t;
}  // namespace rothmel::core

namespace rothmel::Interface {

inline constexpr std::int32_t kMessageBoxDrawOrder = 0x7FFFFF83;

class notice_msgbox_t : public suicider::node_t, public suicider::has_on_suicide, public has_menu_t {
public:
    // An empty text makes no window: the box never opens and on-close is never called.
    static std::weak_ptr<notice_msgbox_t> create(core::core_t& core, const hud_string_t& text, std::function<void()> on_close,
                                                 float offset);
    static std::weak_ptr<notice_msgbox_t> create_from_text_id(core::core_t& core, std::int32_t text_id,
                                                              std::function<void()> on_close);

    notice_msgbox_t(const pre_shared::self_t<notice_msgbox_t>& self, core::core_t& core, const hud_string_t& text,
                    std::function<void()> on_close, float offset);

    void on_suicide(bool forced) override;

    const std::shared_ptr<widget::menu::menu_t>& menu() const { return menu_; }

private:
    core::core_t* core_;
    std::shared_ptr<widget::menu::menu_t> menu_;
    bool decided_ = false;
    std::function<void()> on_close_;
};

// Y and N move the cursor to the yes or the no row; only a decide answers.
class query_msgbox_t : public suicider::node_t, public suicider::has_on_suicide, public inputter::node_t, public has_menu_t {
public:
    // An empty yes text stands for the battle's own yes label.
    static std::weak_ptr<query_msgbox_t> create(core::core_t& core, const hud_string_t& question, const hud_string_t& yes_text,
                                                std::function<void(bool)> result, bool default_yes);
    static std::weak_ptr<query_msgbox_t> create_default(core::core_t& core, const hud_string_t& question,
                                                        std::function<void(bool)> result, bool default_yes);

    query_msgbox_t(const pre_shared::self_t<query_msgbox_t>& self, core::core_t& core, const hud_string_t& question,
                   const hud_string_t& yes_text, std::function<void(bool)> result, bool default_yes);

    void on_suicide(bool forced) override;
    // The Y and N keys.
    void input(core::frame_t& frame) override;

    const std::shared_ptr<widget::menu::menu_t>& menu() const { return menu_; }

private:
    core::core_t* core_;
    std::shared_ptr<widget::menu::menu_t> menu_;
    bool default_yes_;
    bool answer_ = false;
    std::function<void(bool)> result_;
};

}  // namespace rothmel::Interface
