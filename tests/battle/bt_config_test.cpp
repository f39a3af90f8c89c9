/*
 * Checks the battle configuration table from stored bytes to typed values. The helpers build a
 * root array in memory, the tests write it to a temporary data folder, and a lookup in the table
 * then yields the elements by position. Problems show up as log lines, which are compared word for
 * word and in order, so the log capture has to exist before the first lookup. The last test goes
 * through the global table and the installed tuning reader, both shared by the whole program, and
 * therefore resets them itself.
 */
#include "battle/btConfig.h"

#include <gtest/gtest.h>

#include "zentlib/data/data_fixture.h"
#include "zentlib/store/item_container.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {
namespace {

using test::bytes_t;

// A root array: the given elements, then (when asked) the integrity markers at their ids.
bytes_t config_document(const std::function<void(tagged_writer_t&)>& elements, std::uint32_t count, bool markers)
{
    // The count must equal the number of elements the callback writes, because an element's id is
    // simply its position in the array.
    auto root = tagged_writer_t::begin_root_array();
    elements(root);
    // Zeros fill the gap up to the first marker id, and markers follow to the end. With a count of
    // 7, ids 7 to 239 become 0 and ids 240 to 256 the marker. A count already past 240 only adds
    // the markers still left.
    for (std::uint32_t id = count; markers && id < bt_config_check_first_id + bt_config_check_count; ++id) {
        if (id >= bt_config_check_first_id)
            root.put_uint(bt_config_check_marker);
        else
            root.put_int(0);
    }
    bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

bytes_t sample_config()
{
    return config_document(
        [](tagged_writer_t& w) {
            w.put_int(24);         // 0: int
            w.put_float(1.5f);     // 1: float
            w.put_double(0.1);     // 2: double
            w.put_int(-1);         // 3: int -1
            w.put_bool(true);      // 4: bool
            w.put_string("x");     // 5: not a number: empty
            w.put_uint(4000000000u);  // 6: unsigned
        },
        7, true);
}

template <class T>
bool holds(const config::value_t* value)
{
    // The null test comes first, so an id beyond the table fails the expectation instead of being
    // dereferenced. An element that exists but is empty is not null: it holds monostate.
    return value != nullptr && std::holds_alternative<T>(*value);
}

TEST(BtConfig, ElementsKeepTheirTypes)
{
    test::data_folder_t folder;
    folder.write("btConfig", sample_config());
    test::log_capture_t log;
    bt_config_t table({u"btConfig", false, false});
    EXPECT_TRUE(holds<std::int32_t>(table.find(0)));
    EXPECT_TRUE(holds<float>(table.find(1)));
    EXPECT_TRUE(holds<double>(table.find(2)));
    EXPECT_TRUE(holds<std::int32_t>(table.find(3)));
    EXPECT_TRUE(holds<bool>(table.find(4)));
    EXPECT_TRUE(holds<std::monostate>(table.find(5)));
    EXPECT_TRUE(holds<std::uint32_t>(table.find(6)));
    // The string is reported once and kept as an empty value, so the ids after it do not shift.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"battle/btConfig(212): error: unknown config type. 5:\"x\""});

    // Conversion to int drops the fraction: 1.5 gives 1.
    EXPECT_EQ(bt_config_t::as_int(*table.find(1), 0), 1);
    EXPECT_EQ(bt_config_t::as_double(*table.find(1), 0.0), 1.5);
    EXPECT_EQ(bt_config_t::as_float(*table.find(2), 0.0f), 0.1f);
    EXPECT_EQ(bt_config_t::as_double(*table.find(2), 0.0), 0.1);
    EXPECT_EQ(bt_config_t::as_int(*table.find(3), 0), -1);
    EXPECT_EQ(bt_config_t::as_double(*table.find(4), 0.0), 1.0);
    EXPECT_EQ(bt_config_t::as_double(*table.find(6), 0.0), 4000000000.0);
    // The value is above the int32 range and wraps: 4000000000 - 4294967296 = -294967296.
    EXPECT_EQ(bt_config_t::as_int(*table.find(6), 0), static_cast<std::int32_t>(4000000000u));

    log.clear();
    // An empty value yields the caller's fallback, and each such conversion writes its own report.
    EXPECT_EQ(bt_config_t::as_int(*table.find(5), 77), 77);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"battle/btConfig(120): error: btConfig irregular value"});

