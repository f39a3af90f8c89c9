#include "camp/lists/item_rows.h"

#include <algorithm>

#include "battle/logic/actions/effect_list.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_scene.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "camp/text/item_description.h"
#include "camp/viewers/status_viewer.h"
#include "ui/list_menu.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_names.h"

namespace rothmel::camp {
namespace {

constexpr std::int32_t kWearerIconBase = 0x21100000;
constexpr std::uint32_t kEmphasisedStyle = 0x1a;
constexpr std::uint32_t kPlusLimitValue = 10;
constexpr std::int32_t kPlusLimitDefault = 99;
// The effect kind that raises the plus of a worn piece: amount, then the piece's kind.
constexpr std::int32_t kRaisePlusKind = 14;
constexpr std::int32_t kThrowSkill = 0x10000020;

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

namespace {

// The current member's preview of the entry when the member can wear it (compared with what is
// worn): a carried entry asks the interface, any other the store's own wear test.
void compare_entry(const item_data_t& row, const item_t& entry, const item_data_t::holding_t* held, std::int32_t member,
                   holders_t& holders)
{
    system_t& system = *row.system;
    const bool wearable = held != nullptr ? system.io_raw->can_equip({static_cast<std::int32_t>(held->index)}, true)
                                          : entry.equip_state(member) == 0;
    if (wearable) holders.push_back(system.status_viewer->preview_equipment(entry, true, 0));
}

// The carried entry at the row's index, or null when it lies outside the carried items now.
const item_t* carried_at(const item_data_t::holding_t& held)
{
    const item_container_t& items = items_container().view();
    return held.index < items.records.size() ? &items.records[held.index] : nullptr;
}

// The first carried piece of the kind the member wears, or null.
const item_t* worn_of_kind(std::int32_t member, std::int32_t kind)
{
    for (const item_t& record : items_container().view().records)
        if (record.individual() && record.owner() == member && record.info != nullptr && record.info->type == kind) return &record;
    return nullptr;
}

}  // namespace

// Mode 1 compares the entry with what is worn; 2 shows a carried entry the member wears as it
// stands; 3 picks one of the two; a negative mode compares the entry raised by that much.
void item_data_t::compare(holders_t& holders, std::int32_t mode, std::int32_t member) const
{
    const auto* holding = dynamic_cast<const holding_t*>(this);
    const holding_t* held = holding != nullptr && holding->container == &items_container() ? holding : nullptr;
    if (mode == 3) {
        mode = 1;
        if (held != nullptr)
            if (const item_t* carried = carried_at(*held); carried != nullptr && carried->individual() && carried->owner() == member)
                mode = 2;
    }
    adjust_describe_mode(mode);
    if (mode < 0) {
        if (item_known(entry) && entry.plus() < config::tuning_int(kPlusLimitValue, kPlusLimitDefault)) {
            item_t raised = entry;
            raised.words[1] = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{entry.plus()} - mode, INT32_MAX));
            raised.words[0] = 0;
            compare_entry(*this, raised, nullptr, member, holders);
            if (system->balloon_viewer)
                if (auto page = show_item_description(*system->balloon_viewer, *system->io_raw, entry, -mode, 0))
                    holders.push_back(std::move(page));
            return;
        }
        mode = 1;
    }
    if (mode == 1) {
        compare_entry(*this, entry, held, member, holders);
    } else if (mode == 2 && held != nullptr) {
        const item_t* carried = carried_at(*held);
        if (carried != nullptr && entry.owner() == member) holders.push_back(system->status_viewer->preview_equipment(*carried, false, 0));
    }
}

void item_data_t::add_preview(holders_t& holders, const io_t::preview_t& preview) const
{
    if (preview.page) holders.push_back(preview.page);
    if (preview.dim && system->balloon_viewer) holders.push_back(system->balloon_viewer->make_sheer(1));
}

std::shared_ptr<void> preview_raise(status_viewer_t& viewer, const info::skillinf_t& skill, std::int32_t member)
{
    const info::skillinf_t* raise = nullptr;
    for (const info::skillinf_t* effect : battle::logic::build_effect_list(skill))
        if (effect->kind == kRaisePlusKind) {
            raise = effect;
            break;
        }
    if (raise == nullptr) return nullptr;
    const std::int32_t kind = raise->params[1];
    if ((kind != 7 && kind != 8) || member == 0) return nullptr;
    const item_t* worn = worn_of_kind(member, kind);
    if (worn == nullptr) return nullptr;
    // A limit below zero from the data allows no plus at all rather than an empty range.
    const std::int64_t limit = std::max<std::int64_t>(0, config::tuning_int(kPlusLimitValue, kPlusLimitDefault));
    const auto raised_plus =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{raise->params[0]} + worn->plus(), -limit, limit));
    if (raised_plus == worn->plus()) return nullptr;
    item_t raised = *worn;
    raised.words[1] = raised_plus;
    raised.words[0] = 0;
    return viewer.preview_equipment(raised, true, raised_plus > worn->plus() ? 1 : -1);
}

void item_data_t::describe(holders_t& holders, std::int32_t mode) const
{
    if (system->io_raw == nullptr) return;
    if (item_known(entry)) {
        const std::int32_t member = get_ivalue(0);
        const info::skillinf_t* own_skill = find_skillinf(entry.id);
        // A kind for battles alone: its row previews the throw, the one thing it is for.
        if (entry.info != nullptr && entry.info->type == kBattleOnlyKind) {
            if (const info::skillinf_t* thrown = find_skillinf_by_key(&kThrowSkill))
                add_preview(holders, system->io_raw->action_preview(thrown, own_skill));
        } else if (!entry.individual() && own_skill != nullptr) {
            add_preview(holders, system->io_raw->skill_preview(own_skill));
        }
        if (system->status_viewer && !entry.individual() && own_skill != nullptr)
            if (auto raised = preview_raise(*system->status_viewer, *own_skill, member)) holders.push_back(std::move(raised));
        if (system->status_viewer && entry.info != nullptr && entry.info->type >= 7 && entry.info->type <= 9)
            compare(holders, mode, member);
    }
    if (system->balloon_viewer)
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
