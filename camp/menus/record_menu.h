// The records (command 75): a short menu of two lists over the race table. The first lists the
// companion units of the table in table order, grey until the unit has joined; the second lists
// the companions of now (yellow), the races of former companions with their stored values
// (white) and the other races the table marks (grey), by their sort texts. Each row shows a name
// and three numbers: level, youriki and youkon.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "camp/lists/list_menu.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {

class record_menu_t final : public menu_node_t {
public:
    // One row: a companion unit or a race; kind 0 unknown (grey), 1 known (white), 2 a companion
    // of now (yellow).
    class data_t : public itemlike_data_t {
    public:
        data_t(system_t& system, std::int32_t id, bool inactive, std::int32_t kind)
            : itemlike_data_t(system), id(id), inactive(inactive), kind(kind)
        {
        }
        std::pair<std::int32_t, std::int32_t> key() const override { return {0, 0}; }
        std::u16string note() const override { return summary; }
        bool enabled() const override { return true; }
        std::uint32_t colour(bool enabled) const override;
        void describe(holders_t& holders, std::int32_t mode) const override;
        void show_description(holders_t& holders) const override { describe(holders, 0); }
        // "se001"; the list closes.
        std::int32_t choose(itemlike_menu_t& list, core::frame_t& frame) const override;
        // Level, youriki and youkon.
        virtual std::array<std::int32_t, 3> stats() const = 0;
        virtual void describe_known(holders_t& holders) const;

        // Made by the concrete row once its own fields are set.
        void make_summary();

        std::u16string summary;
        std::int32_t id;
        bool inactive;
        std::int32_t kind;
    };

    class active_data_t final : public data_t {
    public:
        active_data_t(system_t& system, std::int32_t unit, std::int32_t kind);
        std::u16string name() const override;
        std::array<std::int32_t, 3> stats() const override;
        // The companion's sheet, without its figure.
        void describe_known(holders_t& holders) const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<active_data_t>(*this); }

        std::int32_t unit;
    };

    class inactive_data_t final : public data_t {
    public:
        inactive_data_t(system_t& system, std::int32_t race, const build_record_t* record);
        std::u16string name() const override;
        std::array<std::int32_t, 3> stats() const override;
        std::unique_ptr<itemlike_data_t> clone() const override { return std::make_unique<inactive_data_t>(*this); }

        std::int32_t race;
        build_record_t record;
        bool has_record;
    };

    // List 76 (the companion units) or 77 (companions and races); built once when made.
    class plugin_t final : public itemlike_plugin_t {
    public:
        plugin_t(system_t& system, bool second_list);
        std::int32_t width() const override { return -1; }
        std::u16string caption() const override { return caption_text; }
        // The column heads stand in the footer's right cell.
        std::u16string page_label() const override { return columns_line; }
        void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) override;
        bool has_close_row() const override { return true; }

        bool second_list;
        std::u16string caption_text;
        std::u16string columns_line;
        std::vector<std::unique_ptr<data_t>> rows;
    };

    record_menu_t(const pre_shared::self_t<record_menu_t>& self, system_t& system, const lineage_t& lineage);
    ~record_menu_t() override;
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::shared_ptr<void> balloon_token;
    D3DXVECTOR2 position;
};

// What one row of a records list stands for: a companion unit (active) or a race, with the race's
// stored values when a former companion left them.
struct record_entry_t {
    std::int32_t id = 0;
    bool inactive = false;
    std::int32_t kind = 0;
    const build_record_t* record = nullptr;
};
// The rows of list 76 (false) or 77 (true), in their order.
std::vector<record_entry_t> record_entries(bool second_list);
// Level, youriki and youkon of an active row's unit or of a race's stored values.
std::array<std::int32_t, 3> active_record_stats(std::int32_t unit);
std::array<std::int32_t, 3> inactive_record_stats(const build_record_t* record);
// The right cell: the three numbers in columns of 8, or for kind 0 the unknown text placed in 24.
std::u16string record_summary(std::int32_t kind, const std::array<std::int32_t, 3>& stats);

// The column heads: each right-aligned in 8 bytes of its UTF-8 form (a wider head keeps its width).
std::u16string record_columns_line(const std::array<std::u16string, 3>& titles);

// Fills the camp's opener of command 75.
void InstallRecordMenu();

}  // namespace rothmel::camp
