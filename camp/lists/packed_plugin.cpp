#include "camp/lists/packed_plugin.h"

#include "camp/camp_scene.h"
#include "camp/lists/list_menu.h"
#include "camp/lists/organize_order.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {

belongings_item_data_t::belongings_item_data_t(system_t& system, const item_t& entry, std::uint32_t index)
    : packed_items_item_data_t(system, entry, items_container(), index)
{
}

std::int32_t packed_itemlike_plugin_t::visible_rows() const
{
    const bool in_battle = system->io_raw != nullptr && system->io_raw->is_battle();
    return rows(in_battle) + (organize_row ? 1 : 0);
}

void packed_itemlike_plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t& list)
{
    this->list = std::dynamic_pointer_cast<itemlike_menu_t>(list.lock_self());
    const item_container_t& shown = container->view();
    const auto [first, last] = page_range(shown.records.size());
    for (std::size_t i = first; i < last; ++i)
        add_row(widget, make_row(shown.records[i], static_cast<std::uint32_t>(i)));
}

item_container_t* packed_itemlike_plugin_t::begin_organize() { return &container->view_for_update(); }

void packed_itemlike_plugin_t::organize()
{
    if (item_container_t* sorted = begin_organize()) organize_items(*sorted, current_member());
}

belongings_plugin_t::belongings_plugin_t(system_t& system) : packed_itemlike_plugin_t(system, items_container()) {}

std::int32_t current_member() { return get_ivalue(0); }

}  // namespace rothmel::camp
