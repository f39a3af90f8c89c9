/*
 * Builds two modal boxes on a shared kind of menu and turns a decide or cancel into one call back
 * to the creator. Each constructor fills the menu, hangs callbacks on it that hold the box weakly,
 * and gives ownership to the core's keeper, which is why the factories return only a weak pointer.
 * A callback stores the outcome first and then goes through close_box; on_suicide reads that
 * outcome to choose the sound and, for the question, the argument.
 */
#include "presentation/hud/message_boxes.h"

#include <cmath>

#include "app/frame_step.h"
#include "base/numeric.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "input/input_devices.h"
#include "presentation/hud/click_wait.h"
#include "presentation/hud/hud_services.h"

namespace rothmel::Interface {

namespace {

constexpr std::uint32_t kPlusLineStyle = 0x41A;
constexpr std::uint32_t kLineStyle = 0x1A;
constexpr D3DCOLOR kQuestionColour = 0xFF00FFFF;
// The header is the menu's first row, so the answers are rows 1 and 2.
constexpr std::int32_t kYesRow = 1;
constexpr std::int32_t kNoRow = 2;

std::shared_ptr<widget::menu::menu_t> make_box_menu()
{
    auto menu = std::make_shared<widget::menu::menu_t>(kModalInputOrder, 25, false, D3DXVECTOR2(NAN, NAN), NAN, -1, 0, 0);
    menu->set_icon_sheet(u"battle\\bt_icons16");
    menu->set_order(kMessageBoxDrawOrder, 1.0f);
    menu->activate();
    return menu;
}

// Uses up the press that closed the box, then removes the box.
void close_box(core::core_t& core, core::frame_t& frame, suicider::node_t& box)
{
    // The question box's input() returns early while this flag is off, so the press that closed a
    // box is not read there again in the same frame. Callers hold a locked shared_ptr across this
    // call, which keeps the box alive until suicide() has returned.
    frame.input_enabled = false;
    core.suppress_input();
    box.suicide();
}

}  // namespace

std::weak_ptr<notice_msgbox_t> notice_msgbox_t::create(core::core_t& core, const hud_string_t& text,
                                                       std::function<void()> on_close, float offset)
{
    return make_pre_shared<notice_msgbox_t>(core, text, std::move(on_close), offset);
}

std::weak_ptr<notice_msgbox_t> notice_msgbox_t::create_from_text_id(core::core_t& core, std::int32_t text_id,
                                                                    std::function<void()> on_close)
{
    return create(core, hud_string_t::from_std_wstring(hud_battle_text(0, text_id)), std::move(on_close), 0.0f);
}

notice_msgbox_t::notice_msgbox_t(const pre_shared::self_t<notice_msgbox_t>& self, core::core_t& core, const hud_string_t& text,
                                 std::function<void()> on_close, float offset)
    : core_(&core), on_close_(std::move(on_close))
{
    // Leaving here skips the keeper's adoption, so nothing holds the box once creation ends, and
    // menu_ stays null.
    if (text.empty())
        return;
    menu_ = make_box_menu();
    widget::menu::menu_t& menu = *menu_;
    for (const std::u16string& line : split_box_lines(text.view())) {
        // A leading plus is a style mark and is cut off: "+Saved" becomes the row "Saved". The
        // empty() test must come first, because front() on an empty string is undefined.
        if (!line.empty() && line.front() == u'+')
            menu.add_item(line.substr(1), any::CAny(), std::nullopt, kPlusLineStyle);
        else
            menu.add_item_styled(-1, line, any::CAny(), std::nullopt, kLineStyle);
    }
    menu.grid().SetCursorAppearance(nullptr);
    menu.grid().decide_without_cell = true;
    // The offset is a fraction of 640 units: 0.25 moves the menu 160 to the right, and the sum is
    // then rounded to a whole number. An offset of zero leaves the position unrounded.
    if (offset != 0.0f)
        menu.position.x = round_half_even_float(offset * 640.0f + menu.position.x);
    // The box owns the menu and the menu owns these callbacks, so capturing a shared_ptr here
    // would form a cycle that keeps both alive.
    const std::weak_ptr<notice_msgbox_t> weak(self.reference());
    menu.on_decide = [weak](core::frame_t& frame, menu2::CMenu2Item*, const any::CAny*, bool) {
        if (const std::shared_ptr<notice_msgbox_t> box = weak.lock()) {
            // Must be set before close_box, since on_suicide tells a confirm from a cancel by this
            // flag alone.
            box->decided_ = true;
            close_box(*box->core_, frame, *box);
        }
        return true;
    };
    menu.on_cancel = [weak](core::frame_t& frame, menu2::CMenu2Item*, const any::CAny*, bool) {
        if (const std::shared_ptr<notice_msgbox_t> box = weak.lock())
            close_box(*box->core_, frame, *box);
        return true;
    };
    register_menu(core, menu_);
    // From here on the keeper's reference keeps the box alive; the weak pointer given to the
    // creator does not.
    core.keeper.adopt(std::shared_ptr<notice_msgbox_t>(self.reference()));
}

void notice_msgbox_t::on_suicide(bool forced)
{
    if (forced)
        return;
    play_hud_sound(decided_ ? u"se001" : u"se002");
    if (on_close_) {
        // The function is moved out and the member cleared before the call, so the callback can
        // run at most once even if it reaches this box again. A moved-from std::function has an
        // unspecified state, hence the explicit nullptr.
        const std::function<void()> close = std::move(on_close_);
        on_close_ = nullptr;
        close();
    }
}

std::weak_ptr<query_msgbox_t> query_msgbox_t::create(core::core_t& core, const hud_string_t& question,
                                                     const hud_string_t& yes_text, std::function<void(bool)> result,
                                                     bool default_yes)
{
    return make_pre_shared<query_msgbox_t>(core, question, yes_text, std::move(result), default_yes);
}

std::weak_ptr<query_msgbox_t> query_msgbox_t::create_default(core::core_t& core, const hud_string_t& question,
                                                             std::function<void(bool)> result, bool default_yes)
{
    return create(core, question, hud_string_t(), std::move(result), default_yes);
}

query_msgbox_t::query_msgbox_t(const pre_shared::self_t<query_msgbox_t>& self, core::core_t& core, const hud_string_t& question,
                               const hud_string_t& yes_text, std::function<void(bool)> result, bool default_yes)
    : inputter::node_t(kModalInputOrder), core_(&core), default_yes_(default_yes), result_(std::move(result))
{
    menu_ = make_box_menu();
    widget::menu::menu_t& menu = *menu_;
    // The question has to be added first: kYesRow and kNoRow count from this row as 0.
    menu.add_label_row(std::u16string(question.view()), kQuestionColour);
    menu.add_item(yes_text.empty() ? hud_battle_text(0, 1) : std::u16string(yes_text.view()), any::CAny(true));
    menu.add_item(hud_battle_text(0, 2), any::CAny());
    menu.set_pending_cursor_row(default_yes_ ? kYesRow : kNoRow);
    const std::weak_ptr<query_msgbox_t> weak(self.reference());
    menu.on_decide = [weak](core::frame_t& frame, menu2::CMenu2Item*, const any::CAny* value, bool) {
        if (const std::shared_ptr<query_msgbox_t> box = weak.lock()) {
            // The yes row carries true and the no row an empty value, so a missing or empty value
            // counts as no.
            box->answer_ = value != nullptr && (value->AsBool() || value->ReadInt() != 0);
            close_box(*box->core_, frame, *box);
        }
        return true;
    };
    menu.on_cancel = [weak](core::frame_t& frame, menu2::CMenu2Item*, const any::CAny*, bool) {
        if (const std::shared_ptr<query_msgbox_t> box = weak.lock())
            close_box(*box->core_, frame, *box);
        return true;
    };
    register_menu(core, menu_);
    const std::shared_ptr<query_msgbox_t> owner(self.reference());
    core.inputters.add(std::shared_ptr<inputter::node_t>(owner));
    core.keeper.adopt(owner);
}

void query_msgbox_t::input(core::frame_t& frame)
{
    if (!frame.input_enabled)
        return;
    // These are the virtual-key codes of Y and N. If both go down in one frame, yes wins, because
    // N is tested only when Y was not pressed.
    const bool yes = key_went_down(0x59);
    if (!yes && !key_went_down(0x4E))
        return;
    menu_->set_pending_cursor_row(yes ? kYesRow : kNoRow);
    // The key moves the cursor only: it must not act a second time elsewhere.
    if (diApplication != nullptr)
        diApplication->ResetState(dialogBoxMode != 0);
}

void query_msgbox_t::on_suicide(bool forced)
{
    if (forced)
        return;
    // answer_ starts false and a cancel leaves it so, which makes a cancel sound and report just
    // like a no.
    play_hud_sound(answer_ ? u"se001" : u"se002");
    if (result_) {
        const std::function<void(bool)> result = std::move(result_);
        result_ = nullptr;
        result(answer_);
    }
}

}  // namespace rothmel::Interface
