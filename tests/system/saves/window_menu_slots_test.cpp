/*
 * Writes saves into a test folder, lets UpdateSaveMenus refresh a loaded main menu, and reads the
 * items back by command number. The menu finds the saves through a slot directory installed for
 * the whole process, so a save counts only after it is written and the menus are updated again. A
 * last test checks the date text by itself.
 */
#include "system/saves/window_menu_slots.h"

#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "base/message_table.h"
#include "platform/file_time.h"
#include "system/saves/save_game.h"
#include "system/saves/saves_fixture.h"
#include "system/saves/slot_time_text.h"

namespace rothmel::saves::test {
namespace {

class WindowMenuSlotsTest : public SavesTest {
protected:
    void SetUp() override
    {
        SavesTest::SetUp();
        // The directory is built from the base fixture's folder and storage, so it goes in after
        // the base SetUp and is taken out before the base TearDown.
        UseSlotDirectory(std::make_unique<slot_directory_t>(folder_.u16string(), storage_));
        menu_ = LoadMainMenu(0);
    }
    void TearDown() override
    {
        UseSlotDirectory(nullptr);
        SavesTest::TearDown();
    }

    // The lookup result is dereferenced unchecked, so every slot passed here needs an item in the
    // menu.
    const menu_item_t& Load(int slot) { return *FindMenuItem(menu_, static_cast<std::uint16_t>(load_command_first + slot)); }
    const menu_item_t& Save(int slot) { return *FindMenuItem(menu_, static_cast<std::uint16_t>(save_command_first + slot)); }
    std::vector<int> DefaultLoadItems()
    {
        std::vector<int> slots;
        for (int slot = 0; slot < slot_count; ++slot)
            if (Load(slot).is_default)
                slots.push_back(slot);
        return slots;
    }

    menu_t menu_;
};

TEST_F(WindowMenuSlotsTest, WithoutSavesEveryLoadItemIsEmptyAndDisabled)
{
    UpdateSaveMenus(&menu_);
    const std::u16string empty = GetLocalText(SaveLoadMessages(), 6);
    for (int slot = 0; slot < slot_count; ++slot) {
        EXPECT_EQ(Load(slot).text, empty);
        EXPECT_FALSE(Load(slot).enabled);
        EXPECT_TRUE(Load(slot).grayed);
    }
    EXPECT_TRUE(Save(5).enabled);
    EXPECT_TRUE(DefaultLoadItems().empty());
}

TEST_F(WindowMenuSlotsTest, TheNewestSaveOfEachListIsTheDefault)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, std::uint64_t>> saves;
        std::vector<int> defaults;
    } cases[] = {
        {"later of 3 and 7", {{3, 100}, {7, 200}}, {7}},
        {"equal times: the lower", {{3, 200}, {7, 200}}, {3}},
        {"the interrupt slot never", {{110, 900}, {104, 50}}, {104}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is restarted for each case, because saves left in slots 3 and 7 could add a
        // default to the third case, which expects 104 alone.
        TearDown();
        SetUp();
        for (const auto& [slot, time] : c.saves)
            WriteSave(slot, time, u"In the {Lantern Caves/lantern caves}");
        UpdateSaveMenus(&menu_);
        EXPECT_EQ(DefaultLoadItems(), c.defaults);
        for (const auto& [slot, time] : c.saves) {
            EXPECT_TRUE(Load(slot).enabled);
            // The stored title offers two forms in braces and the menu shows the first. The
            // leading space means that other text comes before the title.
            EXPECT_NE(Load(slot).text.find(u" In the Lantern Caves"), std::u16string::npos);
        }
    }
    EXPECT_TRUE(Save(104 - 100).enabled);
}

TEST(SlotTimeText, ShortDateOfTheLanguage)
{
    // 2024-01-02 12:00 UTC: the same day in every time zone the tests run in.
    const std::uint64_t noon = platform::kFileTimeOfUnixEpoch + 1704196800ull * platform::kFileTimeUnitsPerSecond;
    // rfind from position 0 tests only the start of the text. The time of day after the date
    // depends on the time zone and is not compared.
    EXPECT_EQ(SlotTimeText(noon, u"en-US").rfind(u"1/2/24 ", 0), 0u);
    EXPECT_EQ(SlotTimeText(noon, u"ja-JP").rfind(u"2024/01/02 ", 0), 0u);
}

}  // namespace
}  // namespace rothmel::saves::test
