// The captions: the small table of figures at the top right of the camp screen (the money, and
// while a price is considered the change and the amount after it). Viewers hand it a table with
// an owner token; it shows the newest table whose owner still holds its token and falls back to
// older ones as their owners let go. With no table left it shows nothing.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core.h"
#include "framework/draw_bone.h"
#include "framework/node_families.h"

namespace rothmel::widget {
class gradation_box_t;
}
class D3DFont_UserIcon;

namespace rothmel::camp {

class system_t;

struct caption_cell_t {
    std::u16string text;
    // 0: not drawn and takes no room.
    std::int32_t width = 0;
    // -1 left, 0 centre, +1 right.
    std::int32_t align = 1;
};
using caption_table_t = std::map<std::int32_t, std::vector<caption_cell_t>>;

class captions_t final : public advancer::node_t {
public:
    static constexpr std::int32_t kDrawOrder = 0x7fff800a;
    static constexpr std::int32_t kPitch = 20;

    explicit captions_t(core::core_t& core);
    ~captions_t() override;
    captions_t(const captions_t&) = delete;
    captions_t& operator=(const captions_t&) = delete;

    // One line of one right-aligned cell.
    void show_text(const std::u16string& text, const std::shared_ptr<void>& owner, bool replace);
    // replace: every earlier table goes.
    void show_table(const caption_table_t& table, const std::shared_ptr<void>& owner, bool replace);
    void advance(core::frame_t& frame) override;

    // The table on screen (empty when none) and its texts, for those who check what is shown.
    const caption_table_t* shown() const;
    std::vector<std::u16string> shown_texts() const;

private:
    struct entry_t {
        caption_table_t table;
        std::weak_ptr<void> owner;
    };
    bool drop_expired();
    void lay_out();
    void place_line(const std::vector<caption_cell_t>& cells, float y);

    std::shared_ptr<draw::has_children_t> root_;
    std::shared_ptr<widget::gradation_box_t> box_;
    std::vector<std::shared_ptr<draw::node_t>> widgets_;
    std::vector<entry_t> entries_;
    std::uint32_t line_count_ = 0;
    float first_line_y_ = 0;
    std::shared_ptr<D3DFont_UserIcon> icons_;
};

// The running camp's captions, made on first use; empty when no camp runs.
std::shared_ptr<captions_t> get_captions();

}  // namespace rothmel::camp
