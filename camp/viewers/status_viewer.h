// The status panel at the right of every command facility's screen: the active party member's
// name and portrait icon, difficulty, level, experience still needed, four status values and
// the three worn items. Menus hand out two kinds of emphasis while they are open: an equipment
// preview (the values as they would be with an item, the change coloured by its sign) and a
// remark (one status row underlined). Both last as long as their holder keeps the handle.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "camp/balloon/base_viewer.h"
#include "camp/camp_scene.h"
#include "framework/node_families.h"

class D3DFont_UserIcon;

namespace rothmel::camp {

class status_viewer_t final : public base_status_viewer_t, public on_switch_player_t, public advancer::node_t {
public:
    static constexpr float kLeft = 926.0f;
    static constexpr float kTop = 205.0f;
    static constexpr float kWidth = 290.0f;
    static constexpr std::int32_t kAdvanceOrder = 0x7ffffffc;
    static constexpr std::int32_t kNoRemark = 4;

    struct equipment_t {
        std::int32_t serial = 0;
        io_t::equip_preview_t values;
    };
    // Releasing the remark takes the underline away at once.
    struct remarkable_t {
        std::weak_ptr<base_viewer_t> viewer;
        std::int32_t line = kNoRemark;
        ~remarkable_t();
    };

    status_viewer_t(const pre_shared::self_t<status_viewer_t>& self, system_t& system);
    ~status_viewer_t() override;

    // Rebuilds the whole panel; the first call also starts listening for player switches.
    void refresh();
    // The values as they would be with the item (compare: against what is worn), the change
    // coloured blue for a positive sign and red for a negative one. Shown while held.
    std::shared_ptr<equipment_t> preview_equipment(const item_t& item, bool compare, std::int32_t sign);
    // Underlines status row 0 to 3 while held.
    std::shared_ptr<remarkable_t> remark(std::int32_t line);

    void on_switch_player(std::int32_t) override { refresh(); }
    void advance(core::frame_t& frame) override;

    // The panel's height: 36 more when the script names a companion in variables 15 and 16.
    static float panel_height();

    // What the panel shows, for those who check it: each text with its position.
    struct shown_text_t {
        std::u16string text;
        float x = 0;
        float y = 0;
    };
    std::vector<shown_text_t> shown_texts() const;
    // The underlined status row, or kNoRemark.
    std::int32_t remark_line() const { return remark_line_; }

private:
    void build_main_rows();
    void refresh_part(std::int32_t unit);
    void log_panel(std::int32_t unit, const io_t::equip_preview_t& values);
    void add_text(std::vector<std::shared_ptr<draw::node_t>>& into, const std::u16string& text, float x, float y,
                  std::int32_t align, bool icons);
    void add_underline(std::vector<std::shared_ptr<draw::node_t>>& into, float y);
    void drop_expired_previews();
    std::shared_ptr<equipment_t> newest_preview();

    system_t* system_;
    std::shared_ptr<D3DFont_UserIcon> icons_;
    std::vector<std::shared_ptr<draw::node_t>> main_widgets_;
    std::vector<std::shared_ptr<draw::node_t>> part_widgets_;
    std::int32_t shown_serial_ = 0;
    std::int32_t preview_serials_ = 0;
    std::deque<std::weak_ptr<equipment_t>> previews_;
    std::vector<std::weak_ptr<remarkable_t>> remarks_;
    std::int32_t remark_line_ = kNoRemark;
    bool first_refresh_ = true;
};

}  // namespace rothmel::camp
