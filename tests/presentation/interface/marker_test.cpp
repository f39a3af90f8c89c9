/*
 * Checks when a unit's marker is shown, when it latches, and which latched markers are carried
 * through a save. Tests add units with a chosen marker kind, then change state directly, through
 * mark_units or through a facade command pushed to the container, and read the marker back.
 * Markers that have to wait are finished by a watcher that runs in a frame, so those tests call
 * frame() before looking. The ids of latched markers gather in shown_markers, which is what saving
 * writes. The switch marker_blind lives outside the fixture, so a test that sets it must clear it
 * again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "presentation/interface/interface_fixture.h"
#include "dungeon/rogue_map.h"
#include "presentation/interface/marker.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::Interface::interface_test {
namespace {

// Adds units with a marker kind and carries marker data through the tagged format. saved_battle
// and load_from make a full round trip, while load_block lets a test supply the raw contents of
// the block.
class Markers : public InterfaceFixture {
protected:
    std::shared_ptr<actor_t> unit_with_marker(unit_id_t id, std::int32_t kind)
    {
        presentation::unit_view_t unit;
        unit.id = id;
        // The id doubles as the column, which gives each unit its own cell; ids must therefore
        // stay below 10 on the 10x10 floor.
        unit.cell_x = static_cast<std::int32_t>(id);
        unit.cell_z = 0;
        unit.actor_id = kWalkerRecord;
        unit.marker = kind;
        return implement_->add_unit_actor(unit);
    }

    // A saved battle: an object holding what save_markers wrote.
    std::vector<std::uint8_t> saved_battle()
    {
        auto root = tagged_writer_t::begin_root_object();
        save_markers(*implement_, root);
        std::vector<std::uint8_t> bytes;
        root.finish(bytes);
        return bytes;
    }
    std::set<std::int32_t> load_from(const std::vector<std::uint8_t>& bytes)
    {
        document_value_t document;
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(document, cursor, bytes.data() + bytes.size(), false);
        return load_markers(*implement_, document);
    }
    // A saved battle whose "marker" block holds the bytes.
    std::set<std::int32_t> load_block(const std::vector<std::uint8_t>& block)
    {
        auto root = tagged_writer_t::begin_root_object();
        root.put_string("marker");
        // The block is stored as binary inside a well-formed outer document, so damage in it
        // reaches load_markers instead of upsetting the outer parse.
        root.put_binary(block.data(), block.data() + block.size());
        std::vector<std::uint8_t> bytes;
        root.finish(bytes);
        return load_from(bytes);
    }
};

TEST_F(Markers, MarkedMarkerWaitsForItsHideTokenThenLatches)
{
    auto actor = unit_with_marker(1, 2);
    // With no category bits set, the marker can become visible only through being marked.
    implement_->category_mask = 0;
    auto token = std::make_shared<int>(0);
    // The test's pointer is the one released later, and that release must be enough to end the
    // wait, so the marker cannot be keeping the token alive.
    actor->add_marker_hide_token(token);
    mark_units(*implement_, {1});
    EXPECT_FALSE(actor->marker.visible);
    // Held weakly so that the test does not keep the watcher alive; otherwise the expired() check
    // at the end could not succeed.
    std::weak_ptr<marker_t::watcher_t> watcher = actor->marker.watcher;
    ASSERT_FALSE(watcher.expired());
    mark_units(*implement_, {1});
    EXPECT_EQ(actor->marker.watcher.lock(), watcher.lock()) << "one watcher per marker";
    // The watcher runs in this frame but the token still lives, so it has to keep waiting.
    frame(0.1);
    EXPECT_FALSE(actor->marker.visible);
    token.reset();
    frame(0.1);
    EXPECT_TRUE(actor->marker.visible);
    EXPECT_TRUE(actor->marker.latched);
    EXPECT_TRUE(watcher.expired()) << "the watcher removed itself";
    EXPECT_EQ(implement_->shown_markers.get(), (std::set<std::int32_t>{1}));
}

TEST_F(Markers, BlindnessDelaysAMarkedMarkerUntilTheWatcherRuns)
{
    auto actor = unit_with_marker(1, 4);
    marker_blind = true;
    mark_units(*implement_, {1});
    EXPECT_FALSE(actor->marker.visible);
    frame(0.1);
    // The frame above ran while blindness was still on, so clearing the switch here does not cause
    // the marker to show. It is cleared for the sake of later tests.
    marker_blind = false;
    EXPECT_TRUE(actor->marker.visible) << "the watcher updates with blindness forced clear";
    EXPECT_TRUE(actor->marker.latched);
}

TEST_F(Markers, KindsAboveSixShowWithoutLatching)
{
    auto actor = unit_with_marker(1, 8);
    // A kind 8 marker shows at once, without a frame, yet is not entered in shown_markers; for the
    // same reason id 9 is absent from the loaded set in the save test.
    mark_units(*implement_, {1});
    EXPECT_TRUE(actor->marker.visible);
    EXPECT_FALSE(actor->marker.latched);
    EXPECT_TRUE(implement_->shown_markers.get().empty());
}

TEST_F(Markers, KindThirteenAlwaysShowsAndStaysLatched)
{
    auto actor = unit_with_marker(1, 13);
    // No mark and no category bit is set up here; the kind alone makes update show the marker.
    actor->marker.update(*implement_);
    EXPECT_TRUE(actor->marker.visible);
    actor->marker.reset(*implement_);
    EXPECT_FALSE(actor->marker.visible);
    EXPECT_TRUE(actor->marker.latched);
    // The set is empty, yet the marker returns: mark_units also refreshes units it was not asked
    // to mark.
    mark_units(*implement_, {});
    EXPECT_TRUE(actor->marker.visible);
}

TEST_F(Markers, UnmarkedMarkersFollowTheirCategoryBits)
{
    // Pairs of marker kind and category bit. Kinds 5 and 6 share bit 6, and kinds 7 and 12 share
    // bit 1.
    const std::pair<std::int32_t, std::int32_t> kinds[] = {{1, 2}, {2, 5}, {3, 4}, {4, 3}, {5, 6}, {6, 6}, {7, 1}, {12, 1}};
    for (const auto& [kind, bit] : kinds) {
        auto actor = unit_with_marker(1, kind);
        implement_->category_mask = 1 << bit;
        actor->marker.update(*implement_);
        EXPECT_TRUE(actor->marker.visible) << kind;
        // Sets the other seven bits, so visibility hangs on this one alone: for kind 1, bit 2, the
        // masks are 0x04 and then 0xFB.
        implement_->category_mask = 0xFF & ~(1 << bit);
        actor->marker.update(*implement_);
        EXPECT_FALSE(actor->marker.visible) << kind;
        // The next kind reuses id 1, so the old actor has to go first.
        implement_->erase_actor(1);
    }
}

TEST_F(Markers, ResetForgetsALatchedMarker)
{
    auto actor = unit_with_marker(1, 1);
    mark_units(*implement_, {1});
    ASSERT_TRUE(actor->marker.latched);
    // Reset undoes both halves of the latch, the marker's own flag and its id in shown_markers.
    // Kind 13 differs in that its flag survives.
    actor->marker.reset(*implement_);
    EXPECT_FALSE(actor->marker.latched);
    EXPECT_TRUE(implement_->shown_markers.get().empty());
}

TEST_F(Markers, RevealedMarkersSurviveASaveAndLoad)
{
    auto first = unit_with_marker(3, 1);
    auto second = unit_with_marker(7, 5);
    unit_with_marker(9, 8);
    mark_units(*implement_, {3, 7, 9});
    const std::vector<std::uint8_t> saved = saved_battle();
    // The loaded ids are handed back to the caller and not put into shown_markers, so saving again
    // right after the load writes an empty set.
    EXPECT_EQ(load_from(saved), (std::set<std::int32_t>{3, 7}));
    EXPECT_TRUE(implement_->shown_markers.get().empty());
    EXPECT_EQ(load_from(saved_battle()), std::set<std::int32_t>{}) << "the load left the record empty";
}

// Builds the bare contents of a marker block, whose root is an array and not an object. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
std::vector<std::uint8_t> marker_image(void (*body)(tagged_writer_t&))
{
    auto root = tagged_writer_t::begin_root_array();
    body(root);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

TEST_F(Markers, NonIntegerIdsAreDropped)
{
    // Of these six values only 4 and -2 are kept. The double, the string, the zero and the 64-bit
    // value are skipped one by one without spoiling the rest or logging anything, and a negative
    // id is accepted.
    const auto image = marker_image([](tagged_writer_t& w) {
        w.put_int(4);
        w.put_double(5.5);
        w.put_string("6");
        w.put_int(0);
        w.put_int64(1ll << 40);
        w.put_int(-2);
    });
    test::log_capture_t log;
    EXPECT_EQ(load_block(image), (std::set<std::int32_t>{-2, 4}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Markers, BrokenBlocksLoadAsAnEmptySetAndAreLogged)
{
    // 400000 needs at least three bytes, so removing the end mark and two more bytes leaves this
    // value incomplete.
    const auto good = marker_image([](tagged_writer_t& w) {
        w.put_int(4);
        w.put_int(400000);
    });
    // The valid 4 comes before the nested array and is still lost: a broken block yields no ids at
    // all, not those read so far.
    const auto nested = marker_image([](tagged_writer_t& w) {
        w.put_int(4);
        auto inner = w.begin_array();
        inner.put_int(5);
    });
    std::vector<std::uint8_t> trailing = good;
    // A single byte after the finished array is enough to make the block broken.
    trailing.push_back(0x04);
    const std::vector<std::vector<std::uint8_t>> broken = {
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),  // no end mark
        std::vector<std::uint8_t>(good.begin(), good.end() - 3),  // cut inside a value
        nested,
        trailing,
        {0x04, 0x05},  // no array
        {0x08, 0x07, 0xFF},  // a string whose length runs past the end
    };
    for (const auto& block : broken) {
        // A new capture for each block makes the expected count of one line apply to that block
        // alone.
        test::log_capture_t log;
        EXPECT_TRUE(load_block(block).empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("\"marker\" block is broken"), std::string::npos) << log.lines()[0];
    }
    // The undamaged image loads in full, so the failures above come from the damage and not from
    // its values.
    EXPECT_EQ(load_block(good), (std::set<std::int32_t>{4, 400000}));
}

TEST_F(Markers, AMissingOrEmptyBlockLoadsQuietly)
{
    // One capture spans both loads, the document without a "marker" key and the block of zero
    // bytes.
    test::log_capture_t log;
    auto root = tagged_writer_t::begin_root_object();
    root.put_string("other");
    root.put_int(1);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    EXPECT_TRUE(load_from(bytes).empty());
    EXPECT_TRUE(load_block({}).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Markers, TheRecordsNameFlagMakesKindThree)
{
    marker_t marker;
    // The flag 0x10 overrides the kind in use, while requested_kind keeps the 7 that was asked
    // for.
    marker.set_kind(7, 0x10);
    EXPECT_EQ(marker.kind, 3);
    EXPECT_EQ(marker.requested_kind, 7);
    // Kind 13 is latched as soon as it is set, before any update.
    marker.set_kind(13, 0);
    EXPECT_TRUE(marker.latched);
}

// The presentation's marker state follows bit 0 of its marker value; a change marks every radar
// cell, or clears the marks when the markers went off and the radar flag is clear.
TEST_F(Markers, MarkerStateFollowsTheValueAndMarksTheRadarOnAChange)
{
    constexpr std::int32_t kMarked = 0x04;
    struct case_t {
        const char* name;
        bool shown_before;
        std::int32_t value;
        bool radar_flag;
        bool shown_after;
        std::int32_t marks_after;  // of a cell that had 0x04 | 0x01
    };
    // In "turned off", value 0 has bit 0 clear and the radar flag is clear, so 0x05 loses 0x04 and
    // becomes 0x01. In "turned off, radar kept", value 2 also has bit 0 clear, but the flag keeps
    // the mark at 0x05.
    const case_t cases[] = {
        {"turned on", false, 1, false, true, 0x05},
        {"turned on with odd bits", false, 3, false, true, 0x05},
        {"turned off", true, 0, false, false, 0x01},
        {"turned off, radar kept", true, 2, true, false, 0x05},
        {"already on", true, 1, false, true, 0x05},
        {"already off", false, 0, false, false, 0x05},
    };
    ROGUE::CRogueMap map;
    map.cells.resize(3);
    implement_->minimap = &map;
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        for (ROGUE::floor_cell_t& cell : map.cells)
            cell.marks = kMarked | 0x01;
        // The last cell starts without 0x04, so it reveals whether marks were set; cells that
        // already hold 0x05 would look the same either way.
        map.cells[2].marks = 0x01;
        implement_->shown_marker_state = c.shown_before;
        implement_->marker_value = c.value;
        // The results are read with no frame in between, so pushing must already run the command.
        facade_->get_container()->push(facade_->update_marker(c.radar_flag));
        EXPECT_EQ(implement_->shown_marker_state, c.shown_after);
        // Copied out: the cells are packed, so their fields cannot be bound by reference.
        const auto first_marks = map.cells[0].marks, last_marks = map.cells[2].marks;
        EXPECT_EQ(first_marks, c.marks_after);
        const bool changed = c.shown_before != c.shown_after;
        // Turning on gives (0x05 & 0x04) | 0x01 = 0x05 and turning off gives 0x01. In the
        // unchanged cases the cell keeps its starting 0x01, even where the first cell ends at
        // 0x05.
        EXPECT_EQ(last_marks, changed ? (c.marks_after & kMarked) | 0x01 : 0x01)
            << "an unchanged state leaves the radar alone";
    }
    // Also detaches the local map, which would otherwise leave a dangling pointer when the test
    // ends.
    implement_->minimap = nullptr;
    implement_->marker_value = 1;
    facade_->get_container()->push(facade_->update_marker(false));
    EXPECT_TRUE(implement_->shown_marker_state) << "without a radar the state still follows";
}

// The update refreshes every marker, the unit form only those of the set; neither changes marks.
TEST_F(Markers, UpdatesRefreshMarkersWithoutChangingMarks)
{
    auto first = unit_with_marker(1, 8);
    auto second = unit_with_marker(2, 8);
    // Setting the field directly skips the refresh that mark_units performs, so the markers are
    // still hidden until an update command runs.
    first->marker.marked = true;
    second->marker.marked = true;
    facade_->get_container()->push(facade_->update_markers({1}));
    EXPECT_TRUE(first->marker.visible);
    EXPECT_FALSE(second->marker.visible);
    facade_->get_container()->push(facade_->update_marker(false));
    EXPECT_TRUE(second->marker.visible);
    EXPECT_TRUE(first->marker.marked && second->marker.marked);
}

// A hidden marker waits while the object lives; an object gone by then hides nothing.
TEST_F(Markers, HiddenMarkerWaitsForItsObject)
{
    auto actor = unit_with_marker(1, 8);
    auto object = std::make_shared<int>(0);
    facade_->get_container()->push(facade_->hide_marker(1, object));
    auto gone = std::make_shared<int>(0);
    // The command is built while the object lives and pushed after it is gone, so it must not hold
    // the object itself; the token count of 1 then comes from the first command alone.
    const driver::node_ptr late = facade_->hide_marker(1, gone);
    gone.reset();
    facade_->get_container()->push(late);
    EXPECT_EQ(actor->marker.hide_tokens.size(), 1u);
    mark_units(*implement_, {1});
    EXPECT_FALSE(actor->marker.visible);
    object.reset();
    // Releasing the object does not show the marker by itself; the watcher notices it in the next
    // frame.
    frame(0.1);
    EXPECT_TRUE(actor->marker.visible);
    facade_->get_container()->push(facade_->hide_marker(7, std::make_shared<int>(0)));  // no actor: nothing
}

TEST_F(Markers, BlindSwitchIsSetWhenTheCommandRuns)
{
    // Building the command changes nothing; the switch moves when the command is pushed. The
    // second command leaves it clear for the tests that follow.
    const driver::node_ptr command = facade_->set_marker_blind(true);
    EXPECT_FALSE(marker_blind);
    facade_->get_container()->push(command);
    EXPECT_TRUE(marker_blind);
    facade_->get_container()->push(facade_->set_marker_blind(false));
    EXPECT_FALSE(marker_blind);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
