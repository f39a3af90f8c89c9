/*
 * Builds skill rows from short specs, writes them as the skill table and compares the lines drawn
 * by the effect list. The specs name only what differs from a plain effect, so the expected string
 * shows what that one change does. Every call of the column helper replaces the table and makes
 * the loaded ones stale before looking up the main row. The last test draws a whole description
 * instead.
 */
#include "camp/text/skill_description.h"

#include <cmath>
#include <limits>

#include "camp/balloon_fixture.h"
#include "zentlib/data/tables.h"

namespace rothmel::camp {
namespace {

using texts_t = rothmel::test::battle_texts_t;

constexpr std::int32_t strike = 0x22000101;
// The added bit sets the further rows apart from the main row, which is looked up by its plain id.
constexpr std::int32_t further = strike | 0x00800000;
// A rate of NaN counts as not given and is shown as 100%.
const float unset = std::numeric_limits<float>::quiet_NaN();

struct effect_spec_t {
    std::int32_t id = strike;
    std::int32_t kind = 3;
    std::int32_t sub_kind = 1;
    float rate = 1.0f;
    float fixed = 0.0f;
    float multiplier = 1.0f;
    std::uint8_t strike_bytes[2] = {0, 0};
    std::uint8_t flags[3] = {0, 0, 0};
    std::int32_t order = 0;
};

info::skillinf_t effect_row(const effect_spec_t& s)
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = s.id;
    row.kind = s.kind;
    row.file_order = s.order;
    // These four values are written by byte offset, so they must follow any change to the record's
    // layout.
    fields::write_at(row, 48, s.sub_kind);
    fields::write_at(row, 52, s.rate);
    fields::write_at(row, 56, s.fixed);
    fields::write_at(row, 60, s.multiplier);
    row.flags_76 = s.strike_bytes[0];
    row.flags_77 = s.strike_bytes[1];
    row.flags_84 = s.flags[0];
    row.flags_85[0] = s.flags[1];
    row.flags_85[1] = s.flags[2];
    return row;
}

class SkillDescription : public test::balloon_fixture_t {
protected:
    // The effect column of the skill whose rows are given (the main row first).
    std::vector<std::u16string> column(const std::vector<info::skillinf_t>& rows, bool hide = false)
    {
        folder.write("btSkill", rothmel::test::fld1_of(rows));
        // One test calls this helper many times; without this the lookup could still find the rows
        // of the case before.
        for (fld_base_t* table : tables::fld_catalogue())
            table->invalidate();
        const info::skillinf_t* main_row = find_skillinf(rows.front().id);
        EXPECT_NE(main_row, nullptr);
        const auto page = viewer->open_page();
        write_effect_list(*viewer, page, *main_row, hide);
        return shown_texts();
    }

    const texts_t texts{{{{0, 293, 0}, u"Atk"}, {{0, 294, 0}, u"Harm"}, {{0, 296, 0}, u"Heal"}}};
};

TEST_F(SkillDescription, EqualEffectsInARowCountAsOneLine)
{
    // Three equal effects share one line, put in brackets so that x3 applies to the whole amount.
    EXPECT_EQ(column({effect_row({.rate = 1.5f}), effect_row({.id = further, .rate = 1.5f, .order = 1}),
                      effect_row({.id = further, .rate = 1.5f, .order = 2})}),
              (std::vector<std::u16string>{u"([3f7f3f]Atk[]x150%)x3"}));
}

TEST_F(SkillDescription, ADoubleStrikeCountsEachEffectTwice)
{
    const std::uint8_t twice[2] = {0x80, 0x00};
    effect_spec_t main{.rate = 1.5f};
    std::copy(std::begin(twice), std::end(twice), main.strike_bytes);
    // Bit 0x80 in the main row's first strike byte doubles the further row as well: two effects
    // twice make x4.
    EXPECT_EQ(column({effect_row(main), effect_row({.id = further, .rate = 1.5f, .order = 1})}),
              (std::vector<std::u16string>{u"([3f7f3f]Atk[]x150%)x4"}));
}

struct amount_case_t {
    effect_spec_t effect;
    std::u16string shown;
};

TEST_F(SkillDescription, AmountsShowRateFixedAndMultiplier)
{
    // A rate of 1 is left out before a fixed amount for sub-kind 1 but kept for sub-kind 4, and a
    // rate of 0 drops the label too. A multiplier other than 1 follows in its own brackets. Kind 2
    // takes the Harm label although its sub-kind is still 1.
    const std::vector<amount_case_t> cases = {
        {{.rate = 1.5f}, u"[3f7f3f]Atk[]x150%"},
        {{.rate = 1.0f, .fixed = 20.0f}, u"[3f7f3f]Atk[]+20"},
        {{.rate = 0.0f, .fixed = -7.0f}, u"-7"},
        {{.sub_kind = 4, .rate = 1.0f, .fixed = 20.0f}, u"[4020ff]Heal[]x100%+20"},
        {{.rate = 1.25f, .multiplier = 2.0f}, u"([3f7f3f]Atk[]x125%)x200%"},
        {{.rate = 1.5f, .flags = {0, 0, 0x80}}, u"[3f7f3f]Atk[]x1.5"},
        {{.sub_kind = 2, .rate = unset}, u"[ff4020]Harm[]x100%"},
        {{.kind = 2, .rate = 2.0f}, u"[ff4020]Harm[]x200%"},
        {{.kind = 2, .rate = 2.0f, .flags = {0x10, 0, 0}}, u""},
        {{.sub_kind = 9, .rate = 2.0f}, u""},
    };
    for (const amount_case_t& c : cases) {
        const std::vector<std::u16string> shown_column = column({effect_row(c.effect)});
        // An empty expectation means that no line is drawn at all, not that an empty one is.
        const std::vector<std::u16string> expected =
            c.shown.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.shown};
        EXPECT_EQ(shown_column, expected) << std::string(c.shown.begin(), c.shown.end());
    }
}

TEST_F(SkillDescription, HiddenAmountsReadAsTheLabelTimesOne)
{
    // All three amounts differ from their defaults, so any that leaked through would change the
    // line.
    EXPECT_EQ(column({effect_row({.rate = 1.5f, .fixed = 20.0f, .multiplier = 3.0f})}, true),
              (std::vector<std::u16string>{u"[3f7f3f]Atk[]x100%"}));
}

TEST_F(SkillDescription, ADevilWithoutAPartnerShowsItsNameAlone)
{
    const texts_t names({{{1, 0x13000001, 0}, u"Imp"}, {{0, 140, 0}, u"with %s"}});
    const page_token_t page = show_skill_description(*viewer, io, 0x13000001, nullptr, nullptr);
    const std::vector<test::shown_text_t> lines = shown();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, u"Imp");
    // Text 140 filled with an empty name would read "with ", which must not be drawn when the
    // partner is null.
    for (const test::shown_text_t& line : lines)
        EXPECT_NE(line.text, u"with ");
}

}  // namespace
}  // namespace rothmel::camp
