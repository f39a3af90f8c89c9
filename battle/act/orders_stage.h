// Orders on the test stage (ROTHMEL_TEST_STAGE=battle-view:orders, or battle-view:actions for the
// list of attacks and skills "stage\actions.json"): the list "stage\orders.json"
// places units as the actors' view does and holds batches of orders, which the stage plays one
// after another in place of the battle logic, each once the previous one has played, over and
// over. Each kind of order is read by a maker registered by its name. Events a down raises for the
// scenario are answered by the stage and logged.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "battle/act/order.h"
#include "battle/act/stage_order_makers.h"

namespace rothmel::battle::act {

inline constexpr const char* kOrdersStageValue = "battle-view:orders";
inline constexpr const char* kOrdersListPath = "stage\\orders.json";
// The same with attacks and skills: "stage\\actions.json".
inline constexpr const char* kActionsStageValue = "battle-view:actions";
inline constexpr const char* kActionsListPath = "stage\\actions.json";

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
