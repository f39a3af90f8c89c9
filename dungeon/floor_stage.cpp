/*
 * Turns a test stage value such as floor:7:42 into a built floor with overlays and reveals its
 * rooms over time. The installed entry pairs a check of the value with decorate(), which parses it
 * again, builds the floor and hands it to one floor_show_t. That object is both an advancer and a
 * draw node: advancing marks rooms as seen on the floor, and drawing shows the same floor's
 * minimap. The core's lifetime holds keep it alive.
 */
#include "dungeon/floor_stage.h"

#include <charconv>
#include <stdexcept>

#include "base/log_stream.h"
#include "dungeon/floor.h"
#include "dungeon/floor_overlays.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/node_families.h"
#include "framework/test_stage.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::stratum {

namespace {

constexpr std::string_view kPrefix = "floor:";
constexpr double kSecondsPerRoom = 1.0;
// The draw size: 4 screen pixels a cell.
constexpr float kMinimapSize = 4.0f;

std::optional<std::uint32_t> decimal(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits that fit 32 bits: "12a", "-1", "4294967296" and an empty text
    // all give none.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The stage's floor: its grid lines, boxes on its rooms and a frame around the first one; one more
// room seen every second, the minimap in the bottom-right corner.
class floor_show_t final : public advancer::node_t, public draw::node_t {
public:
    explicit floor_show_t(std::unique_ptr<floor_t> floor) : floor_(std::move(floor))
    {
        grid_ = floor_->grid_lines();
        std::vector<horizontal_t> room_cells;
        for (std::int32_t room = 0; room < floor_->room_count(); ++room) {
            const both_edge_t rect = floor_->room_rect(room);
            // The hi edge is excluded: lo.x 2 and hi.x 5 give cells 2, 3 and 4.
            for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
                for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x)
                    room_cells.push_back({x, z});
        }
        boxes_ = floor_->cell_boxes(std::move(room_cells));
        frame_ = floor_->area_frame(floor_->room_rect(0));
    }

    void advance(core::frame_t& frame) override
    {
        elapsed_ += frame.delta;
        // A long frame catches up: 1.0 stored plus a delta of 2.5 shows three rooms and keeps 0.5.
        while (elapsed_ >= kSecondsPerRoom && next_room_ < floor_->room_count()) {
            elapsed_ -= kSecondsPerRoom;
            show_room(next_room_++);
        }
    }
    void draw(draw::context_t&) override { floor_->draw_minimap(false, kMinimapSize); }

private:
    // As the party would: the room is entered and every cell of it seen.
    void show_room(std::int32_t room)
    {
        floor_->enter_room(room);
        const both_edge_t rect = floor_->room_rect(room);
        std::vector<grid_no> cells;
        for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
            for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x)
                cells.push_back(to_grid_no(x, z));
        floor_->mark_seen_list(cells);
    }

    // Declared before the overlays, so it is destroyed after them.
    std::unique_ptr<floor_t> floor_;
    std::shared_ptr<implement_t::grid_line_t> grid_;
    std::shared_ptr<implement_t::raw_grid_box_t> boxes_;
    std::shared_ptr<implement_t::grid_enclosed_t> frame_;
    // Starts full, so the first advance shows room 0 at once.
    double elapsed_ = kSecondsPerRoom;
    std::int32_t next_room_ = 0;
};

void decorate(std::string_view value, core::core_t& core)
{
    // The result is used unchecked: the value must already have passed the check given in
    // InstallFloorStage().
    const auto parsed = ParseFloorStageValue(value);
    floor_holder_t holder;
    // A layout that cannot be built throws; it is logged and the stage goes on without a floor.
    try {
        build_floor(holder, parsed->seeds, &core.draw_nodes, &core.advancers, 0, parsed->layout, nullptr);
    } catch (const std::exception& e) {
        LOG::logstream& log = LOG::get_stream();
        log << "floor stage: layout " << parsed->layout << " gives no floor: " << e.what();
        log_endl(log);
        return;
    }
    holder.floor->print_grid();
    auto show = std::make_shared<floor_show_t>(std::move(holder.floor));
    // Both pointers share ownership of the one object, each seen through a different base.
    core.advancers.add(std::shared_ptr<advancer::node_t>(show, show.get()));
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(show, show.get()));
    // Nodes sit weakly in the containers, so this hold keeps the floor and its overlays showing.
    core.lifetime_holds.push_back(show);
}

}  // namespace

std::optional<floor_stage_value_t> ParseFloorStageValue(std::string_view value)
{
    if (!value.starts_with(kPrefix))
        return std::nullopt;
    value.remove_prefix(kPrefix.size());
    // Splits at the first colon after the prefix: "7:42" gives layout 7 and seed 42. A further
    // colon lands in the seed text and makes decimal() reject it.
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto layout = decimal(value.substr(0, colon));
    const auto seed = decimal(value.substr(colon + 1));
    if (!layout || !seed)
        return std::nullopt;
    // One word widened to four with the classic xorshift128 start words, so no word is 0.
    return floor_stage_value_t{*layout, {*seed, 362436069u, 521288629u, 88675123u}};
}

void InstallFloorStage()
{
    test_stage::AddStageContent({[](std::string_view value) { return ParseFloorStageValue(value).has_value(); }, decorate});
}

}  // namespace rothmel::stratum
