// The party's skills as camp lists: the skill list of the current member with costs (command
// 37), the devil skills with their rates (38), the repos skills of the skill table (60) and the
// companions the summon skill can call (93, or chosen in the skill list). In the camp every row
// is for reading only (its interface refuses every use); in a battle a row uses its skill. The
// rows are also what the shortcut list shows for a skill slot.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camp/lists/list_menu.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::camp {

inline constexpr std::int32_t kBasicAttackSkill = 0x10000001;
inline constexpr std::int32_t kSummonSkill = 0x1000002c;
inline constexpr std::int32_t kFoodToSweetsSkill = 0x10050008;
inline constexpr std::uint32_t kMarkedSummonColour = 0xffffff00;

// Bytes of a skill record the lists read.
std::int8_t skill_cost_byte(const info::skillinf_t& skill);
std::uint16_t skill_rate(const info::skillinf_t& skill);
// Flagged as a basic attack: offers the shortcut of the unit's basic attack instead of itself.
bool basic_attack_skill(const info::skillinf_t& skill);
bool repos_skill(const info::skillinf_t& skill);
// At least one companion is active (what the repos skills need).
bool any_companion_active();

// What the skill, devil and repos rows share: one skill by id, its record (null when the table
// lacks it), its name, and its description in the balloon.
class skill_row_t : public itemlike_data_t {
public:
    skill_row_t(system_t& system, std::int32_t skill_id);
    std::pair<std::int32_t, std::int32_t> key() const override { return {skill_id, 0}; }
    std::u16string name() const override;
    bool can_register_shortcut() const override { return true; }
    void describe(holders_t&, std::int32_t) const override {}
    // The skill's page, then the battle's preview of its use.
    void show_description(holders_t& holders) const override;

    std::int32_t skill_id;
    const info::skillinf_t* record;

protected:
    // The record the preview is asked for, when one is.
    virtual std::optional<info::skillinf_t> previewed() const { return *record; }
};

// The skill, devil and repos lists take the widget's own size and end with a close row.
class skill_list_plugin_t : public itemlike_plugin_t {
public:
    using itemlike_plugin_t::itemlike_plugin_t;
    std::int32_t visible_rows() const override { return -1; }
    std::int32_t width() const override { return -1; }
    bool has_close_row() const override { return true; }
    bool number_keys_register() const override { return true; }
};

class skill_menu_t final {
public:
    skill_menu_t() = delete;

    class data_t : public skill_row_t {
    public:
        data_t(system_t& system, std::int32_t skill_id);
        std::pair<std::int32_t, std::int32_t> key() const override;
        // "   <cost>", text 169 for a cost that takes the current points, "   0" when free.
        std::u16string note() const override;
        bool enabled() const override;
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }

        // The difficulty makes every skill free.
        bool free_cost;
        bool is_summon;
    };

    class plugin_t final : public skill_list_plugin_t {
    public:
        using skill_list_plugin_t::skill_list_plugin_t;
        std::int32_t visible_rows() const override;
        std::u16string caption() const override;
        std::u16string page_label() const override;
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
        bool reopen_on_switch(const itemlike_menu_t&) const override { return true; }

        // The list of the active member, taken once per member for the plug-in's life.
        const std::vector<entry_element_t>& current_list() const;

        mutable std::map<std::int32_t, std::vector<entry_element_t>> lists_by_member;
    };
};

class devil_menu_t final {
public:
    devil_menu_t() = delete;

    class data_t : public skill_row_t {
    public:
        data_t(system_t& system, std::int32_t skill_id, bool list_flag) : skill_row_t(system, skill_id), list_flag(list_flag) {}
        // "   %3d%" of the rate, text 137 for a skill kept apart, empty without a rate.
        std::u16string note() const override;
        bool enabled() const override;
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }

        bool list_flag;
    };

    class plugin_t final : public skill_list_plugin_t {
    public:
        using skill_list_plugin_t::skill_list_plugin_t;
        std::u16string caption() const override;
        std::u16string page_label() const override;
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
        bool reopen_on_switch(const itemlike_menu_t&) const override { return true; }
    };
};

class repos_menu_t final {
public:
    repos_menu_t() = delete;

    class data_t : public skill_row_t {
    public:
        using skill_row_t::skill_row_t;
        std::u16string note() const override { return {}; }
        bool enabled() const override;
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }

    protected:
        // Only while enabled; a skill of kind 55 is previewed with the link and the value of
        // what its first parameter names.
        std::optional<info::skillinf_t> previewed() const override;
    };

    class plugin_t final : public skill_list_plugin_t {
    public:
        using skill_list_plugin_t::skill_list_plugin_t;
        std::u16string caption() const override;
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
    };
};

class summon2_menu_t final {
public:
    summon2_menu_t() = delete;

    class data_t : public itemlike_data_t {
    public:
        // usable: the summon skill's record while it can be used now, else null.
        data_t(system_t& system, std::int32_t companion_id, const info::skillinf_t* usable)
            : itemlike_data_t(system), companion_id(companion_id), record(usable)
        {
        }
        std::pair<std::int32_t, std::int32_t> key() const override;
        std::u16string name() const override;
        // Text 130 with the companion's level.
        std::u16string note() const override;
        bool enabled() const override;
        std::uint32_t colour(bool enabled) const override;
        void describe(holders_t&, std::int32_t) const override {}
        // The companion's sheet in the balloon and its figure.
        void show_description(holders_t& holders) const override;
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<data_t>(*this); }

        std::int32_t companion_id;
        const info::skillinf_t* record;
    };

    class plugin_t final : public itemlike_plugin_t {
    public:
        // The summon skill by id (command 93), or as the skill list's row has it.
        plugin_t(system_t& system, std::int32_t skill_id, const info::skillinf_t* record);
        explicit plugin_t(system_t& system);
        float submenu_left(float left, float, float) const override { return left + 68.0f; }
        std::u16string caption() const override;
        std::u16string page_label() const override;
        // The companions not left out, in id order; the long press held from the skill list
        // is taken over so that it does not act on this list.
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
        bool has_close_row() const override { return true; }
        bool reopen_on_switch(const itemlike_menu_t&) const override { return true; }

        std::int32_t summon_skill;
        const info::skillinf_t* summon_record;
        // Keeps the battle's radar reduced while the list is open.
        std::shared_ptr<const void> radar_hold;
    };
};

// Opens the food-to-sweets list over the carried items for the skill; filled by the camp's item
// lists. Answers whether it opened.
using sweets_list_opener_t = std::function<bool(itemlike_menu_t& parent, std::int32_t skill_id, const info::skillinf_t* record)>;
sweets_list_opener_t& SweetsListOpener();

// Fills the camp's openers of commands 37, 38, 60 and 93.
void InstallSkillMenus();

}  // namespace rothmel::camp
