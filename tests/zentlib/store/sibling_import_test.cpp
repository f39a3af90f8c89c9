/*
 * Harvests items from the saves of sibling games and delivers them to the player's own store, with
 * a temporary folder in place of the user's documents. set_import_source queues a save,
 * apply_import_data takes one entry off the queue and gathers what may cross over, and
 * apply_imported puts the harvest into the delivery container. The harvest is kept outside the
 * game data, so it outlives the reset between the last two steps. Sibling saves are made by
 * filling the store, writing it out and resetting it, so a test must write them before it sets up
 * anything of its own.
 */
#include "zentlib/store/sibling_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/message_table.h"
#include "zentlib/store/save_file.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel {
namespace {

constexpr std::int32_t relic = 0x26000701;     // a sibling weapon the party can use
constexpr std::int32_t foreign = 0x26000702;   // a sibling weapon nobody here can use
constexpr std::int32_t keepsake = 0x00000703;  // an item that never crosses over
constexpr std::int32_t plain_herb = 0x00000704;
constexpr std::int32_t sibling_hero = 10;
constexpr std::int32_t companion = 20;

class SiblingImport : public test::store_fixture_t {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/rothmel_documents_XXXXXX";
        documents_ = mkdtemp(pattern);
        // getenv returns a pointer that a later setenv may invalidate, so the value is copied
        // before the variable changes. Unset and empty are both kept as an empty string, and
        // TearDown unsets the variable for either.
        const char* previous = std::getenv("XDG_DATA_HOME");
        previous_home_ = previous != nullptr ? previous : "";
        setenv("XDG_DATA_HOME", documents_.c_str(), 1);
        store_fixture_t::SetUp();
        write_tables();
    }
    void TearDown() override
    {
        // The loader is shared by the whole process; one installed by a test would otherwise still
        // answer in the next.
        install_import_loader(nullptr);
        store_fixture_t::TearDown();
        if (previous_home_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previous_home_.c_str(), 1);
        std::filesystem::remove_all(documents_);
    }

    // The two weapon records differ in nothing but their id and stack_limit. The relic's 0x1
    // agrees with the 0x1 at byte 20 of the party record and the other weapon's 0x2 does not, and
    // that decides which of them arrives.
    void write_tables()
    {
        auto weapon = test::item_record(relic, 7);
        weapon.race_id = 0x21000021;
        weapon.stack_limit = 0x1;
        auto other = test::item_record(foreign, 7);
        other.race_id = 0x21000021;
        other.stack_limit = 0x2;
        auto party = test::item_record(sibling_hero, 1);
        fields::write_at(party, 20, std::uint32_t{0x1});
        // Keepsake and herb have the same type, so the flag word 0x02 alone holds the keepsake
        // back.
        folder.write("btUnit", test::fld1_of(std::vector{test::item_record(keepsake, 6, 0x02),
                                                         test::item_record(plain_herb, 6), party,
                                                         test::item_record(companion, 1), weapon, other}));
        // Companion 20 of Pellurn 3 is race number 77 everywhere.
        info::racenoinf_t race{(3u << 16) | 2u, companion, 77};
        // The first number is 0x00030002, the pair {2, 3} that product_code_of gives for
        // pellurn_3, with the 3 in the high half and the 2 in the low one.
        folder.write("btRaceNo", test::fld1_of(std::vector{race}));
    }

