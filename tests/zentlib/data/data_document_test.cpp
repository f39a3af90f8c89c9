/*
 * Checks loading a data document from the program folder and the log lines for a failed one. The
 * last flag of the source decides what a missing file means: an empty root when false, an
 * exception naming the file when true.
 */
#include "zentlib/data/data_document.h"

#include <gtest/gtest.h>

#include "zentlib/data/data_fixture.h"

namespace rothmel {
namespace {

TEST(DataDocument, MissingFiles)
{
    test::data_folder_t folder;
    const loaded_data_document_t optional = load_data_document({u"btNothing", false, false});
    EXPECT_TRUE(optional.root.empty());
    EXPECT_FALSE(optional.buffer);
    try {
        load_data_document({u"btNothing", false, true});
        // Reached only if the load did not throw, since the message could not be checked then.
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "can't load. btNothing");
    }
    folder.write("btEmpty", {});
    EXPECT_THROW(load_data_document({u"btEmpty", false, true}), std::exception);
    folder.write("btScalar", {0x15, 0x01});
    try {
        load_data_document({u"btScalar", false, true});
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "can't deserialize. btScalar");
    }
}

TEST(DataDocument, LoadsWithItsBuffer)
{
    test::data_folder_t folder;
    folder.write("btDoc", {0x09, 0x17, 0x02, 'H', 'p', 0x15, 0x07, 0x80});
    const loaded_data_document_t document = load_data_document({u"btDoc", true, true});
    ASSERT_TRUE(document.root.is_object());
    // The key is stored as "Hp" and found as "hp". The pointer leads into the document, which has
    // to stay alive while it is used.
    const document_value_t* hp = document.root.as_object()->find("hp");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(tagged_value_to_uint(*hp, 0), 7u);
}

TEST(DataDocument, ErrorReport)
{
    test::log_capture_t log;
    const data_document_source_t source{u"btConfig", false, false};
    const std::runtime_error error("not array");
    log_data_document_error(source, &error);
    // Without an exception to quote, the report says "unknown." in its place.
    log_data_document_error(source, nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "zentlib/zentDeserialize(88): error: deserialize. not array \"btConfig\"",
                               "zentlib/zentDeserialize(88): error: deserialize. unknown. \"btConfig\""}));
}

}  // namespace
}  // namespace rothmel
