/*
 * Plays a looping demo of battle orders on the test stage, without the battle logic. Decorate
 * loads the list the stage value names, keeps the JSON entries that a maker accepts and hands them
 * to one advancer, which then runs frame by frame. That advancer queues a batch when both engines
 * of its presentation are empty, so a batch never overlaps the one before it. Orders are made once
 * while reading, as a check, and afresh for each play from the kept JSON. After the last batch the
 * units are placed again and the list restarts.
 */
#include "battle/act/orders_stage.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "battle/act/move.h"
#include "battle/act/stage_action_aim.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "framework/test_stage.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/interface/battle_script.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/stage_ambient.h"
#include "script/host/script_variables.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::battle::act {
namespace {

constexpr std::size_t kMaxBatches = 256;
// Counts the entries kept in one batch, so entries left out do not use up the limit.
constexpr std::size_t kMaxOrders = 1024;
// Batches are logged for this many rounds of the list.
constexpr int kLoggedRounds = 3;

// Serves both as the check while reading and as the factory at play time. Null means that the kind
// is missing, is not a string or has no maker, or that the maker refused the fields.
std::shared_ptr<order_t> make_stage_order(const picojson::object& entry, std::int32_t width, std::int32_t height)
{
    const auto kind = entry.find("order");
    if (kind == entry.end() || !kind->second.is<std::string>())
        return nullptr;
    const auto maker = stage_order_makers().find(kind->second.get<std::string>());
    return maker == stage_order_makers().end() ? nullptr : maker->second(entry, width, height);
}

void log_left_out(std::string_view label, std::size_t batch, std::size_t index, const char* why)
{
    // A string_view need not end in a null character, so its length goes along as the precision.
    DebugPrintf("%.*s: batch %zu order %zu %s; left out", static_cast<int>(label.size()), label.data(), batch, index, why);
}

std::vector<picojson::object> read_stage_batch(std::string_view label, std::size_t batch, const picojson::value& value,
                                               const stage_batches_t& list)
{
    std::vector<picojson::object> entries;
    if (!value.is<picojson::array>()) {
        DebugPrintf("%.*s: batch %zu is not a list; left out", static_cast<int>(label.size()), label.data(), batch);
        return entries;
    }
    std::size_t index = 0;
    for (const picojson::value& entry : value.get<picojson::array>()) {
        if (entries.size() >= kMaxOrders) {
            log_left_out(label, batch, index, "is past the limit");
            break;
        }
        // The order made here is dropped at once; only its JSON is kept, because an order runs
        // once and each round needs new ones.
        if (entry.is<picojson::object>() && make_stage_order(entry.get<picojson::object>(), list.width, list.height))
            entries.push_back(entry.get<picojson::object>());
        else
            log_left_out(label, batch, index, "is not understood");
        // Entries left out are counted too, so the logged number is the position in the file, from
        // 0.
        ++index;
    }
    return entries;
}

// Plays the batches one after another, each once everything before it has played, and places
// the units again for every round.
class orders_show_t final : public advancer::node_t {
public:
    orders_show_t(core::core_t& core, const char* name, Interface::battle_script_t units, stage_batches_t list,
                  std::int32_t portrait)
        : advancer::node_t(0), name_(name), units_(std::move(units)), list_(std::move(list)),
          implement_(Interface::make_implement(core, core.layer3d, Interface::floor_extent_t{list_.width, list_.height})),
          facade_(implement_)
    {
        // The demo's tuning values, as a battle's presentation reads them.
        implement_->tuning = [](std::int32_t id, double fallback) {
            // The fallback is narrowed to float on the way, so a double default comes back with
            // single precision at best.
            return static_cast<double>(config::tuning_float(static_cast<std::uint32_t>(id), static_cast<float>(fallback)));
        };
        implement_->cockpit->make_drawers(portrait, 1, Interface::drawer_values_t{100.0, 5, 0},
                                          Interface::drawer_values_t{100.0, 5, 100}, 1);
    }

