// Lookups over the game tables: each loads its table on first use and binary-searches the
// sorted records. Record pointers stay valid until the table is invalidated.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "zentlib/data/table_records.h"

namespace rothmel {

// One usable entry of a master or deviltry record.
struct entry_element_t {
    const masterinf_entry_t* entry = nullptr;
    std::int32_t extra = 0;
    bool active = true;
};

const info::unitinf_t* find_unitinf(std::int32_t id);
const info::growinf_t* find_growinf(std::int32_t id);
const info::skillinf_t* find_skillinf(std::int32_t id);
const info::skillinf_t* find_skillinf_by_key(const std::int32_t* id);
const info::masterinf_t* find_masterinf(const std::int32_t* id);
const info::conditioninf_t* find_conditioninf(std::int32_t id);
const imageinf_t* find_imageinf(std::int32_t id);
// Every record of the passive id, in file order.
std::pair<const info::passiveinf_t*, const info::passiveinf_t*> find_passiveinf_range(std::int32_t id);
// Every btSkill row of the id, in table order.
std::pair<const info::skillinf_t*, const info::skillinf_t*> skillinf_equal_range(std::int32_t id);
const info::captureinf_t* find_captureinf(std::int32_t id);
// key[0] the low half, key[1] the high half; 0 when there is no record.
std::int32_t find_raceno(const std::uint32_t* key);
// Stage ids (class 0x25) by a scan of the stage field, other ids by the key.
const info::floorinf_t* find_floor_record(std::int32_t id);
// Negative ids: the first record not below; 0: the record 0 or the shared default; positive:
// the last record not above. An empty table gives the shared default record.
const info::difficultyinf_t* find_difficultyinf(std::int32_t id);
const info::difficultyinf_t& default_difficultyinf();

// The entries of a master record that hold for the value a (low <= a < high) or whose rank
// bound is reached by b.
std::vector<entry_element_t> masterinf_entries_in_range(std::int32_t master_id, std::int32_t a, std::int32_t b);

}  // namespace rothmel
