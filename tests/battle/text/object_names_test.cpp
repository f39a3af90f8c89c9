// Names of units and floor objects in battle messages: units by their side's colour, floor items
// with their count, other floor objects by the type of their record.
#include <gtest/gtest.h>

#include "battle/text/object_names.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "tests/battle/unit_fixture.h"

namespace rothmel::battle::test {
namespace {

// The texts written in SetUp are keyed by these ids in decimal: 0x21000401 is 553649153.
constexpr std::int32_t kSpikes = 0x21000401;
constexpr std::int32_t kLoosePage = 0x21000402;
constexpr std::int32_t kStatue = 0x21000403;

class ObjectNames : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The keys have to be decimal, since the table's key reader stops at the first character
        // that is no digit and would take "0x21000401" as 0.
        folder_.write("btText", text_document(R"({"1": {"553648385": "Goblin", "553648641": "Dagger", "553648642": "Herb",
                                                       "553649153": "Spikes", "553649154": "Loose Page",
                                                       "553649155": "Statue"}})"));
    }

    template <class Object, class... Rest>
    std::shared_ptr<Object> lay(const info::unitinf_t* record, Rest&&... rest)
    {
        // The record goes in by address and may be null. Each object takes a serial of its own
        // from the system.
        return std::make_shared<Object>(unit::object_init_t{&system_, system_.take_serial(), record, 1, 1},
                                        std::forward<Rest>(rest)...);
    }

    static item_t item_of(std::int32_t id, std::uint32_t flags, std::int32_t count)
    {
        item_t item;
        item.id = id;
        item.info = find_unitinf(id);
        item.flags = flags | item_flags::identified;
        // Asked only after info and flags are filled in. An individual item has no stack count to
        // set, so the count argument is then ignored.
        if (!item.individual())
            item.stack.count = count;
        return item;
    }

    battle_text_scope_t texts_;
};

TEST_F(ObjectNames, UnitsAreNamedInTheirSidesColour)
{
    // A bit in the low byte decides the colour even when the high byte is set too, as 0x0101
    // shows. With no side at all the name is still wrapped, but in an empty colour tag.
    const struct {
        std::uint32_t sides;
        const char16_t* text;
    } cases[] = {
        {0x0100, u"[ff8000]Goblin[] falls"},
        {0x0200, u"[ff8000]Goblin[] falls"},
        {0x0001, u"[80ffff]Goblin[] falls"},
        {0x0101, u"[80ffff]Goblin[] falls"},
        {0x0000, u"[]Goblin[] falls"},
    };
    for (const auto& c : cases) {
        const auto goblin = make_enemy(kGoblin, 1, c.sides);
        bttext_message_t message{u"<unit> falls", 0};
        bttext_put_unit_of(message, *goblin);
        EXPECT_EQ(std::u16string(c.text), message.text) << std::hex << c.sides;
    }
}

TEST_F(ObjectNames, FloorItemsCarryTheirCountUnlessSingleOrEquippable)
{
    const struct {
        std::int32_t id;
        std::uint32_t flags;
        std::int32_t count;
        bool counted;
    } cases[] = {
        {kHerb, 0, 3, true},
        {kHerb, 0, 1, false},
        {kDagger, item_flags::individual, 0, false},
    };
    for (const auto& c : cases) {
        const auto floor_item = lay<unit::litem_t>(find_unitinf(c.id), item_of(c.id, c.flags, c.count));
        // The expected name comes from the formatter itself, so the test fixes only what is added
        // to it: the colour tags and the " x3" of a stack. The next check makes sure that the
        // formatted name really holds the table's text.
        std::u16string name = format_item_name(floor_item->item, unit::kBaseNameOptions);
        EXPECT_NE(std::u16string::npos, name.find(c.id == kHerb ? u"Herb" : u"Dagger"));
        if (c.counted)
            name += u" x3";
        bttext_message_t message{u"Found <item>.", 0};
        bttext_put_object_name(message, *floor_item);
        EXPECT_EQ(u"Found [ffff40]" + name + u"[].", message.text) << std::hex << c.id << " x" << c.count;
        // Counts the item names put into the message, not the pieces: the stack of three herbs
        // also gives 1.
        EXPECT_EQ(1, message.item_count);
    }
}

TEST_F(ObjectNames, OtherFloorObjectsAreNamedByTheirRecordsType)
{
    const info::unitinf_t spikes = unit_record(kSpikes, 4, 0.0f, 0);
    const info::unitinf_t page = unit_record(kLoosePage, 7, 0.0f, 0);
    const info::unitinf_t statue = unit_record(kStatue, 2, 0.0f, 0);
    // All three placeholders are present so that each case shows which one its object fills and
    // that the other two stay untouched.
    const std::u16string all = u"<unit>|<item>|<trap>";
    // Type 4 fills the trap's placeholder, type 7 the item's and type 2 the unit's, the last
    // without colour tags. An object without a record still uses up the unit's placeholder, with
    // an empty name.
    const struct {
        std::shared_ptr<unit::lower_t> object;
        const char16_t* text;
    } cases[] = {
        {lay<unit::ltrap_t>(&spikes, unit::trap_state_t{}), u"<unit>|<item>|[40ff40]Spikes[]"},
        {lay<unit::lower_t>(&page), u"<unit>|[ffff40]Loose Page[]|<trap>"},
        {lay<unit::lower_t>(&statue), u"Statue|<item>|<trap>"},
        {lay<unit::lower_t>(nullptr), u"|<item>|<trap>"},
    };
    for (const auto& c : cases) {
        bttext_message_t message{all, 0};
        bttext_put_object_name(message, *c.object);
        EXPECT_EQ(std::u16string(c.text), message.text);
    }
}

TEST_F(ObjectNames, AMessageWithoutThePlaceholderStaysAsItWas)
{
    const auto goblin = make_enemy(kGoblin, 1);
    // With no placeholder to replace, the name must not be added anywhere else in the text.
    bttext_message_t message{u"Nothing happens.", 0};
    bttext_put_unit_of(message, *goblin);
    EXPECT_EQ(u"Nothing happens.", message.text);
}

}  // namespace
}  // namespace rothmel::battle::test
