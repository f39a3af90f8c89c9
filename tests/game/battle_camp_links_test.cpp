// The camp's request for a save point outside a battle: a camp command that changed the game
// refreshes the scene's save point, so that a save made next keeps the change; nothing is stored
// where saving is not allowed or no scene made a save point yet.
#include "game/battle_camp_links.h"

#include <gtest/gtest.h>

#include "app/shell_services.h"
#include "camp/camp_links.h"

namespace {

TEST(BattleCampLinks, ACampRequestRefreshesTheScenesSavePointOnlyWhereSavingIsAllowed)
{
    struct case_t {
        bool saving_allowed;
        bool header_stored;
        int refreshes;
    };
    rothmel::app::menu_services_t& menus = rothmel::app::ShellServices().menus;
    const rothmel::app::menu_services_t saved = menus;
    InstallBattleCampLinks();
    for (const case_t c : {case_t{true, true, 1}, case_t{false, true, 0}, case_t{true, false, 0}}) {
        int refreshes = 0;
        menus.saving_allowed = [c] { return c.saving_allowed; };
        menus.save_point_header = [c] {
            return c.header_stored ? std::vector<std::uint8_t>(272, 1) : std::vector<std::uint8_t>();
        };
        menus.refresh_save_point_data = [&refreshes] { ++refreshes; };
        ASSERT_TRUE(rothmel::camp::CampLinks().request_save_point);
        rothmel::camp::CampLinks().request_save_point(true);
        rothmel::camp::CampLinks().request_save_point(false);
        EXPECT_EQ(refreshes, 2 * c.refreshes) << "allowed " << c.saving_allowed << ", header " << c.header_stored;
    }
    menus = saved;
    rothmel::camp::CampLinks().request_save_point = nullptr;
}

}  // namespace
