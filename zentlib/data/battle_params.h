// The battle parameter document "btParam": a root object holding one parameter object per
// game id (the member key is the id in decimal), read on first lookup.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/local_buffer.h"
#include "zentlib/data/document.h"
#include "zentlib/data/table_records.h"

namespace rothmel {

struct bt_param_t {
    local_bytes_t image;  // the parsed scalars point into it
    document_value_t root;
    std::map<std::int32_t, const document_value_t*> ids;
};

// The parameter object of the id; the shared empty object when there is none.
const document_value_t& bt_param_lookup(std::int32_t id);
// Replaces the document (null: read again on the next lookup).
void set_bt_param(std::unique_ptr<bt_param_t> param);
std::unique_ptr<bt_param_t> load_bt_param();

// A number member (or the first number of an array member), else the fallback.
double bt_param_number(const document_value_t& object, std::string_view key, double fallback);
// The same, an array searched from the element the index source names (the last element
// when the index is past the end).
double bt_param_number_at(const document_value_t& object, std::string_view key,
                          const std::function<std::uint32_t()>& index_source, double fallback);

struct weighted_entries_t {
    std::vector<std::pair<double, std::int32_t>> entries;  // weight, id
    double sum = 0.0;
};

struct deliverable_units_t {
    std::vector<std::pair<double, const info::unitinf_t*>> entries;
    double sum = 0.0;
};

// The weighted ids of one element of the member "deliverable" (keys are the weights).
weighted_entries_t deliverable_weights(const document_value_t& object, std::uint32_t index, bool share);
// The same (share off) for the ids that have a unit record.
deliverable_units_t deliverable_list(const document_value_t& object, std::uint32_t index);

}  // namespace rothmel
