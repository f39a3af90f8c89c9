// The dungeon state (mode and stage) and the drop tables it selects together with the
// difficulty: which ids may drop or be rolled at a level, and with what weight.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zentlib/data/fld.h"
#include "zentlib/data/table_records.h"

namespace rothmel {

struct dungeon_state_t {
    std::int32_t dungeon_mode = 0;  // 0 "Normal", 1 "Kaerazu", 2 "_rouge", 3 "Kodoku"
    std::int32_t dungeon_stage = 0;  // 1-3 inside a special dungeon, else 0
    std::int32_t dungeon_stage_shift = 0;
    std::int32_t dungeon_param = 0;
    bool dungeon_option = false;
    bool dungeon_state_changed = false;
};

dungeon_state_t& dungeon_state();
void set_dungeon_mode(std::int32_t mode, std::int32_t stage, std::int32_t param, bool option);
// All values 0, and the change noted (battle release, new game).
void clear_dungeon_state();
std::string DungeonModeName(std::int32_t mode);

// One of the drop tables, as chosen.
class drop_table_t {
public:
    using table_t = fld_t<info::droppedinf_t, info::droppedinf_t::fld_less>;

    drop_table_t(table_t& table, const char* record_type_name) : table_(&table), name_(record_type_name) {}

    const info::droppedinf_t* begin() const { return table_->begin(); }
    const info::droppedinf_t* end() const { return table_->end(); }
    std::size_t size() const { return table_->size(); }
    const info::droppedinf_t* find(std::int32_t id) const;
    const char* record_type_name() const { return name_; }

private:
    table_t* table_;
    const char* name_;
};

drop_table_t mode_drop_table();
drop_table_t difficulty_drop_table(std::int32_t difficulty);

// Whether the current mode and stage admit a difficulty-table record.
bool mode_admits(const info::droppedinf_t& record);
// The weight (percent / 100) of the first band holding v, 0 when none does.
double interpolate_band(const info::droppedinf_t& record, std::int32_t v);
bool eligible_at(const info::droppedinf_t& record, std::int32_t v);
const info::droppedinf_t* find_drop_record(std::int32_t id, std::int32_t difficulty);

struct drop_candidates_t {
    std::vector<std::pair<double, std::int32_t>> entries;  // weight, id
    double sum = 0.0;
};

drop_candidates_t drop_weights_class0(std::int32_t difficulty, std::int32_t v);
drop_candidates_t drop_weights_class1(std::int32_t difficulty, std::int32_t v);
drop_candidates_t drop_weights_other(std::int32_t difficulty, std::int32_t v);
// Selector below 0: class 0x29, 0: class 0x26, above 0: class 0x2A.
drop_candidates_t drop_weights_gear(std::int32_t difficulty, std::int32_t v, std::int32_t selector);
std::vector<std::int32_t> drop_ids_class0(std::int32_t difficulty, std::int32_t v);
std::vector<std::int32_t> drop_ids_class1(std::int32_t difficulty, std::int32_t v);
std::vector<std::int32_t> drop_ids_other(std::int32_t difficulty, std::int32_t v);
std::vector<std::int32_t> drop_ids_gear(std::int32_t difficulty, std::int32_t v, std::int32_t selector);

}  // namespace rothmel