    void advance(core::frame_t&) override
    {
        ++frame_;
        // Comes before the idle test, so events are answered in frames where a batch is still
        // playing.
        answer_events();
        if (!implement_->front->engine->is_empty() || !implement_->back->engine->is_empty())
            return;
        // Everything queued so far has played: the panel shows what the last batch left.
        if (round_ > 0 && round_ <= kLoggedRounds)
            log_player_panel(next_ == 0 ? list_.batches.size() : next_);
        // Also true in the first frame, which places the units for the first time. Actors are
        // replaced only here, when both engines have run dry.
        if (next_ == 0)
            begin_round();
        if (round_ <= kLoggedRounds)
            DebugPrintf("TestStage: %s batch %zu of %zu", name_, next_ + 1, list_.batches.size());
        // Running the orders only queues their nodes. The arrival callbacks must be pushed after
        // this call, or they would sit ahead of the batch's work and report too early.
        play_orders(&facade_, make_stage_batch(list_, next_));
        if (round_ <= kLoggedRounds)
            log_arrivals(list_.batches[next_], next_ + 1);
        // With three batches next_ goes 0, 1, 2, 0. Having moved on already, it equals the number,
        // from 1, of the batch just played, and 0 stands for the third; the panel log relies on
        // this. The list must not be empty, which Decorate ensures.
        next_ = (next_ + 1) % list_.batches.size();
    }

private:
    // The scenario's side of a down: the event's handlers set its variables, and the stage logs
    // what the scenario would read.
    void answer_events()
    {
        while (!implement_->adv_requests.empty()) {
            // Taken off the queue before its handlers run, so a handler may add requests; this
            // same loop then answers them.
            const Interface::adv_request_t request = std::move(implement_->adv_requests.front());
            implement_->adv_requests.pop_front();
            if (request.first)
                request.first();
            const std::string name(request.text.begin(), request.text.end());
            // Logged between the two handlers, so the line shows the variables as the first one
            // left them.
            DebugPrintf("TestStage: %s event %s BtlParam %d BtlResult %d", name_, name.c_str(), GetVar("BtlParam"),
                        GetVar("BtlResult"));
            if (request.second)
                request.second();
        }
    }

    void begin_round()
    {
        ++round_;
        // The rhythm outlives a batch. Left at 1 by a diagonal leader, it would give a straight
        // follower at the default pace about 0.354 s instead of 0.25 s, and rounds would differ.
        move_rhythm = 0;
        for (const presentation::unit_view_t& unit : units_.units) {
            // Erasing first discards whatever the last round did to the actor; the new one starts
            // from the values in the file.
            implement_->erase_actor(unit.id);
            implement_->add_unit_actor(unit);
        }
        if (units_.follow != 0)
            implement_->set_followed(units_.follow);
    }

    // Logs the frame in which each unit of the batch has played its part of it.
    void log_arrivals(const std::vector<picojson::object>& entries, std::size_t batch)
    {
        // A set, so a unit named by several entries is reported once, behind all its work.
        std::set<std::int32_t> units;
        for (const picojson::object& entry : entries) {
            std::int32_t unit = 0;
            if (Interface::read_int(entry, "unit", unit, 1, INT32_MAX) && unit != 0)
                units.insert(unit);
        }
        // The batch number is copied, but frame_ is read when the callback runs, which gives the
        // frame of arrival and not the one that queued it.
        for (const std::int32_t unit : units)
            facade_.collect_actor_commands_front(unit)->push(facade_.call([this, unit, batch] {
                DebugPrintf("TestStage: %s batch %zu unit %d arrived in frame %llu", name_, batch, unit,
                            static_cast<unsigned long long>(frame_));
            }));
    }

    void log_player_panel(std::size_t batch) const
    {
        const std::shared_ptr<Interface::pc_drawer_t>& panel = implement_->cockpit->pc_drawer;
        if (panel && panel->hp.target != std::numeric_limits<std::int32_t>::min())
            DebugPrintf("TestStage: %s batch %zu player panel hp %d", name_, batch, panel->hp.target);
    }