    // A sibling save of the given folder and slot with what the sibling's player carried.
    void write_sibling_save(const std::u16string& product, std::int32_t slot)
    {
        ResetGameData();
        item_t weapon = individual(relic, sibling_hero, 2, 0, 0);
        // Puts the weapon in the opposite of the state expected on arrival, so the test can tell
        // that the import changed the flags and did not just copy them.
        weapon.flags = (weapon.flags & ~item_flags::identified) | item_flags::unidentified | item_flags::locked;
        items_container().view_for_update().push_copy(weapon);
        items_container().view_for_update().push_copy(individual(foreign, 0, 0, 0, 0));
        strage_container().view_for_update().push_copy(make(keepsake, 1));
        delivery_container().view_for_update().push_copy(make(plain_herb, 2));
        // Filed under the sibling's own companion id 20. The import has to file it under race
        // number 77, and the 2 at index 2 shows that the numbers came along.
        dvalet_section_for_update()[companion] = {companion, {0, 1, 2, 0}, false, {}};
        set_ivalue(17, 0x1000);
        const std::vector<std::uint8_t> chunk{'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0};
        save_point_t point;
        StoreSaveData(point, chunk);
        ASSERT_TRUE(WriteSaveFile(save_path(product, slot), point));
        ResetGameData();
    }

    std::u16string save_path(const std::u16string& product, std::int32_t slot)
    {
        // Slots count from 0 and file names from 1, with three digits. Slot 0 gives 1001, and
        // dropping the first digit leaves 001. This holds up to slot 998.
        const std::string number = std::to_string(1000 + slot + 1).substr(1);
        return platform::GetDocumentsFolder() + u"\\QuillfenWorks\\" + product + u"\\save\\save" +
               std::u16string(number.begin(), number.end()) + u".dat";
    }

    std::string documents_;
    std::string previous_home_;
};

TEST_F(SiblingImport, AHarvestedWeaponArrivesIdentifiedUnownedAndUnlocked)
{
    write_sibling_save(u"pellurn_3", 0);
    set_import_source(u"pellurn_3", u"Pellurn", 0, 0x5);
    EXPECT_TRUE(import_available());
    EXPECT_EQ(apply_import_data(), 1);
    ResetGameData();  // the player's own game comes back before the harvest is applied

    EXPECT_TRUE(apply_imported());
    const std::vector<item_t>& delivered = delivery_container().view().records;
    const auto weapon = std::find_if(delivered.begin(), delivered.end(), [](const item_t& i) { return i.id == relic; });
    ASSERT_NE(weapon, delivered.end());
    EXPECT_TRUE(weapon->flags & item_flags::identified);
    EXPECT_FALSE(weapon->flags & item_flags::unidentified);
    EXPECT_FALSE(weapon->flags & item_flags::locked);
    // The sibling's hero does not exist in the player's game, so the owner is cleared, while the
    // plus of 2 is kept.
    EXPECT_EQ(weapon->owner(), 0);
    EXPECT_EQ(weapon->plus(), 2);
    EXPECT_TRUE(std::none_of(delivered.begin(), delivered.end(), [](const item_t& i) { return i.id == foreign; }));
    EXPECT_TRUE(std::any_of(delivered.begin(), delivered.end(), [](const item_t& i) { return i.id == plain_herb; }));
    // An item held back is reported by id, but the weapon that nobody can use does not appear in
    // this list.
    EXPECT_EQ(cannot_import_items(), std::vector<std::int32_t>{keepsake});
    ASSERT_EQ(build_section().count(77), 1u);
    EXPECT_EQ(build_section().at(77).youkon[2], 2);
    // Delivery empties the harvest, so a second call would have nothing to hand out twice.
    EXPECT_TRUE(harvested_items().empty());
}

TEST_F(SiblingImport, ABrokenSaveDropsItsEntryAndKeepsTheRest)
{
    // Slot 1 is save002.dat, the good one. The broken file below is save001.dat, slot 0, and comes
    // first in the queue.
    write_sibling_save(u"pellurn_4", 1);
    std::filesystem::create_directories(documents_ + "/QuillfenWorks/pellurn_4/save");
    {
        // The inner block closes the stream, so the text is on disk before the import reads it.
        std::ofstream broken(documents_ + "/QuillfenWorks/pellurn_4/save/save001.dat", std::ios::binary);
        broken << "not a save at all";
    }
    set_import_source(u"pellurn_4", u"Pellurn", 0, 0x1);
    set_import_source(u"pellurn_4", u"Pellurn", 1, 0x4);
    test::log_capture_t log;
    // The broken entry gives 0 and is dropped, not tried again, so the next call reaches the good
    // save behind it.
    EXPECT_EQ(apply_import_data(), 0);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find("save001.dat"), std::string::npos) << log.lines().front();
    ASSERT_EQ(import_queue().size(), 1u);
    EXPECT_EQ(import_queue().front().slot, 1);
    EXPECT_EQ(apply_import_data(), 1);
    EXPECT_TRUE(import_queue().empty());
}

