/*
 * Shows one item container as a paged list and sorts it on request. fill makes the rows of the
 * current page from the container's entries, visible_rows sizes the widget to match, and find_row
 * picks the cursor row after a rebuild. Organising merges and moves entries, so rows built before
 * it no longer match their indexes and the list has to be filled again.
 */
#include "camp/lists/packed_plugin.h"

#include "app/settings_values.h"
#include "camp/camp_scene.h"
#include "camp/lists/list_menu.h"
#include "camp/camp_links.h"
#include "camp/lists/organize_order.h"
#include "camp/text/checked_format.h"
#include "ui/list_menu.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {

belongings_item_data_t::belongings_item_data_t(system_t& system, const item_t& entry, std::uint32_t index)
    : packed_items_item_data_t(system, entry, items_container(), index)
{
}

std::int32_t packed_itemlike_plugin_t::visible_rows() const
{
    const bool in_battle = system->io_raw != nullptr && system->io_raw->is_battle();
    // Outside a battle with the organise row this is 10 + 1 + 1 = 12; in a battle without it, 10.
    return rows(in_battle) + (organize_row ? 1 : 0);
}

void packed_itemlike_plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t& list)
{
    const item_container_t& shown = container->view();
    const auto [first, last] = page_range(shown.records.size());
    // i counts through the whole container, so the first row of page 2 carries index 20, not 0.
    for (std::size_t i = first; i < last; ++i)
        add_row(widget, make_row(shown.records[i], static_cast<std::uint32_t>(i)));
    build_page_buttons(widget, list);
}

bool packed_itemlike_plugin_t::reopen_on_switch(const itemlike_menu_t& list) const
{
    // Organising on opening sorts for the member shown; another member needs the list sorted again.
    constexpr std::int32_t kOrganizeOnOpen = 3;
    return mainSettings.BtlSortMode == kOrganizeOnOpen && list.menu && list.menu->grid().IsFront();
}

std::int32_t packed_itemlike_plugin_t::find_row(widget::menu::menu_t& widget, std::int32_t row) const
{
    if (row < 0) return -1;
    constexpr std::int32_t kOrganizeRow = 51;
    std::int32_t last_entry = -1;
    // Runs to the end of the widget unless the wanted row qualifies. With entries in rows 0 to 2
    // and a plain row at 4, asking for 4 answers 2.
    for (std::int32_t at = 0; widget.grid().GetItem({0, at}) != nullptr; ++at) {
        const any::CAny* value = widget.value_at(at);
        const bool entry = value != nullptr && data_row_of(*value) != nullptr;
        const bool organize = value != nullptr && (value->kind() == any::CAny::kInt32 || value->kind() == any::CAny::kInt64) &&
                              value->ReadInt() == kOrganizeRow;
        if (at == row && (entry || organize)) return row;
        if (entry) last_entry = at;
    }
    return last_entry;
}

item_container_t* packed_itemlike_plugin_t::begin_organize() { return &container->view_for_update(); }

void packed_itemlike_plugin_t::organize()
{
    // An override of begin_organize may answer null, and then nothing is sorted.
    if (item_container_t* sorted = begin_organize()) organize_items(*sorted, current_member());
}

belongings_plugin_t::belongings_plugin_t(system_t& system) : packed_itemlike_plugin_t(system, items_container()) {}

std::int32_t current_member() { return get_ivalue(0); }

std::u16string carried_caption(text_id label)
{
    // Counts entries, not pieces: a stack of five adds one.
    const item_container_t& items = items_container().view();
    return format_checked(u"%s %u/%u", {CampText(0, label), static_cast<std::int32_t>(items.records.size()),
                                         static_cast<std::int32_t>(items.limit)});
}

}  // namespace rothmel::camp
