// The demo's battle texts in every language name every unit, item, trap and skill of the demo's
// tables, and its log lines carry the placeholders their callers fill: read from the sources
// (demo/tables/...), keys read as the battle text table reads them; and the table the build makes
// fills a log line (needs the demo_data target).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/language_record.h"
#include "battle/text/battle_message.h"
#include "battle/text/text_table.h"
#include "tests/battle/demo_battle_fixture.h"
#include "tests/battle/text/battle_text_fixture.h"

namespace rothmel::battle::test {
namespace {

picojson::value demo_source(const std::string& name)
{
    const std::string path = (std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/tables" / name).string();
    picojson::value json;
    EXPECT_EQ("", ReadJsonFile(std::u16string(path.begin(), path.end()), json));
    return json;
}

// A record id written as a number or as hexadecimal text.
std::int32_t record_id(const picojson::value& id)
{
    if (id.is<double>())
        return static_cast<std::int32_t>(id.get<double>());
    return static_cast<std::int32_t>(std::strtoul(id.get<std::string>().c_str(), nullptr, 0));
}

// The group's entries by id as the table reads the keys; an entry of several elements gives its
// first, the text itself.
std::map<std::int32_t, std::string> demo_group(const picojson::value& root, const std::string& group)
{
    std::map<std::int32_t, std::string> texts;
    const auto& groups = root.get<picojson::object>();
    const auto found = groups.find(group);
    if (found == groups.end())
        return texts;
    for (const auto& [key, value] : found->second.get<picojson::object>()) {
        const picojson::value* text = &value;
        if (value.is<picojson::array>() && !value.get<picojson::array>().empty())
            text = &value.get<picojson::array>().front();
        if (text->is<std::string>())
            texts[read_text_key(key)] = text->get<std::string>();
    }
    return texts;
}

class DemoTexts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { root_ = demo_source(std::string(GetParam()) + "/btText.json"); }

    picojson::value root_;
};

TEST_P(DemoTexts, EveryRecordOfTheDemosTablesHasAName)
{
    const std::map<std::int32_t, std::string> names = demo_group(root_, "1");
    for (const char* table : {"btUnit.json", "btSkill.json"}) {
        const picojson::value source = demo_source(table);
        for (const picojson::value& record : source.get("records").get<picojson::array>()) {
            const std::int32_t id = record_id(record.get("id"));
            const auto name = names.find(id);
            EXPECT_TRUE(name != names.end() && !name->second.empty()) << table << " " << std::hex << id;
        }
    }
}

// The description a menu shows under an item's name is the second text of its entry: every item
// the shop sells or a floor lays has one.
TEST_P(DemoTexts, EveryItemThePlayerMeetsHasADescription)
{
    const picojson::value units = demo_source("btUnit.json");
    const picojson::value shops = demo_source("btShop.json");
    const picojson::value drops = demo_source("btDropped.json");
    std::map<std::int32_t, std::int32_t> types;
    for (const picojson::value& record : units.get("records").get<picojson::array>())
        if (record.contains("type"))
            types[record_id(record.get("id"))] = static_cast<std::int32_t>(record.get("type").get<double>());
    const auto is_item = [&](std::int32_t id) {
        const auto type = types.find(id);
        return type != types.end() && type->second >= 6 && type->second <= 11;
    };
    std::vector<std::int32_t> met;
    for (const picojson::value& shop : shops.get("records").get<picojson::array>())
        if (shop.contains("units"))
            for (const picojson::value& unit : shop.get("units").get<picojson::array>())
                met.push_back(record_id(unit));
    for (const picojson::value& drop : drops.get("records").get<picojson::array>())
        if (is_item(record_id(drop.get("id"))))
            met.push_back(record_id(drop.get("id")));
    ASSERT_FALSE(met.empty());
    const picojson::object& names = root_.get("1").get<picojson::object>();
    for (const std::int32_t id : met) {
        const auto entry = std::find_if(names.begin(), names.end(),
                                        [&](const auto& named) { return read_text_key(named.first) == id; });
        ASSERT_NE(entry, names.end()) << std::hex << id;
        const picojson::value& texts = entry->second;
        EXPECT_TRUE(texts.is<picojson::array>() && texts.get<picojson::array>().size() > 1 &&
                    !texts.get<picojson::array>()[1].get<std::string>().empty())
            << "item " << std::hex << id << " has no description";
    }
}

TEST_P(DemoTexts, LogLinesCarryThePlaceholdersTheirCallersFill)
{
    const std::map<std::int32_t, std::string> lines = demo_group(root_, "2");
    const struct {
        std::int32_t id;
        std::vector<const char*> placeholders;
    } cases[] = {
        {3, {"<unit>"}}, {4, {"<unit>"}}, {5, {"<unit>", "<skill>"}}, {11, {"<unit>", "<num>"}},
        {14, {"<unit>", "<num>"}}, {16, {"<unit>", "<num>"}}, {21, {"<item>", "<trap>", "<unit>"}},
        {39, {"<unit>"}}, {76, {"<unit>"}}, {209, {"<item>"}}, {245, {"<str>"}}, {275, {"<unit>"}}, {289, {"<str>"}},
    };
    for (const auto& c : cases) {
        const auto line = lines.find(c.id);
        ASSERT_NE(line, lines.end()) << c.id;
        for (const char* placeholder : c.placeholders)
            EXPECT_NE(std::string::npos, line->second.find(placeholder)) << c.id << " " << placeholder;
    }
}

// The battle's questions and their answers: the stairs, leaving, rescue, the defeat (whose first
// "%s" is the fallen member's name) and the hole.
TEST_P(DemoTexts, EveryBattleQuestionHasItsTextAndAnswer)
{
    const std::map<std::int32_t, std::string> texts = demo_group(root_, "0");
    for (const std::int32_t id : {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}) {
        const auto text = texts.find(id);
        ASSERT_NE(text, texts.end()) << id;
        EXPECT_FALSE(text->second.empty()) << id;
    }
    EXPECT_NE(std::string::npos, texts.at(27).find("%s"));
    EXPECT_NE(std::string::npos, texts.at(29).find("%s"));
}

TEST_P(DemoTexts, DetectionNamesAndTheirJoin)
{
    const std::map<std::int32_t, std::string> texts = demo_group(root_, "0");
    const std::string join = texts.at(297);
    EXPECT_EQ(2, std::count(join.begin(), join.end(), '%'));
    for (std::int32_t id = 298; id <= 303; ++id)
        EXPECT_FALSE(texts.at(id).empty()) << id;
}

TEST_P(DemoTexts, TheBuiltTableFillsALogLine)
{
    const std::filesystem::path built = demo_stage() / GetParam() / "data/btText.dat";
    ASSERT_TRUE(std::filesystem::exists(built)) << "the demo data is not built (demo_data)";
    rothmel::test::data_folder_t folder;
    folder.write("btText", demo_file_bytes(built));
    const battle_text_scope_t texts;
    bttext_message_t line = bttext_plain_text(5, 0);
    bttext_put_skill(bttext_put_unit_coloured(line, kDemoHero, kFriendColour), 0x03000008);
    EXPECT_EQ(std::u16string::npos, line.text.find(u'<')) << "every placeholder filled";
    const std::u16string hero = wide_text(1, kDemoHero);
    const std::u16string bolt = wide_text(1, 0x03000008);
    ASSERT_FALSE(hero.empty());
    ASSERT_FALSE(bolt.empty());
    EXPECT_NE(std::u16string::npos, line.text.find(u"[80ffff]" + hero + u"[]"));
    EXPECT_NE(std::u16string::npos, line.text.find(u"[ff80ff]" + bolt + u"[]"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoTexts, ::testing::Values("en-US", "ja-JP"));

}  // namespace
}  // namespace rothmel::battle::test
