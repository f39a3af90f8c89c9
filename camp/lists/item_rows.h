// The data rows of the camp's list menus. A list never looks inside a row: it asks the row for
// its two cell texts, its colour, whether it can be chosen and what the balloon shows while the
// cursor is on it, and hands the player's choice to it. item_data_t is the row of one item
// entry; holding_t tells where that entry lies.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camp/facilities.h"
#include "camp/menu_rows.h"
#include "ui/any_value.h"
#include "zentlib/store/item_container.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::core {
struct frame_t;
}
namespace rothmel::widget::menu {
class menu_t;
}

namespace rothmel::camp {

class itemlike_menu_t;
class system_t;
using holders_t = std::vector<std::shared_ptr<void>>;

// A kind of item (its record's type) meant for battles alone.
inline constexpr std::int32_t kBattleOnlyKind = 6;
// The item kind of weapons.
inline constexpr std::int32_t kWeaponKind = 7;

class itemlike_data_t {
public:
    explicit itemlike_data_t(system_t& system) : system(&system) {}
    virtual ~itemlike_data_t() = default;

    // What identifies the row's object (an item: its id and enhancement).
    virtual std::pair<std::int32_t, std::int32_t> key() const = 0;
    virtual std::u16string name() const = 0;
    virtual std::u16string note() const = 0;
    virtual bool enabled() const = 0;
    virtual bool emphasised() const { return false; }
    virtual bool can_register_shortcut() const { return false; }
    virtual std::uint32_t colour(bool enabled) const { return enabled ? kRowColour : kGreyRowColour; }
    virtual void describe(holders_t& holders, std::int32_t mode) const = 0;
    virtual void show_description(holders_t& holders) const = 0;
    virtual void adjust_describe_mode(std::int32_t&) const {}
    // A result of the menu tree (0 to 6), or -1 when nothing happened.
    virtual std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const = 0;
    virtual std::unique_ptr<itemlike_data_t> clone() const = 0;

    system_t* system;
};

// What a data row's cell carries: the row and whether it can be chosen.
using data_row_t = std::pair<std::shared_ptr<const itemlike_data_t>, bool>;
// A plug-in's command row: the command and whether it is enabled.
using command_row_t = std::pair<text_id, bool>;

// The row of one item entry.
class item_data_t : public itemlike_data_t {
public:
    struct holding_t {
        item_container_t* container = nullptr;
        std::uint32_t index = 0;
    };

    item_data_t(system_t& system, const item_t& entry) : itemlike_data_t(system), entry(entry) {}

    std::pair<std::int32_t, std::int32_t> key() const override;
    // The wearer's icon tag, then the list's short name.
    std::u16string name() const override;
    // "x<count>" for a stack (a single piece only when the item stacks at all), else empty.
    std::u16string note() const override;
    bool can_register_shortcut() const override;
    // The item's description in the balloon; the status panel previews a piece of equipment
    // by the mode (see compare) and the battle shows what a stack's use would do.
    void describe(holders_t& holders, std::int32_t mode) const override;
    void compare(holders_t& holders, std::int32_t mode, std::int32_t member) const;

    item_t entry;

private:
    void add_preview(holders_t& holders, const io_t::preview_t& preview) const;
};

// A stack whose use raises the plus of what the member wears (its skill's first effect of kind
// 14): the panel's preview of the worn piece as it would be after the use, held while the
// answer lives; none when the use would change no worn piece.
std::shared_ptr<void> preview_raise(status_viewer_t& viewer, const info::skillinf_t& skill, std::int32_t member);

// A row over an entry of one of the item containers.
class packed_items_item_data_t : public item_data_t, public item_data_t::holding_t {
public:
    packed_items_item_data_t(system_t& system, const item_t& entry, item_container_t& container, std::uint32_t index)
        : item_data_t(system, entry), item_data_t::holding_t{&container, index}
    {
    }
};

// The icon of the unit wearing an individual item; 0 for a stack, an unworn item or a wearer
// without an icon.
std::int32_t wearer_icon(const item_t& entry);

// Takes the row over and adds it to the widget as a two-cell row; false when there is no row.
bool add_row(widget::menu::menu_t& widget, std::unique_ptr<itemlike_data_t> row);

// The row a row value carries, or null when the value is no data row.
const data_row_t* data_row_of(const any::CAny& value);
const command_row_t* command_row_of(const any::CAny& value);

}  // namespace rothmel::camp
