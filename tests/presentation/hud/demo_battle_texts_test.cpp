// The demo's battle texts of every language fill what the HUD shows: the yes/no labels, the log
// history's header with its count, and the key-guide table's header and operation names. Read
// from the sources (demo/tables/<language>/btText.json) the way the battle-text table answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/json.h"
#include "presentation/hud/hud_services.h"
#include "presentation/hud/hud_text.h"
#include "presentation/hud/key_texts.h"

namespace rothmel::Interface {
namespace {

// A parse error marks the test as failed but does not stop it. The value is returned as it stands,
// and `demo_text_element` answers a root that is not an object with empty text.
picojson::value demo_texts_source(const std::string& language)
{
    const std::filesystem::path path =
        std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/tables" / language / "btText.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value json;
    EXPECT_EQ(ParseJsonText(path.string(), text.str(), json), "") << path;
    return json;
}

// Element `index` of entry (group, id): a string is its own element 0.
std::u16string demo_text_element(const picojson::value& root, std::int32_t group, std::int32_t id, std::int32_t index)
{
    if (!root.is<picojson::object>())
        return {};
    const auto& groups = root.get<picojson::object>();
    const auto g = groups.find(std::to_string(group));
    if (g == groups.end() || !g->second.is<picojson::object>())
        return {};
    const auto& entries = g->second.get<picojson::object>();
    const auto e = entries.find(std::to_string(id));
    if (e == entries.end())
        return {};
    std::u16string wide;
    // A plain string has no further elements: index 0 gives the text, index 1 gives an empty one.
    if (e->second.is<std::string>() && index == 0) {
        JsonStringToWide(e->second.get<std::string>(), wide);
    } else if (e->second.is<picojson::array>()) {
        const auto& elements = e->second.get<picojson::array>();
        // The sign is tested before the cast, as -1 would turn into a huge unsigned index. An
        // element that is not a string also reads as empty.
        if (index >= 0 && static_cast<std::size_t>(index) < elements.size() && elements[index].is<std::string>())
            JsonStringToWide(elements[index].get<std::string>(), wide);
    }
    return wide;
}

// Runs each test once per language. The HUD's text services are pointed at the loaded table, so
// the tests go through the HUD's own text functions.
class DemoBattleTexts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        root_ = demo_texts_source(GetParam());
        // Text without an index means element 0, so an entry may be a string or an array here.
        hud_services().battle_text = [this](std::int32_t group, std::int32_t id) {
            return demo_text_element(root_, group, id, 0);
        };
        hud_services().battle_text_indexed = [this](std::int32_t group, std::int32_t id, std::int32_t index) {
            return demo_text_element(root_, group, id, index);
        };
    }
    // The services outlive the fixture and their lambdas hold `this`, so they must be reset before
    // the fixture is destroyed.
    void TearDown() override { hud_services() = {}; }

    picojson::value root_;
};

TEST_P(DemoBattleTexts, TheBoxLabelsAndTheHistoryHeaderAreFilled)
{
    EXPECT_FALSE(hud_battle_text(0, 1).empty()) << "yes";
    EXPECT_FALSE(hud_battle_text(0, 2).empty()) << "no";
    // Two filled but equal labels would pass the checks above and still leave the player unable to
    // tell the answers apart.
    EXPECT_NE(hud_battle_text(0, 1), hud_battle_text(0, 2));
    // The count 6 must appear as a digit and no percent sign may be left, which catches a header
    // whose conversion is missing or was not replaced.
    const std::u16string header = format_count_header(hud_battle_text(0, 19), 6);
    EXPECT_NE(header.find(u'6'), std::u16string::npos) << "the count fills the header's conversion";
    EXPECT_EQ(header.find(u'%'), std::u16string::npos);
}

TEST_P(DemoBattleTexts, TheKeyGuideTableNamesEveryRowAndColumn)
{
    // Entry 315 is the table's header, with columns 0 to 3.
    for (std::int32_t column = 0; column < 4; ++column)
        EXPECT_FALSE(guide_cell_text(315, column).empty()) << "header column " << column;
    // Entries 316 to 329 without 324 make 13 rows.
    for (std::int32_t id = 316; id <= 329; ++id) {
        if (id == 324)
            continue;  // not a row of the table
        EXPECT_FALSE(guide_cell_text(id, 0).empty()) << "row " << id;
        // A row that merely repeats the header's first cell would not be empty, so it is checked
        // separately.
        EXPECT_NE(guide_cell_text(id, 0), guide_cell_text(315, 0)) << "row " << id;
        EXPECT_FALSE(guide_cell_text(id, 1).empty()) << "row " << id << ", mouse column";
    }
}

// The parameter is also the directory name under demo/tables, so a language added here needs its
// own btText.json there.
INSTANTIATE_TEST_SUITE_P(Languages, DemoBattleTexts, ::testing::Values("en-US", "ja-JP"));

}  // namespace
}  // namespace rothmel::Interface
