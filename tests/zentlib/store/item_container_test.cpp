/*
 * Exercises item_container_t from saved bytes to finished view: most tests hand a byte document to
 * container_of, call view(), and compare the limit, the records and the log with what they expect.
 * The documents are literal bytes or are built with tagged_writer_t. The tuning reader and the
 * storage limit reader are shared hooks, so the limit test puts nullptr back after using them.
 * Tests whose result depends on item data write a unit table into the data folder before the first
 * view().
 */
#include "zentlib/store/item_container.h"

#include <gtest/gtest.h>

#include <climits>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {
namespace {

using container_section_t = item_container_t::section_t;

// Stands in for a container loaded from a save. The document goes straight into the field and
// bytes_valid marks it as present, so nothing is decoded until the caller asks for a view.
item_container_t container_of(container_section_t section, test::bytes_t bytes)
{
    item_container_t container(section);
    container.bytes = std::move(bytes);
    container.bytes_valid = true;
    return container;
}

// A fixed answer for the storage limit hook. It differs from both unlimited and the fallback of
// 15, so a limit of 40 can only have come from here.
std::uint32_t storage_limit() { return 40; }

TEST(ItemContainer, LimitsByContainer)
{
    test::data_folder_t folder;
    item_container_t items(container_section_t::items);
    EXPECT_EQ(items.view().limit, 15u);  // no tuning values: the fallback
    EXPECT_TRUE(items.records.empty());
    EXPECT_TRUE(items.view_built);

    // Only id 0 gets its own answer and every other id passes its fallback through, so a limit of
    // 24 shows that "items" takes its limit from tuning integer 0.
    const config::tuning_reader_t reader{[](std::uint32_t id, std::int32_t fallback) { return id == 0 ? 24 : fallback; },
                                         [](std::uint32_t, float fallback) { return fallback; }};
    config::install_tuning_reader(&reader);
    item_container_t configured(container_section_t::items);
    EXPECT_EQ(configured.view().limit, 24u);
    // The reader is a local and only its address was installed, so it has to be taken out before
    // the test returns.
    config::install_tuning_reader(nullptr);

    item_container_t storage(container_section_t::strage);
    EXPECT_EQ(storage.view().limit, item_container_t::unlimited);
    install_storage_limit_reader(storage_limit);
    // The view was already built without a reader. Clearing view_built makes the next view() work
    // the limit out again; without this it would still be unlimited.
    storage.view_built = false;
    EXPECT_EQ(storage.view().limit, 40u);
    install_storage_limit_reader(nullptr);

    // The delivery box stays unlimited whatever its document says.
    auto delivery = container_of(container_section_t::delivery, {0x08, 0x15, 0x1E, 0x80});
    EXPECT_EQ(delivery.view().limit, item_container_t::unlimited);
}

TEST(ItemContainer, DecodesStacksAndIndividualItems)
{
    test::data_folder_t folder;
    auto unit = test::blank<info::unitinf_t>();
    unit.id = 5;
    auto stacked = test::blank<info::unitinf_t>();
    stacked.id = 7;
    stacked.stack_limit = 5;
    // Ids 5 and 7 get records and id 9 does not, which is why the individual item below has a null
    // info and still decodes.
    folder.write("btUnit", test::fld1_of(std::vector{unit, stacked}));

    // limit 30; [5, 0] a stack with nothing more; [9, 0x41, 1, 2, 3, 4] an individual item;
    // [7, 0, 3, 2.5] a stack with count and extra; "x" skipped; [] skipped
    const test::bytes_t bytes{0x08, 0x15, 0x1E,
                              0x08, 0x14, 0x05, 0x05,
                              0x88, 0x14, 0x09, 0x15, 0x41, 0x14, 0x01, 0x14, 0x02, 0x14, 0x03, 0x14, 0x04,
                              0x88, 0x14, 0x07, 0x05, 0x14, 0x03, 0x36, 0x00, 0x00, 0x20, 0x40,
                              0x97, 0x01, 'x',
                              0x08, 0x80, 0x80};
    auto items = container_of(container_section_t::items, bytes);
    items.view();
    EXPECT_EQ(items.limit, 30u);
    ASSERT_EQ(items.records.size(), 3u);

    const item_t& stack = items.records[0];
    EXPECT_EQ(stack.id, 5);
    ASSERT_NE(stack.info, nullptr);
    EXPECT_EQ(stack.info->id, 5);
    EXPECT_EQ(stack.flags, 0u);
    // Values that the entry leaves out read as zero; a short entry does not fail.
    EXPECT_EQ(stack.stack.count, 0);
    EXPECT_EQ(stack.stack.extra, 0.0f);

    const item_t& single = items.records[1];
    EXPECT_EQ(single.info, nullptr);
    // The entry carries 0x41, but bit 0x40 does not reach the flags here.
    EXPECT_EQ(single.flags, 0x01u);
    EXPECT_EQ(single.words[0], 0);
    EXPECT_EQ(single.words[1], 0);
    EXPECT_EQ(single.words[2], 1);
    EXPECT_EQ(single.words[3], 2);

    // The stack limit of id 7 is 5, so the saved count of 3 passes unchanged.
    EXPECT_EQ(items.records[2].stack.count, 3);
    EXPECT_EQ(items.records[2].stack.extra, 2.5f);
}

TEST(ItemContainer, ViewIsBuiltOnceUntilCleared)
{
    test::data_folder_t folder;
    auto items = container_of(container_section_t::items, {0x08, 0x15, 0x1E, 0x08, 0x14, 0x05, 0x80, 0x80});
    // Detaching builds the records first and then gives up the bytes, so from here on the records
    // are the only source of the content.
    items.view_and_detach();
    EXPECT_FALSE(items.bytes_valid);
    ASSERT_EQ(items.records.size(), 1u);
    // This extra record is a marker: a rebuild that started the list over would lose it.
    items.records.push_back({});
    items.view();
    EXPECT_EQ(items.records.size(), 2u);  // unchanged: the view was built
}

// A limit of 0 and the fallback of 15 are different outcomes. When the first element is an array,
// the limit becomes 0 and that array still counts as a record, while an empty byte string leaves
// the fallback of 15 and no records.
TEST(ItemContainer, FirstElementAnArrayMeansLimitZero)
{
    test::data_folder_t folder;
    const struct {
        test::bytes_t bytes;
        std::uint32_t limit;
        std::size_t records;
    } cases[] = {
        {{0x08, 0x08, 0x14, 0x05, 0x80, 0x80}, 0, 1},
        {{0x08, 0x80}, 15, 0},
        {{0x09, 0x17, 0x01, 'a', 0x03, 0x80}, 15, 0},
        {{0x08, 0x15, 0x1E, 0x01, 0x08, 0x14, 0x02, 0x80, 0x80}, 30, 1},
        {{0x08, 0x17, 0x02, 'h', 'i'}, 0, 0},
        {{}, 15, 0},
    };
    for (const auto& c : cases) {
        auto items = container_of(container_section_t::items, c.bytes);
        items.view();
        EXPECT_EQ(items.limit, c.limit);
        EXPECT_EQ(items.records.size(), c.records);
    }
}

// A full "items" (limit 1) holding one identified stack of id 5 with the saved count.
item_container_t full_items_with_count(std::int32_t count)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    root.put_uint(1);
    {
        // The block ends the inner writer's life before root.finish runs, so the root is not
        // finished while a nested array is still being written.
        tagged_writer_t item = root.begin_array();
        item.put_int(5);
        item.put_uint(item_flags::identified);
        item.put_int(count);
    }
    test::bytes_t bytes;
    root.finish(bytes);
    return container_of(container_section_t::items, bytes);
}