TEST_F(SiblingImport, NamesThatLeaveTheMakerFolderAreRefused)
{
    write_sibling_save(u"pellurn_5", 0);
    test::log_capture_t log;
    // This path leads back to a folder that really exists. The empty answer therefore comes from
    // the form of the name and not from a missing folder.
    EXPECT_TRUE(find_save_folder(u"../QuillfenWorks/pellurn_5").empty());
    EXPECT_TRUE(find_save_folder(u"..").empty());
    const std::size_t queued = import_queue().size();
    set_import_source(u"..", u"x", 0, 0x77);
    EXPECT_EQ(import_queue().size(), queued);
    // One line for each of the three refused names.
    EXPECT_EQ(log.lines().size(), 3u);
    // The path is given relative to the documents folder, with backslashes.
    EXPECT_EQ(find_save_folder(u"pellurn_5"), u"QuillfenWorks\\pellurn_5");
}

TEST_F(SiblingImport, QueueEntriesAreKeptOnePerFlags)
{
    install_import_loader([](std::int32_t) { return true; });
    set_import_source(u"quendari_1", u"a", 2, 0x10);
    // The same flags as the entry before, so this one takes its place although both name and slot
    // differ.
    set_import_source(u"quendari_2", u"b", 3, 0x10);
    ASSERT_EQ(import_queue().size(), 1u);
    EXPECT_EQ(import_queue().front().name, u"quendari_2");
    set_import_source(u"quendari_2", u"b", -1, 0x20);  // a negative slot only changes the source
    EXPECT_EQ(import_queue().size(), 1u);
    // Without a name, the entry with these flags is removed.
    set_import_source(std::nullopt, std::nullopt, 0, 0x10);
    EXPECT_TRUE(import_queue().empty());
}

TEST_F(SiblingImport, TheMissingSourceMessageFillsOnlyTheLabel)
{
    // The table keeps reading its document for the rest of the run.
    static const picojson::object object = [] {
        // 61 empty texts fill indexes 0 to 60, which puts the message at index 61.
        picojson::array texts(61, picojson::value(""));
        texts.push_back(picojson::value("%n%d no saves of %s %s"));
        return picojson::object{{"saveload", picojson::value(texts)}};
    }();
    SaveLoadMessages().table.Load(true, &object);
    ASSERT_EQ(SaveLoadMessages().table.State(), 1);

    // The negative slot sets the source without queueing anything. No folder of that name exists
    // in the fresh documents folder, so the message is due.
    set_import_source(u"vastrimel_1", u"Vastrimel", -1, 0);
    std::u16string text;
    EXPECT_FALSE(import_source_message(&text));
    // The text comes from a data file and is not used as a printf format: %n and %d stay as they
    // are, the first %s takes the label and the second stays.
    EXPECT_EQ(text, u"%n%d no saves of Vastrimel %s");
}

// The code is a pair of product and number. Leading blanks and underscores are skipped and digits
// are read up to the first other character, so 2x gives 2. An unknown name or a missing number
// gives {0, 0}, and a number far too large gives -1.
TEST(ProductCodes, FromFolderNames)
{
    struct case_t {
        std::u16string name;
        product_code_t code;
    };
    for (const case_t& c : {case_t{u"pellurn_3", {2, 3}}, case_t{u"  _quendari_12", {8, 12}},
                            case_t{u"brenmora_2x", {32, 2}}, case_t{u"other_4", {0, 0}}, case_t{u"pellurn_", {0, 0}},
                            case_t{u"daskovel_99999999999999999999", {1, -1}}})
        EXPECT_EQ(product_code_of(c.name), c.code) << std::string(c.name.begin(), c.name.end());
}

}  // namespace
}  // namespace rothmel
