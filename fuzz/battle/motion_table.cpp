// Motion tables from untrusted bytes: any tagged document read as "btMotion" with every part
// kind registered as a recording part, each record looked up with its fallback, then prepared and
// played on a headless presentation for a bounded number of frames; the recording checks that
// no part's command starts before its resolved time. The first record then plays a fixed action
// through the action playback.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/debug_log.h"
#include "battle/act/action.h"
#include "battle/act/motion_table.h"
#include "battle/act/play_context.h"
#include "battle/act/timeline.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle::act;

// At most this many records are played per input, and this many frames each.
constexpr std::size_t kMotionsPlayed = 16;
constexpr int kFrames = 45;

struct motion_start_t {
    double time;  // the part's resolved time
    int frame;    // the frame its command ran in
};

// Commands of an earlier record may still run while the next one plays: each notes the play it
// belongs to.
struct motion_recording_t {
    int play = 0;
    int frame = 0;
    std::vector<motion_start_t> starts;
};

// Reads one parameter of every type, as the real kinds do; its prepare raises anchor_400 by its
// time and its body pushes a recorded command onto one of the tracks.
class recording_part_t final : public part_t {
public:
    recording_part_t(part_params_t& params, std::shared_ptr<motion_recording_t> recording)
        : answers(params.next_int(0)),
          text(params.next_text()),
          scale(params.next_float(1.0f)),
          shift(params.next_double(0.0)),
          on_free_track(params.next_bool(false) || params.has_flag(21)),
          recording_(std::move(recording))
    {
    }

    bool needs_prepare() const override { return (answers & 1) != 0; }
    bool marks_damage() const override { return (answers & 2) != 0; }
    bool marks_exclusive() const override { return (answers & 4) != 0; }
    void prepare(play_context_t&, action_t*, double time, motion_clock_t& clock) const override
    {
        clock.anchor_400 = std::max(clock.anchor_400, time + shift);
        clock.latest = std::max(clock.latest, clock.anchor_400 * scale);
    }
    void body(part_drivers_t& drivers, play_context_t& context, action_t*, double time, motion_clock_t&,
              const motion_t&, bool) const override
    {
        const driver::node_ptr& track = on_free_track ? drivers.track_b : drivers.track_a;
        std::shared_ptr<motion_recording_t> recording = recording_;
        track->push(context.facade->call([recording, time, play = recording->play] {
            if (play == recording->play)
                recording->starts.push_back({time, recording->frame});
        }));
    }

    const std::int32_t answers;
    const basic_string_t<char> text;
    const float scale;
    const double shift;
    const bool on_free_track;

private:
    std::shared_ptr<motion_recording_t> recording_;
};

part_kinds_t recording_kinds(const std::shared_ptr<motion_recording_t>& recording)
{
    part_kinds_t kinds;
    for (const part_kind_name_t& known : part_kind_names()) {
        kinds.add(known.kind,
                  [recording](part_params_t& params) { return std::make_shared<recording_part_t>(params, recording); });
    }
    return kinds;
}

void advance_frames(core::core_t& core, int count)
{
    for (int i = 0; i < count; ++i) {
        core::frame_t frame;
        frame.running = true;
        frame.advancing = true;
        frame.delta = 1.0 / 30;
        core.advancers.advance_all(frame);
    }
}

void play_motion(Interface::interface_t& facade, core::core_t& core, const motion_t& motion, std::uint32_t sub_id,
                 motion_recording_t& recording)
{
    ++recording.play;
    recording.frame = 0;
    recording.starts.clear();
    const schedule_choice_t choice{static_cast<std::int32_t>(sub_id % 4), (sub_id & 4) != 0, (sub_id & 8) != 0};
    motion_clock_t clock;
    clock.anchor_200 = 0.2;
    clock.anchor_400 = 0.4;
    clock.anchor_800 = 0.6;
    clock.anchor_1000 = 0.8;
    clock.anchor_end = 1.0;
    clock.latest = 1.0;
    auto context = std::make_unique<play_context_t>(&facade);
    timelines_t timelines{timeline_t(facade, facade.get_front_container()->push(facade.wait_time(0.0))),
                          timeline_t(facade, facade.get_container()->push(facade.wait_time(0.0)))};
    prepare_motion_parts(motion, *context, nullptr, choice, clock);
    play_motion_parts(motion, timelines, *context, nullptr, choice, clock, (sub_id & 16) != 0);
    context.reset();
    for (recording.frame = 1; recording.frame <= kFrames; ++recording.frame)
        advance_frames(core, 1);
    // Frames are 1/30 s; one frame of slack for rounding.
    const auto early = [](const motion_start_t& start) { return start.frame < 1 || (start.frame + 1) < start.time * 30.0; };
    if (std::ranges::any_of(recording.starts, early))
        std::abort();
}

// One fixed action of the record's motion: a unit strikes another hard, knocks it into a third
// and brings it down, with an item, a warp and a hold.
void play_fixed_action(Interface::interface_t& facade, core::core_t& core, const motion_table_t& table,
                       const motion_key_t& key, motion_recording_t& recording)
{
    ++recording.play;  // the parts' starts of this play are not checked
    install_motion_table(table);
    auto action = std::make_shared<action_t>();
    action->motion_id = key.first;
    action->user.unit = 1;
    action->user.sub_id = static_cast<std::int32_t>(key.second);
    action->user.cells = action->user.cells2 = {{1, 1}, {2, 2}};
    action->strike_level = 2;
    action->hold_time = 0.25;
    action->popped_items = std::make_unique<std::vector<std::int32_t>>(std::vector<std::int32_t>{3});
    action->warp = std::make_shared<Interface::warp_t>(1, nullptr);
    subject_t& target = action->targets.emplace_back();
    target.unit = 2;
    target.cells = target.cells2 = {{2, 1}, {3, 2}};
    target.result = 2;
    target.down_mark = 1;
    target.pileups = std::make_shared<pileup_t>();
    target.pileups->crash = std::make_unique<crash_t>();
    target.pileups->crash->unit = 3;
    target.pileups->crash->down_mark = 1;
    play_orders(&facade, {action});
    advance_frames(core, kFrames);
    unload_motion_table();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    auto recording = std::make_shared<motion_recording_t>();
    document_value_t root;
    const std::uint8_t* cursor = data;
    parse_tagged_document(root, cursor, data + size, false);
    const motion_table_t table = build_motion_table(root, recording_kinds(recording));
    auto core = make_pre_shared<core::core_t>();
    const auto implement = Interface::make_implement(*core, nullptr, Interface::floor_extent_t{8, 8});
    Interface::interface_t facade(implement);
    std::size_t played = 0;
    for (const auto& [key, record] : table) {
        if (played++ == kMotionsPlayed)
            break;
        // The fallback: another sub-id finds this record or the id's sub-id 0.
        const motion_t* found = find_motion_in(table, key.first, key.second ^ 7u);
        if (found == nullptr && table.contains({key.first, 0}))
            std::abort();
        (void)played_motion_name(found, &record);
        play_motion(facade, *core, record, key.second, *recording);
    }
    if (!table.empty())
        play_fixed_action(facade, *core, table, table.begin()->first, *recording);
    return 0;
}