TEST(ItemContainer, SavedStackCountsReadWithinZeroAndTheStackLimit)
{
    test::data_folder_t folder;
    auto unit = test::blank<info::unitinf_t>();
    unit.id = 5;
    unit.type = 6;
    // With a limit of 3 the cases fall below zero, inside the range, exactly on the limit and
    // above it. A saved 4 reads as 3 and logs a line; a saved 3 also reads as 3 but logs nothing.
    unit.stack_limit = 3;
    folder.write("btUnit", test::fld1_of(std::vector{unit}));
    const struct {
        std::int32_t saved;
        std::int32_t read;
        bool logged;
    } cases[] = {
        {INT_MIN, 0, true}, {-1, 0, true}, {0, 0, false}, {2, 2, false},
        {3, 3, false},      {4, 3, true},  {INT_MAX, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        test::log_capture_t log;
        item_container_t items = full_items_with_count(c.saved);
        ASSERT_EQ(items.view().records.size(), 1u);
        EXPECT_EQ(items.records[0].stack.count, c.read);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);

        // The rules that join a piece to the stack work on the read count.
        const item_t piece = make_item_ref(5, 2);
        const bool room = c.read < unit.stack_limit;
        // The container already holds its one allowed record, so a piece is welcome only while the
        // stack is below its limit. A saved 4 reads as 3, which is not below 3, and the piece is
        // refused.
        EXPECT_EQ(items.check_item(piece), room ? item_allowed : item_no_room);
        // add does not refuse what check_item refused: with a full stack it appends a second
        // record, although the limit is 1. Callers that care about the limit have to ask first.
        items.add(piece);
        EXPECT_EQ(items.records.size(), room ? 1u : 2u);
    }
}

