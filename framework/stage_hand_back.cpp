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
        // The stage steps on top: it goes back under the topmost script and whatever the script
        // already runs above it (a battle the script made before the stage started), in order.
        const std::vector<CProcess*> list = ProcessList();
        const std::size_t script = FindProcess("Script");
        if (script == 0) {
            DebugPrintf("TestStage: %s finds no script to run it", value_.c_str());
            return;
        }
        for (std::size_t at = script - 1; at + 1 < list.size(); ++at)
            BringProcessToTop(list[at]);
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
