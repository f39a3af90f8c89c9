/*
 * Moves items between the bag, the storage and the delivery box through camp lists. A plug-in
 * joins a source container to a destination; its rows carry an index into the source, ask the
 * interface to move that entry and then have the list reopened. The delivery list adds a row that
 * stores the whole box, which first asks the player and goes on in callbacks after choose_command
 * has returned. Those callbacks hold the list weakly and share the balloon pages, which
 * restore_list finally gives up.
 */
#include "camp/menus/storage_menus.h"

#include "base/debug_log.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/lists/list_menu.h"
#include "camp/text/checked_format.h"
#include "framework/frame.h"

namespace rothmel::camp {
namespace {

constexpr text_id kEntrust = 47;
constexpr text_id kWithdraw = 48;
constexpr text_id kDeliveries = 49;
constexpr text_id kStoreAll = 52;
constexpr text_id kBagCounts = 144;
constexpr text_id kStorageCounts = 145;
constexpr text_id kBothCounts = 146;
constexpr text_id kAskAllFit = 180;
constexpr text_id kAllStored = 181;
constexpr text_id kAskSomeFit = 182;
constexpr text_id kSomeStored = 183;
constexpr text_id kBoxEmpty = 184;
constexpr text_id kStorageFull = 185;

std::int32_t count_of(const item_container_t& container) { return static_cast<std::int32_t>(container.records.size()); }

// Hands the pages the store-all row showed to the scene for release and shows the row's
// balloon again.
void restore_list(const std::weak_ptr<node_t>& weak, const std::shared_ptr<holders_t>& kept)
{
    // The list may have closed while a question or notice was up. The pages then stay in kept and
    // go with the last callback that holds it.
    const auto list = std::dynamic_pointer_cast<itemlike_menu_t>(weak.lock());
    if (!list) return;
    for (std::shared_ptr<void>& holder : *kept) list->system->release_queue.push_back(std::move(holder));
    // Moving left null pointers behind; clearing them means a second call queues nothing.
    kept->clear();
    list->refocus();
}

void store_whole_box(const std::weak_ptr<node_t>& weak, const std::shared_ptr<holders_t>& kept, bool all_fit)
{
    item_container_t& storage = strage_container().view_for_update();
    item_container_t& box = delivery_container().view_for_update();
    std::int32_t moved = 0;
    // The move comes before the list is looked up, so the items are stored even if the list has
    // closed; only the redraw and the notice are skipped.
    storage.move_all_transferable(box, moved);
    DebugPrintf("Camp: stored %d delivered entries, %u left", moved, static_cast<std::uint32_t>(box.records.size()));
    const auto list = std::dynamic_pointer_cast<itemlike_menu_t>(weak.lock());
    if (!list) return;
    // Must follow the move, so that the rows are rebuilt from what is left in the box.
    list->reopen();
    ShowCampNotice(*list->system, CampText(0, all_fit ? kAllStored : kSomeStored), [weak, kept] { restore_list(weak, kept); });
}

}  // namespace

store_all_state_t store_all_state(const item_container_t& box, const item_container_t& storage)
{
    store_all_state_t state;
    state.box_empty = box.records.empty();
    // Storage with a free entry is never reported as blocked, and the box is not examined: at
    // limit 100, 99 records pass at once, while 100 are blocked only if movable stays 0.
    if (storage.records.size() >= storage.limit) {
        // Full, unless something of the box still stacks onto a stored stack.
        std::int32_t movable = 0;
        storage.can_move_all(box, movable);
        state.storage_blocked = movable == 0;
    }
    return state;
}

void storage_plugin_t::menu_origin(D3DXVECTOR2& origin) const
{
    origin = centred_list_origin(width());
}

std::u16string storage_plugin_t::caption() const { return CampText(0, label); }

std::u16string storage_plugin_t::header_text() const
{
    const item_container_t& target = destination->view();
    return format_checked(CampText(0, header), {static_cast<std::int32_t>(target.records.size()),
                                                static_cast<std::int32_t>(target.limit)});
}

bool storage_plugin_t::reopen_on_switch(const itemlike_menu_t& list) const
{
    // Containers are compared by address. Lists that move into the storage go on to the base's
    // answer; the others never reopen on a switch.
    return destination == &strage_container() && packed_itemlike_plugin_t::reopen_on_switch(list);
}

std::unique_ptr<itemlike_data_t> storage_plugin_t::make_row(const item_t& entry, std::uint32_t index)
{
    // The index is the entry's place in the source and holds only until that container changes.
    return std::make_unique<moving_item_data_t>(*system, entry, *container, index, *destination, describe_mode);
}

std::int32_t moving_item_data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    io_t* io = system->io_raw;
    // Asked at the moment of choice, since the containers may have changed after the row was
    // built. The move itself can still fail, and both failures buzz and return -1.
    if (io == nullptr || !io->can_move_item(*destination, *container, index)) {
        PlayCampSound(u"se003");
        return -1;
    }
    const bool whole_stack = control_held();
    if (!io->move_item(*destination, *container, index, whole_stack)) {
        PlayCampSound(u"se003");
        return -1;
    }
    DebugPrintf("Camp: moved 0x%08x%s, %u entries left", static_cast<std::uint32_t>(entry.id), whole_stack ? " whole" : "",
                static_cast<std::uint32_t>(container->view().records.size()));
    PlayCampSound(u"se001");
    // Taking an entry out can shift the ones after it, so the indices in the old rows must not be
    // used again.
    return result_reopen;
}

