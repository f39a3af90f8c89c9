// The pictures the battle's pop-ups and the list menus' buttons ask the image table for: no id
// serves both, and the demo's table (demo/tables/btImage.json) draws each from its own sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/json.h"
#include "presentation/hud/pop.h"
#include "ui/list_menu.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kYoukonMarkPicture = 1014;

// Each picture id with the sheet its record draws from.
std::map<std::int32_t, std::string> demo_picture_sheets()
{
    const std::filesystem::path path = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/tables/btImage.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value json;
    EXPECT_EQ(ParseJsonText(path.string(), text.str(), json), "") << path;
    std::map<std::int32_t, std::string> sheets;
    if (!json.is<picojson::object>() || !json.get("records").is<picojson::array>()) return sheets;
    for (const picojson::value& record : json.get("records").get<picojson::array>())
        sheets[static_cast<std::int32_t>(std::stoul(record.get("id").to_str(), nullptr, 16))] =
            record.get("file_name").to_str();
    return sheets;
}

std::map<std::int32_t, std::string> pop_pictures()
{
    std::map<std::int32_t, std::string> users{{kYoukonMarkPicture, "the youkon mark"}};
    for (std::int32_t variant = 0; variant < 16; ++variant)
        users[pop_number_picture(variant << 20)] = "the number " + std::to_string(variant);
    return users;
}

TEST(DemoPictures, NoListButtonSharesAnIdWithAPopUp)
{
    const std::map<std::int32_t, std::string> pops = pop_pictures();
    for (const auto& images : {widget::menu::kCloseButtonImages, widget::menu::kLeftButtonImages,
                               widget::menu::kRightButtonImages})
        for (const std::int32_t id : images) {
            const auto pop = pops.find(id);
            EXPECT_EQ(pop, pops.end()) << "picture " << id << " is a list button and " << pop->second;
        }
}

TEST(DemoPictures, EachUserDrawsFromItsOwnSheet)
{
    const std::map<std::int32_t, std::string> sheets = demo_picture_sheets();
    for (const auto& images : {widget::menu::kCloseButtonImages, widget::menu::kLeftButtonImages,
                               widget::menu::kRightButtonImages})
        for (const std::int32_t id : images) {
            const auto sheet = sheets.find(id);
            ASSERT_NE(sheet, sheets.end()) << "no record for the list button " << id;
            EXPECT_EQ(sheet->second, "menubuttons") << id;
        }
    // The demo's kotodama grades reach 5: the mark and the numbers 0 to 5 are drawn.
    for (const std::int32_t id : {kYoukonMarkPicture, 1015, 1016, 1017, 1018, 1019, 1020}) {
        const auto sheet = sheets.find(id);
        ASSERT_NE(sheet, sheets.end()) << "no record for the pop-up " << id;
        EXPECT_EQ(sheet->second, "battle\\pops") << id;
    }
    // The numbers the demo never shows have no record rather than another user's picture.
    for (const auto& [id, user] : pop_pictures())
        if (id > 1020) {
            EXPECT_EQ(sheets.count(id), 0u) << id << " (" << user << ")";
        }
}

}  // namespace
}  // namespace rothmel::Interface
