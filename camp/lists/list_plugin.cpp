/*
 * Supplies the default answers of a list's plug-in and the page arithmetic for lists that show ten
 * rows at a time. Filling a list calls page_range, which sets the page count and corrects the
 * page; turn and label then work from those two numbers. build_page_buttons remembers the list,
 * which turn needs in order to have it built again.
 */
#include "camp/lists/list_plugin.h"

#include <algorithm>

#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/lists/list_menu.h"
#include "camp/text/checked_format.h"
#include "framework/frame.h"
#include "ui/list_menu.h"

namespace rothmel::camp {
namespace {

constexpr text_id kOnePageLabel = 199;
constexpr text_id kPagesLabel = 200;

}  // namespace

bool itemlike_plugin_t::dims_balloon() const { return system->io_raw != nullptr && system->io_raw->is_battle(); }

std::int32_t itemlike_plugin_t::choose_command(text_id, bool enabled, core::frame_t&, itemlike_menu_t&, holders_t&)
{
    if (enabled) return -2;
    PlayCampSound(u"se003");
    return result_done;
}

std::pair<std::size_t, std::size_t> paged_item_plugin_t::page_range(std::size_t n)
{
    // Rounds up, and an empty list still has one page: 23 rows make 3 pages, and page 2 then shows
    // rows 20 to 22.
    const std::size_t pages = std::max<std::size_t>(1, (n + kRowsPerPage - 1) / kRowsPerPage);
    page_count = static_cast<std::int32_t>(std::min<std::size_t>(pages, 0x7fffffff));
    // The page outlives a rebuild, so it may lie past the end once rows have gone.
    page = std::clamp(page, 0, page_count - 1);
    const std::size_t first = std::min(static_cast<std::size_t>(page) * kRowsPerPage, n);
    return {first, std::min(first + kRowsPerPage, n)};
}

bool paged_item_plugin_t::turn(std::int32_t delta, bool clamp)
{
    if (delta == 0) return false;
    std::int32_t next = page;
    if (delta < 0) {
        if (page == 0 && clamp) return true;
        next = page == 0 ? page_count - 1 : page - 1;
    } else {
        next = page + 1;
        if (next >= page_count) next = clamp ? page_count - 1 : 0;
    }
    if (next == page) return true;
    // Set before the rebuild, because filling the list reads it again through page_range.
    page = next;
    if (const auto shown = list.lock()) shown->reopen();
    return true;
}

void paged_item_plugin_t::build_page_buttons(widget::menu::menu_t& widget, itemlike_menu_t& shown)
{
    list = std::dynamic_pointer_cast<itemlike_menu_t>(shown.lock_self());
    if (page_count < 2) {
        previous_handler.reset();
        next_handler.reset();
        return;
    }
    previous_handler = widget.add_page_button(false, any::CAny(-1), previous_handler);
    next_handler = widget.add_page_button(true, any::CAny(1), next_handler);
    const std::weak_ptr<itemlike_menu_t> weak = list;
    // Holds the list weakly, since the list owns the widget that stores this callback.
    widget.on_aux_button = [weak](core::frame_t& frame, const any::CAny& value, bool repeated) {
        const auto menu = weak.lock();
        if (!menu || (value.kind() != any::CAny::kInt32 && value.kind() != any::CAny::kInt64)) return false;
        if (!menu->plugin->turn_page(static_cast<std::int32_t>(value.ReadInt()), repeated)) return false;
        frame.input_enabled = false;
        return true;
    };
}

std::u16string paged_item_plugin_t::label() const
{
    // page counts from 0 and the label from 1: page 2 of 3 is passed as 3 and 3.
    return format_checked(CampText(0, page_count <= 1 ? kOnePageLabel : kPagesLabel), {page + 1, page_count});
}

}  // namespace rothmel::camp
