/*
 * Checks the texts shown for an item: its name, its special text and its description, and the
 * helper that fills one argument into a data text. Each test sets up a battle_texts_t with the few
 * texts it needs and compares the whole result, so leftover markup or conversions show up. The
 * fixture supplies the image and unit records that the names draw on.
 */
#include "zentlib/store/item_names.h"

#include <gtest/gtest.h>

#include "zentlib/data/data_text_format.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/store_rules_fixture.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel {
namespace {

constexpr std::int32_t blade = 0x26000401;
constexpr std::int32_t veiled = 0x26000402;
constexpr std::int32_t veil_look = 0x21000077;

class ItemNames : public test::store_fixture_t {
protected:
    void SetUp() override
    {
        store_fixture_t::SetUp();
        auto image = test::blank<imageinf_t>();
        image.id = blade;
        // This value shows up in the name as the icon mark {0c}, 12 in hexadecimal.
        fields::write_at(image, 4, std::uint32_t{12});
        folder.write("btImage", test::fld1_of(std::vector{image}));
        auto hidden = test::item_record(veiled, 7, 0x08);
        // Links the item to the look whose text, "Shadow", stands in for its name while it is
        // unidentified.
        hidden.race_id = veil_look;
        folder.write("btUnit", test::fld1_of(std::vector{test::item_record(blade, 7, 0x08), hidden}));
    }
};

TEST_F(ItemNames, ACursedWornBladeWithTwoWordsIconAndPlus)
{
    const test::battle_texts_t texts({{{0, 267, 3}, u"Fire"}, {{0, 269, 3}, u"Ice"}, {{1, blade, 0}, u"Blade"}});
    // Owner 10, plus 3, attributes 3 and 5. The attributes find texts 267 and 269, each 264 above
    // its value.
    item_t item = individual(blade, 10, 3, 3, 5);
    item.flags |= item_flags::locked;
    EXPECT_EQ(format_item_name(item, {0, 3, 8, 3, 8, true, true, false}), u"{0c}[ff8080]Fire-Blade-Ice +3[]");
    item.words[1] = -4;
    // Switching off one option removes both the icon and the colour marks. A negative plus brings
    // its own sign, so no "+" is put in front.
    EXPECT_EQ(format_item_name(item, {0, 3, 8, 3, 8, false, true, false}), u"Fire-Blade-Ice -4");
    EXPECT_EQ(format_item_name(make_item_ref(0, 2), {}), u"");
}

TEST_F(ItemNames, UnidentifiedNamesFillOnlyTheirOneArgument)
{
    const test::battle_texts_t texts(
        {{{0, 105, 0}, u"???"}, {{0, 105, 4}, u"%n%x odd %s %s %%"}, {{1, veil_look, 0}, u"Shadow"}});
    item_t item = make_item_ref(veiled, 1);
    item.words[0] = 0;
    EXPECT_EQ(format_item_name(item, {}), u"%n%x odd Shadow %s %");
    item.id = blade;  // no appearance: the plain unidentified text
    // info still points at the old record after the id changes, so both have to be set together.
    item.info = find_unitinf(blade);
    EXPECT_EQ(format_item_name(item, {}), u"???");
}

TEST_F(ItemNames, AnExpansionItemTextTakesOnlyTheStorageStep)
{
    constexpr std::int32_t chest = 0x00000409;
    auto record = test::item_record(chest, 6);
    fields::write_at(record, 32, std::int32_t{7});
    folder.write("btUnit", test::fld1_of(std::vector{record}));
    install_storage_settings_query([](storage_settings_t& s) {
        s = {5, 100, 40, false};
        return true;
    });
    mark_storage_settings_stale();
    const test::battle_texts_t texts({{{1, chest, 1}, u"+%d%n slots %s"}});
    // Only %d is replaced, by the step of 5; %n and %s stay as plain text.
    EXPECT_EQ(item_special_text(make(chest, 1)), u"+5%n slots %s");
    EXPECT_EQ(item_description(make(chest, 1)), u"");
    install_storage_settings_query(nullptr);
    mark_storage_settings_stale();
}

// The first conversion that fits the argument is filled and the others stay as written: "%d%s"
// with a string becomes "%dAb". A width pads on the left, so %5s puts three spaces before "Ab",
// but a huge one such as %99999s is left as text.
TEST(DataTextFormat, OnlyTheExpectedConversionIsFormatted)
{
    struct case_t {
        std::u16string text;
        std::u16string expected;
    };
    for (const case_t& c : {case_t{u"%s!", u"Ab!"}, case_t{u"%d%s", u"%dAb"}, case_t{u"[%5s]", u"[   Ab]"},
                            case_t{u"%99999s", u"%99999s"}, case_t{u"100%", u"100%"}, case_t{u"%S%s", u"Ab%s"}})
        EXPECT_EQ(fill_text_argument(c.text, u"Ab"), c.expected);
    EXPECT_EQ(fill_text_argument(u"x%3d%s%d", 7), u"x  7%s%d");
}

}  // namespace
}  // namespace rothmel
