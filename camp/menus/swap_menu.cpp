#include "camp/menus/swap_menu.h"

#include "base/debug_log.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/lists/list_menu.h"
#include "zentlib/store/item_names.h"

namespace rothmel::camp {
namespace {

// The held item's name in the caption: its icon, the plus and the short attribute words.
const item_name_options_t kHeldNameOptions{0, 3, 8, 3, 8, true, true, false};

}  // namespace

bool swap_menu_t::data_t::enabled() const
{
    return system->io_raw != nullptr && system->io_raw->can_swap_out(static_cast<std::int32_t>(index));
}

std::int32_t swap_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t&) const
{
    bool sound = true;
    const std::int32_t result =
        system->io_raw != nullptr ? system->io_raw->swap_with_held(held, sound, static_cast<std::int32_t>(index)) : -1;
    DebugPrintf("Camp: swap of row %u for the item underfoot answered %d", index, result);
    if (sound) PlayCampSound(result == -1 ? u"se003" : u"se001");
    // Another item lies underfoot now: the command menu lists it afresh.
    if (result != -1)
        for (const std::weak_ptr<node_t>& ancestor : list.lineage)
            if (const auto parent = std::dynamic_pointer_cast<command_menu_t>(ancestor.lock())) parent->reopen_next_frame();
    return result;
}

swap_menu_t::plugin_t::plugin_t(system_t& system, std::shared_ptr<const item_t> held)
    : belongings_plugin_t(system), held_name(held ? format_item_name(*held, kHeldNameOptions) : std::u16string()),
      held(std::move(held))
{
}

}  // namespace rothmel::camp