    // 240 + 17 = 257 elements, so id 256 is the last one and 257 is already outside.
    const std::uint32_t size = bt_config_check_first_id + bt_config_check_count;
    EXPECT_NE(table.find(size - 1), nullptr);
    EXPECT_EQ(table.find(size), nullptr);
}

TEST(BtConfig, BadDocumentsGiveAnEmptyTableAndReports)
{
    test::data_folder_t folder;
    folder.write("btConfig", {0x09, 0x80});
    test::log_capture_t log;
    bt_config_t table({u"btConfig", false, false});
    EXPECT_EQ(table.find(0), nullptr);
    const std::vector<std::string> lines = log.lines();
    // One line for the unreadable document, then one for each of the 17 markers, since an empty
    // table has none of them.
    ASSERT_EQ(lines.size(), 1u + bt_config_check_count);
    EXPECT_EQ(lines[0], "zentlib/zentDeserialize(88): error: deserialize. not array \"btConfig\"");
    EXPECT_EQ(lines[1], "battle/btConfig(241): error: mismatch config id. #240 checker0");
    EXPECT_EQ(lines.back(), "battle/btConfig(241): error: mismatch config id. #256 checker16");
    log.clear();
    EXPECT_EQ(table.find(1), nullptr);  // loaded once: no retry, no new lines
    EXPECT_TRUE(log.lines().empty());

    folder.remove("btConfig");
    // A new table is needed here, as the first one does not read its document again.
    bt_config_t missing({u"btConfig", false, false});
    EXPECT_EQ(missing.find(0), nullptr);
}

TEST(BtConfig, IntegrityCheckNamesWrongMarkers)
{
    test::data_folder_t folder;
    folder.write("btConfig", config_document(
                                 [](tagged_writer_t& w) {
                                     for (std::uint32_t id = 0; id < bt_config_check_first_id; ++id)
                                         w.put_int(0);
                                     // Ids 240 to 242 get a wrong number, a string and a fraction.
                                     // The count passed is 243, so the helper writes correct
                                     // markers from there on and only these three are reported.
                                     w.put_int(5);
                                     w.put_string("s");
                                     w.put_double(0.25);
                                 },
                                 bt_config_check_first_id + 3, true));
    test::log_capture_t log;
    bt_config_t table({u"btConfig", false, false});
    // The result is not needed; the lookup is there to have the document loaded and checked.
    table.find(0);
    // The unknown type is reported while the elements are read, before any marker is compared. The
    // irregular value line precedes checker1's own, because the empty element is converted before
    // its mismatch is written.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "battle/btConfig(212): error: unknown config type. 241:\"s\"",
                               "battle/btConfig(239): error: mismatch config id. #240 checker0 is 5",
                               "battle/btConfig(105): error: btConfig irregular value",
                               "battle/btConfig(239): error: mismatch config id. #241 checker1 is (empty)",
                               "battle/btConfig(239): error: mismatch config id. #242 checker2 is 0.25",
                           }));
}

TEST(BtConfig, DataLayerReadsTheTuningValues)
{
    test::data_folder_t folder;
    // The global table reads its document once; a test before this one may have read it already.
    folder.write("btConfig", sample_config());
    // Forces the next lookup to read the document written above.
    bt_config_t::instance().unload();
    EXPECT_EQ(bt_config_int(0, 15), 24);
    // An id far past the end gives the fallback.
    EXPECT_EQ(bt_config_int(100000, 15), 15);
    // Nothing installs the reader behind start-up's back: until it is installed, the data layer
    // gets its fallbacks even though the table is linked in and loaded. (A battle made by an
    // earlier test of the program installs it with its start-up hooks: taken back first.)
    config::install_tuning_reader(nullptr);
    EXPECT_EQ(config::tuning_int(0, 15), 15);
    install_battle_tuning_reader();
    EXPECT_EQ(config::tuning_int(0, 15), 24);
    EXPECT_EQ(config::tuning_float(1, 0.0f), 1.5f);
    // The container is made with the reader installed, and its limit matches the 24 in element 0.
    item_container_t items(item_container_t::section_t::items);
    EXPECT_EQ(items.view().limit, 24u);
    // Taken out again so that later tests start from the fallbacks.
    config::install_tuning_reader(nullptr);
}

}  // namespace
}  // namespace rothmel
