/*
 * Sets up entry names and seen flags, opens the scene menu with _MeMenu and feeds choices to
 * OnGalleryMenu as the menu would. The outcome is read from the shared holder and from
 * TitleFlagData, so tests set the flags before opening.
 */
#include <gtest/gtest.h>

#include "framework/recording_device.h"
#include "system/title/gallery_menu.h"
#include "system/title/title_flags.h"
#include "system/title/title_test_support.h"
#include "ui/frame_menu.h"

namespace {

class GalleryMenuTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the menu closes while the
    // recording device and the folder still exist.
    ~GalleryMenuTest() override { CloseGalleryMenu(); }

    title_test::title_folder_t folder_;
    rothmel::test::recording_device_t rec_;
};

TEST_F(GalleryMenuTest, UnseenScenesAreGreyed)
{
    TitleFlagData().entry_names = {"one", "a+b+c"};
    // Bit n of an entry's flags marks scene n as seen. 5 is binary 101, so scenes 0 and 2 are open
    // and scene 1 is greyed.
    TitleFlagData().flags = {0, 5};
    ASSERT_TRUE(_MeMenu(1, {u"A", u"B", u"C"}));
    gallery_menu_t& holder = GetGalleryMenu();
    ASSERT_NE(holder.menu, nullptr);
    EXPECT_EQ(holder.count, 3);
    EXPECT_EQ(holder.menu->GetItem(0).flags & rothmel::frame_menu::kItemDisabled, 0u);
    EXPECT_NE(holder.menu->GetItem(1).flags & rothmel::frame_menu::kItemDisabled, 0u);
    EXPECT_EQ(holder.menu->GetItem(2).flags & rothmel::frame_menu::kItemDisabled, 0u);
    EXPECT_EQ(holder.menu->GetItem(0).colour, 0xFFFFFFFFu);
    EXPECT_EQ(holder.menu->GetItem(1).colour, 0xFF808080u) << "drawn in grey";
    EXPECT_EQ(OnGalleryMenu(holder.menu, 1, 1, nullptr), 0) << "a greyed scene is refused";
    EXPECT_TRUE(GalleryMenuOpen());
    EXPECT_EQ(OnGalleryMenu(holder.menu, 1, 2, nullptr), 1);
    EXPECT_EQ(holder.choice, 2);
    EXPECT_FALSE(GalleryMenuOpen());
    EXPECT_EQ(TitleFlagData().gallery_entry, 1u);
}

TEST_F(GalleryMenuTest, OneSceneIsChosenAtOnceAndNineAreRefused)
{
    TitleFlagData().entry_names = {"solo", "1+2+3+4+5+6+7+8+9"};
    TitleFlagData().flags = {0, 255};
    // A lone scene is chosen without a menu, even though its flag is 0.
    ASSERT_TRUE(_MeMenu(0, {}));
    EXPECT_EQ(GetGalleryMenu().choice, 0);
    EXPECT_EQ(GetGalleryMenu().menu, nullptr);
    EXPECT_FALSE(_MeMenu(1, {}));
    EXPECT_EQ(GetGalleryMenu().menu, nullptr);
    EXPECT_FALSE(_MeMenu(2, {})) << "past the entries";
}

}  // namespace