// An item the tables do not know stacks as one piece, so a huge saved count reads as 1: moving
// it into the unlimited delivery box makes one record, not one per saved piece.
TEST(ItemContainer, AnUnknownItemsSavedStackReadsAsOnePiece)
{
    test::data_folder_t folder;
    test::log_capture_t log;
    item_container_t items = full_items_with_count(INT_MAX);
    ASSERT_EQ(items.view().records.size(), 1u);
    EXPECT_EQ(items.records[0].stack.count, 1);
    EXPECT_EQ(log.lines().size(), 1u);

    item_container_t delivery(container_section_t::delivery);
    // This container has no document. Marking the view as built makes its empty record list the
    // one to work on.
    delivery.view_built = true;
    std::int32_t moved = 0;
    EXPECT_TRUE(delivery.move_all_transferable(items, moved));
    EXPECT_EQ(delivery.records.size(), 1u);
}

// Thousands of broken stacks in one section log a few lines and then how many were left out,
// not a line each.
TEST(ItemContainer, BrokenStacksOfOneSectionLogAFewLinesAndTheirCount)
{
    test::data_folder_t folder;
    constexpr int broken = 5000;
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    // The limit equals the number of entries, so fullness plays no part in the result.
    root.put_uint(broken);
    for (int i = 0; i < broken; ++i) {
        tagged_writer_t item = root.begin_array();
        item.put_int(5);
        item.put_uint(item_flags::identified);
        // The counts run from -1 to -5000, so the log lines differ in text and are still held back
        // as one kind.
        item.put_int(-1 - i);
    }
    test::bytes_t bytes;
    root.finish(bytes);
    test::log_capture_t log;
    item_container_t items = container_of(container_section_t::items, bytes);
    // Broken stacks are kept as records with a count of 0; none is dropped.
    ASSERT_EQ(items.view().records.size(), static_cast<std::size_t>(broken));
    EXPECT_EQ(items.records.back().stack.count, 0);
    const std::vector<std::string> lines = log.lines();
    // Eight lines are written out and the ninth sums up the rest: 5000 - 8 = 4992.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(lines[0].find("item 5 has a stack count of -1, read as 0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[8].find("4992 more lines of this kind left out"), std::string::npos) << lines[8];
}

}  // namespace
}  // namespace rothmel
