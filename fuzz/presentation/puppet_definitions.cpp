// Puppet definitions from untrusted bytes: any tagged document read as a definition set, then
// every motion of every definition compiled against animations whose lengths come from the
// input too (zero, tiny, huge and endless lengths included).
#include <cmath>
#include <limits>

#include "base/debug_log.h"
#include "presentation/puppet/definition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel;
    debugLogEnabled = 0;
    puppet::shared_t set = puppet::read_definitions(data, data + size);
    const double lengths[] = {0.0, 1e-300, 0.5, 1.0, 3.0, 1e300, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    const auto length_of = [&](const puppet::name_t& name) {
        return lengths[static_cast<std::size_t>(name.size()) % std::size(lengths)];
    };
    volatile double sink = 0.0;
    for (auto& [group, definitions] : set.groups) {
        for (auto& [name, definition] : definitions) {
            for (auto& [motion_name, motion] : definition.motions) {
                puppet::compile_motion(*motion, length_of);
                sink = sink + motion->timing.length + static_cast<double>(motion->timeline.size());
            }
        }
    }
    return 0;
}
