// Orders on the test stage (ROTHMEL_TEST_STAGE=battle-view:orders): the list "stage\orders.json"
// places units as the actors' view does and holds batches of orders, which the stage plays one
// after another in place of the battle logic, each once the previous one has played, over and
// over. Each kind of order is read by a maker registered by its name.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "battle/act/order.h"

namespace rothmel::battle::act {

inline constexpr const char* kOrdersStageValue = "battle-view:orders";
inline constexpr const char* kOrdersListPath = "stage\\orders.json";

// Makes an order from a list entry on a floor of that size; empty when the entry is not understood.
using stage_order_maker_t =
    std::function<std::shared_ptr<order_t>(const picojson::object& entry, std::int32_t width, std::int32_t height)>;

struct stage_batches_t {
    std::int32_t width = 10;
    std::int32_t height = 10;
    std::vector<std::vector<picojson::object>> batches;  // entries every maker understood
};

// Reads the "batches" of a list: entries of unknown kinds or with bad fields are logged and left out.
void read_stage_batches(std::string_view label, const picojson::object& root, stage_batches_t& out);
// The orders of one batch, made afresh (an order runs only once).
order_list_t make_stage_batch(const stage_batches_t& list, std::size_t batch);

void InstallOrdersStage();

}  // namespace rothmel::battle::act
