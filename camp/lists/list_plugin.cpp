#include "camp/lists/list_plugin.h"

#include <algorithm>

#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/lists/list_menu.h"
#include "camp/text/checked_format.h"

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
    const std::size_t pages = std::max<std::size_t>(1, (n + kRowsPerPage - 1) / kRowsPerPage);
    page_count = static_cast<std::int32_t>(std::min<std::size_t>(pages, 0x7fffffff));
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
    page = next;
    if (const auto shown = list.lock()) shown->reopen();
    return true;
}

std::u16string paged_item_plugin_t::label() const
{
    return format_checked(CampText(0, page_count <= 1 ? kOnePageLabel : kPagesLabel), {page + 1, page_count});
}

}  // namespace rothmel::camp
