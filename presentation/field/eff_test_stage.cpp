#include "presentation/field/eff_test_stage.h"

#include <memory>
#include <string_view>
#include <vector>

#include "app/process.h"
#include "base/debug_log.h"
#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/test_stage.h"

namespace senvaro {
namespace {

// Once, on the stage's first frame: the process that was on top before the stage goes back on
// top. The start script may have handed over before the stage started or after; either way the
// script, or the scene it showed, keeps the screen.
class hand_back_t final : public rothmel::advancer::node_t {
public:
    void advance(rothmel::core::frame_t&) override
    {
        if (done_)
            return;
        done_ = true;
        const std::vector<CProcess*>& list = ProcessList();
        if (list.size() < 2) {
            DebugPrintf("TestStage: efftest finds no script to run it");
            return;
        }
        BringProcessToTop(list[list.size() - 2]);
    }

private:
    bool done_ = false;
};

void Decorate(std::string_view, rothmel::core::core_t& core)
{
    auto hand_back = std::make_shared<hand_back_t>();
    core.advancers.add(std::shared_ptr<rothmel::advancer::node_t>(hand_back, hand_back.get()));
    core.lifetime_holds.push_back(hand_back);
}

}  // namespace

void InstallEffTestStage()
{
    rothmel::test_stage::AddStageContent(
        {[](std::string_view value) { return value == kEffTestStageValue; }, Decorate});
}

}  // namespace senvaro
