// Actor records from untrusted bytes: the first 132 bytes (zero-padded) are one btActor record,
// built into an actor's shape on a headless core and asked for its informer values; the bytes
// after it are voice requests spoken through the unit voices, with a stub player and clock.
#include <cstring>
#include <memory>

#include "base/debug_log.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/speak.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel;
    using namespace rothmel::Interface;
    debugLogEnabled = 0;
    actorinf_t record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record, data, std::min(size, sizeof record));

    auto core = make_pre_shared<core::core_t>();
    const auto implement = make_implement(*core, nullptr, floor_extent_t{10, 10});
    (void)model_path(record);
    (void)shape_name(record);
    presentation::unit_view_t unit;
    unit.id = 1;
    unit.cell_x = 2;
    unit.cell_z = 3;
    unit.facing = record.sprite_number;
    unit.size = 1 + (record.actor_flags & 3);
    const auto actor = make_pre_shared<actor_t>(*implement, unit, record);
    volatile float sink = actor->width() + actor->height() + actor->unit_scale() + actor->position().x;
    actor->set_passive(record.shape_kind, true, false);
    actor->face(record.scale);
    actor->set_base_position({record.width, record.height, record.depth_offset});
    sink = sink + actor->puppet_scale().x;

    double now = 0.0;
    VoiceLinks().now = [&now] { return now; };
    VoiceLinks().play = [](const std::vector<voice_request_t>& group, voice_request_t& started) {
        started = group.front();
        return (group.front().character & 1) == 0;
    };
    VoiceLinks().system_sound = [](const char16_t*) {};
    reset_voices();
    for (std::size_t at = sizeof record; at + 6 <= size; at += 6) {
        const voice_request_t request{data[at] | data[at + 1] << 8, data[at + 2], data[at + 3]};
        answer_map_t answers{{data[at + 3], answer_t{data[at + 4], data[at + 5]}}};
        speak(*core, request, answers);
        core::frame_t frame;
        frame.running = true;
        frame.delta = 0.05;
        now += 0.05;
        core->advancers.advance_all(frame);
    }
    reset_voices();
    return 0;
}
