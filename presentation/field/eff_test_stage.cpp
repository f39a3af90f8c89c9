#include "presentation/field/eff_test_stage.h"

#include <memory>
#include <string_view>

#include "app/process.h"
#include "base/debug_log.h"
#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/test_stage.h"

namespace senvaro {
namespace {

// Once, on the stage's first frame: the script goes back on top, since the scene it opens puts
// itself above the stage.
class hand_back_t final : public rothmel::advancer::node_t {
public:
    void advance(rothmel::core::frame_t&) override
    {
        if (done_)
            return;
        done_ = true;
        const std::size_t script = FindProcess("Script");
        if (script == 0) {
            DebugPrintf("TestStage: efftest finds no script to run it");
            return;
        }
        BringProcessToTop(ProcessList()[script - 1]);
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
