#include "camp/lists/item_rows.h"

#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_scene.h"
#include "camp/text/checked_format.h"
#include "camp/text/item_description.h"
#include "ui/list_menu.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/item_names.h"

namespace rothmel::camp {
namespace {

constexpr std::int32_t kWearerIconBase = 0x21100000;
constexpr std::uint32_t kEmphasisedStyle = 0x1a;

// The list's short form of a name: with the icon and the plus, the attribute words of kinds 7
// and 8 as the lists show them.
const item_name_options_t kListNameOptions{0, 3, 8, 3, 8, true, true, false};

}  // namespace

std::int32_t wearer_icon(const item_t& entry)
{
    if (!entry.individual() || entry.owner() == 0) return 0;
    const imageinf_t* image = find_imageinf(kWearerIconBase | (entry.owner() & 0xfffff));
    return image != nullptr ? image->icon_code : 0;
}

std::pair<std::int32_t, std::int32_t> item_data_t::key() const { return {entry.id, entry.plus()}; }

std::u16string item_data_t::name() const
{
    return format_checked(u"{%02x}%s", {wearer_icon(entry), format_item_name(entry, kListNameOptions)});
}

std::u16string item_data_t::note() const
{
    if (entry.individual()) return {};
    const std::int32_t count = entry.stack.count;
    if (count > 1 || (entry.info != nullptr && entry.info->stack_limit >= 2)) return format_checked(u"x%d", {count});
    return {};
}

bool item_data_t::can_register_shortcut() const
{
    return entry.info != nullptr && entry.info->type >= 6 && entry.info->type <= 10 && entry.id != 0 && item_known(entry);
}

void item_data_t::describe(holders_t& holders, std::int32_t) const
{
    if (system->balloon_viewer && system->io_raw != nullptr)
        if (auto page = show_item_description(*system->balloon_viewer, *system->io_raw, entry, 0, 0)) holders.push_back(std::move(page));
}

bool add_row(widget::menu::menu_t& widget, std::unique_ptr<itemlike_data_t> row)
{
    if (!row) return false;
    const std::u16string name = row->name();
    const std::u16string note = row->note();
    const bool enabled = row->enabled();
    const std::uint32_t style = row->emphasised() ? kEmphasisedStyle : 0;
    const std::uint32_t colour = row->colour(enabled);
    std::shared_ptr<const itemlike_data_t> shared(std::move(row));
    widget.add_pair_item(name, note, any::CAny::Record(data_row_t{std::move(shared), enabled}), colour, style, style);
    return true;
}

const data_row_t* data_row_of(const any::CAny& value) { return value.RecordAs<data_row_t>(); }

const command_row_t* command_row_of(const any::CAny& value) { return value.RecordAs<command_row_t>(); }

}  // namespace rothmel::camp