    const char* name_;  // in the log lines: "orders" or "actions"
    Interface::battle_script_t units_;
    stage_batches_t list_;
    // Must stay declared after list_ and before facade_: members are initialised in this order,
    // and each is built from the one before.
    std::shared_ptr<Interface::implement_t> implement_;
    Interface::interface_t facade_;
    std::size_t next_ = 0;
    // 0 until the first round begins, then counted from 1, so rounds 1 to 3 are logged.
    int round_ = 0;
    std::uint64_t frame_ = 0;
};

// The root must be an object. A portrait that is absent, not an integer or outside 32 bits gives
// 0; 3000000000, for example, does.
std::int32_t portrait_of(const picojson::value& root)
{
    const picojson::object& object = root.get<picojson::object>();
    const auto found = object.find("portrait");
    if (found == object.end() || !found->second.is<std::int64_t>())
        return 0;
    const std::int64_t value = found->second.get<std::int64_t>();
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<std::int32_t>(value) : 0;
}

void Decorate(std::string_view value, core::core_t& core)
{
    const bool actions = value == kActionsStageValue;
    const char* path = actions ? kActionsListPath : kOrdersListPath;
    std::uint32_t size = 0;
    const std::string list(path);
    // The path is plain ASCII, so widening it character by character is enough.
    const local_bytes_t bytes = LoadFile(std::u16string(list.begin(), list.end()), &size);
    if (!bytes) {
        DebugPrintf("TestStage: %s is missing; the battle view stays empty", path);
        return;
    }
    // Only a view: bytes has to live until both parses below are done.
    const std::string_view text(reinterpret_cast<const char*>(bytes.get()), size);
    Interface::battle_script_t units;
    if (!Interface::parse_battle_script(path, text, units))
        return;
    picojson::value root;
    ParseJsonText(path, text, root);
    stage_batches_t batches;
    // Set before the batches are read, since the makers get this size both for the check and at
    // play time; otherwise the 10 by 10 default would apply.
    batches.width = units.width;
    batches.height = units.height;
    read_stage_batches(path, root.get<picojson::object>(), batches);
    if (batches.batches.empty()) {
        DebugPrintf("TestStage: %s holds no batch; the battle view stays still", path);
        return;
    }
    // Needs the units and the batches before they are moved into the show.
    if (actions)
        aim_stage_actions(units, batches);
    LightStageModels(core);
    auto show = std::make_shared<orders_show_t>(core, actions ? "actions" : "orders", std::move(units), std::move(batches),
                                                portrait_of(root));
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    // A second owner beside the advancers: the arrival callbacks hold a bare pointer to the show.
    core.lifetime_holds.push_back(show);
}

}  // namespace

void read_stage_batches(std::string_view label, const picojson::object& root, stage_batches_t& out)
{
    const auto found = root.find("batches");
    if (found == root.end() || !found->second.is<picojson::array>()) {
        DebugPrintf("%.*s: no list of batches", static_cast<int>(label.size()), label.data());
        return;
    }
    std::size_t batch = 0;
    for (const picojson::value& value : found->second.get<picojson::array>()) {
        if (out.batches.size() >= kMaxBatches) {
            DebugPrintf("%.*s: more batches than %zu; the rest is left out", static_cast<int>(label.size()),
                        label.data(), kMaxBatches);
            return;
        }
        std::vector<picojson::object> entries = read_stage_batch(label, batch, value, out);
        // Empty batches are dropped, so play numbers can differ from those logged here: index 3 in
        // the file, after two dropped batches, plays as batch 2.
        if (!entries.empty())
            out.batches.push_back(std::move(entries));
        ++batch;
    }
}

// The batch index counts from 0 and must be within the list; at() throws otherwise.
order_list_t make_stage_batch(const stage_batches_t& list, std::size_t batch)
{
    order_list_t orders;
    for (const picojson::object& entry : list.batches.at(batch))
        orders.push_back(make_stage_order(entry, list.width, list.height));
    return orders;
}

void InstallOrdersStage()
{
    // Both values share one entry; Decorate compares the value again to choose the list.
    test_stage::AddStageContent(
        {[](std::string_view value) { return value == kOrdersStageValue || value == kActionsStageValue; }, Decorate});
}

}  // namespace rothmel::battle::act
