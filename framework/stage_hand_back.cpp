#include "framework/stage_hand_back.h"

#include <memory>
#include <string>
#include <vector>

#include "app/process.h"
#include "base/debug_log.h"
#include "framework/node_families.h"

namespace rothmel::test_stage {

namespace {

class hand_back_t final : public advancer::node_t {
public:
    explicit hand_back_t(std::string value) : value_(std::move(value)) {}
    void advance(core::frame_t&) override
    {
        if (done_)
            return;
        done_ = true;
        const std::vector<CProcess*>& list = ProcessList();
        if (list.size() < 2) {
            DebugPrintf("TestStage: %s finds no script to run it", value_.c_str());
            return;
        }
        BringProcessToTop(list[list.size() - 2]);
    }

private:
    std::string value_;
    bool done_ = false;
};

}  // namespace

void HandStageBack(std::string_view value, core::core_t& core)
{
    auto hand_back = std::make_shared<hand_back_t>(std::string(value));
    core.advancers.add(std::shared_ptr<advancer::node_t>(hand_back, hand_back.get()));
    core.lifetime_holds.push_back(hand_back);
}

}  // namespace rothmel::test_stage