delivery_plugin_t::delivery_plugin_t(system_t& system)
    : storage_plugin_t(system, delivery_container(), items_container(), kDeliveries, kBothCounts)
{
}

std::u16string delivery_plugin_t::header_text() const
{
    const item_container_t& bag = items_container().view();
    const item_container_t& storage = strage_container().view();
    // The argument order must match text 146: a bag of 12 out of 50 and a storage of 80 out of 100
    // go in as 12, 50, 80, 100.
    return format_checked(CampText(0, header), {count_of(bag), static_cast<std::int32_t>(bag.limit), count_of(storage),
                                                static_cast<std::int32_t>(storage.limit)});
}

void delivery_plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t& list)
{
    const store_all_state_t state = store_all_state(container->view(), strage_container().view());
    const bool enabled = !state.box_empty && !state.storage_blocked;
    // Added before the base fills in the items, so it stands above them. The enabled value is kept
    // in the row and can be out of date by the time the row is chosen.
    widget.add_pair_item(row_prefix() + CampText(0, kStoreAll), u"", any::CAny::Record(command_row_t{kStoreAll, enabled}),
                         enabled ? kRowColour : kGreyRowColour, 0, 0);
    storage_plugin_t::fill(widget, list);
}

std::int32_t delivery_plugin_t::choose_command(text_id command, bool enabled, core::frame_t& frame, itemlike_menu_t& list,
                                               holders_t& holders)
{
    if (command != kStoreAll) return storage_plugin_t::choose_command(command, enabled, frame, list, holders);
    const std::weak_ptr<node_t> weak = list.weak_self();
    // A copy of the holders shares ownership of the pages, so they outlive this call and stay up
    // behind the question or notice.
    const auto kept = std::make_shared<holders_t>(holders);
    const auto restore = [weak, kept] { restore_list(weak, kept); };
    const store_all_state_t state = store_all_state(container->view(), strage_container().view());
    if (!enabled) {
        // The row was grey when drawn but storing is possible now, so no reason can be given and
        // the base handles the choice.
        if (!state.box_empty && !state.storage_blocked)
            return storage_plugin_t::choose_command(command, enabled, frame, list, holders);
        PlayCampSound(u"se003");
        // An empty box is named first, as both states can hold at once when the storage is full.
        ShowCampNotice(*system, CampText(0, state.box_empty ? kBoxEmpty : kStorageFull), restore);
        return result_done;
    }
    std::int32_t movable = 0;
    // The answer picks the question here and, through the callback, the closing notice, so the two
    // texts agree.
    const bool all_fit = strage_container().view().can_move_all(container->view(), movable);
    const auto& ask = CampLinks().ask;
    const auto answered = [weak, kept, all_fit](bool yes) {
        if (yes) store_whole_box(weak, kept, all_fit);
        else restore_list(weak, kept);
    };
    // A missing or refused question only buzzes; nothing has been moved by then.
    if (!ask || !ask(*system, CampText(0, all_fit ? kAskAllFit : kAskSomeFit), u"", answered, true)) {
        PlayCampSound(u"se003");
        return result_done;
    }
    PlayCampSound(u"se001");
    return result_done;
}

std::unique_ptr<storage_plugin_t> make_entrust_plugin(system_t& system)
{
    auto plugin = std::make_unique<storage_plugin_t>(system, items_container(), strage_container(), kEntrust, kStorageCounts);
    // Must be set before the list is filled, because make_row copies the mode into each row.
    plugin->describe_mode = 3;
    return plugin;
}

std::unique_ptr<storage_plugin_t> make_withdraw_plugin(system_t& system)
{
    return std::make_unique<storage_plugin_t>(system, strage_container(), items_container(), kWithdraw, kBagCounts);
}

void InstallStorageMenus()
{
    auto& openers = ListOpeners();
    openers[kEntrust] = [](command_menu_t& parent) { return make_list(parent, make_entrust_plugin(*parent.system)) != nullptr; };
    openers[kWithdraw] = [](command_menu_t& parent) { return make_list(parent, make_withdraw_plugin(*parent.system)) != nullptr; };
    openers[kDeliveries] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<delivery_plugin_t>(*parent.system)) != nullptr;
    };
}

}  // namespace rothmel::camp
