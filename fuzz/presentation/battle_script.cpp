// Battle step lists from untrusted bytes: read as JSON, then played on a headless presentation
// with a 10x10 floor for a bounded number of frames.
#include <string_view>

#include "base/debug_log.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "presentation/interface/battle_script.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel;
    using namespace rothmel::Interface;
    debugLogEnabled = 0;
    battle_script_t script;
    if (!parse_battle_script("fuzz", std::string_view(reinterpret_cast<const char*>(data), size), script))
        return 0;
    auto core = make_pre_shared<core::core_t>();
    const auto implement = make_implement(*core, nullptr, floor_extent_t{script.width, script.height});
    interface_t facade(implement);
    for (const presentation::unit_view_t& unit : script.units)
        implement->add_unit_actor(unit);
    play_battle_script(facade, script, {});
    for (int i = 0; i < 120; ++i) {
        core::frame_t frame;
        frame.running = true;
        frame.advancing = true;
        frame.delta = 1.0 / 30;
        core->advancers.advance_all(frame);
    }
    return 0;
}
