/*
 * Builds, names and saves what lies on the floor, and sorts table records into the kinds that
 * lower.h declares. Each save writes its base class's fields first; items and traps then add only
 * the values that differ from their defaults. The item names come from one formatter called with
 * different option sets, while a trap extends its base name.
 */
#include "battle/unit/lower.h"

#include <string>

#include "battle/unit/saved_record.h"
#include "zentlib/store/item_names.h"

namespace rothmel::battle::unit {

namespace {

// The name builder's other option sets: the detailed name and the short name.
constexpr item_name_options_t kDetailedNameOptions{0, 3, 8, 3, 8, true, true, false};
constexpr item_name_options_t kShortNameOptions{0, 5, 10, 3, 8, false, false, true};

std::u16string ascii(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// One cell: the upper edge is exclusive, so x 4, z 9 covers 4,9 to 5,10.
lower_t::lower_t(const object_init_t& init)
    : object_t(init.owner, init.serial, init.record), area_{{init.x, init.z}, {init.x + 1, init.z + 1}}
{
}

void lower_t::save(tagged_writer_t& writer) const
{
    object_t::save(writer);
    put_position(writer, area_.lo.x, area_.lo.z);
}

litem_t::litem_t(const object_init_t& init, const item_t& item_) : lower_t(init), item(item_) {}

void litem_t::save(tagged_writer_t& writer) const
{
    lower_t::save(writer);
    // An item id of 0 means empty; nothing is written, not even the key.
    if (item.id == 0)
        return;
    put_key(writer, saved_keys::item);
    tagged_writer_t record = writer.begin_array();
    serialize_item(record, item);
}

std::u16string litem_t::base_name() const { return format_item_name(item, kBaseNameOptions); }

std::u16string litem_t::detailed_name() const { return format_item_name(item, kDetailedNameOptions); }

std::u16string litem_t::name() const { return format_item_name(item, kShortNameOptions); }

ltrap_t::ltrap_t(const object_init_t& init, const trap_state_t& state_) : lower_t(init), state(state_) {}

void ltrap_t::save(tagged_writer_t& writer) const
{
    lower_t::save(writer);
    if (state.no != 0) {
        put_key(writer, saved_keys::no);
        writer.put_int(state.no);
    }
    if (state.ext) {
        put_key(writer, saved_keys::ext);
        writer.put_bool(true);
    }
    // A remaining count of 0 is still written; only the unlimited value is left out.
    if (state.rem != kTrapUnlimited) {
        put_key(writer, saved_keys::rem);
        writer.put_int(state.rem);
    }
}

std::u16string ltrap_t::detailed_name() const
{
    const std::u16string name = base_name();
    // With 3 left the name gets "(3)" appended; the digits are plain ASCII, which is what `ascii`
    // can widen.
    if (state.rem == kTrapUnlimited)
        return name;
    return name + u"(" + ascii(std::to_string(state.rem)) + u")";
}

lower_kind_t lower_kind_of(const info::unitinf_t& record)
{
    if (record.type >= 6 && record.type <= 11)
        return lower_kind_t::item;
    if ((record.type >= 3 && record.type <= 5) || record.type == 12)
        return lower_kind_t::trap;
    return lower_kind_t::plain;
}

}  // namespace rothmel::battle::unit
