// The curse family and appraisal on the party's inventory: the whole and single modes, who is
// spared, which records change and the lines each writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/items_fixture.h"
#include "battle/logic/actions/curse_actions.h"

namespace rothmel::battle::test {

namespace curse_appraise_test {

// Runs the item skills on a small shared bag and compares the flags of its records, by position,
// with an expected list. use_row writes the skill's kind, parameters and rate, party_bag sets the
// records, and use_skill then works on both, so the two must be in place before the call. The rate
// also picks the mode: kWholeMode takes everything that qualifies, while 1 and 0 are a sure and a
// failing try at a single pick.
constexpr std::int32_t kCurse = 0x220000d2;
constexpr std::int32_t kDecurse = 0x220000d3;
constexpr std::int32_t kHunger = 0x220000d4;
constexpr std::int32_t kAppraise = 0x220000d5;
// The literal does not fit a signed 32-bit integer, hence the cast. As a decurse parameter it
// lifts the limit to one item type.
constexpr std::int32_t kNoType = static_cast<std::int32_t>(0x80000000u);

// Gives one entry per record in bag order; the locked flag is what a curse sets.
std::vector<bool> cursed_flags()
{
    std::vector<bool> flags;
    for (const item_t& item : items_container().view().records)
        flags.push_back((item.flags & item_flags::locked) != 0);
    return flags;
}

// The same list for the flag that appraisal sets.
std::vector<bool> known_flags()
{
    std::vector<bool> flags;
    for (const item_t& item : items_container().view().records)
        flags.push_back((item.flags & item_flags::identified) != 0);
    return flags;
}

using curse_appraise = items_fixture;

TEST_F(curse_appraise, the_whole_mode_curses_or_frees_everything_the_target_wears)
{
    struct whole_case_t {
        std::string name;
        std::int32_t curse;
        bool guarded;
        std::vector<bool> cursed_after;
        std::vector<std::u16string> lines;
    };
    // A parameter of 1 curses and 0 frees. The bag starts with only the hero's shield cursed, so
    // the guarded case keeps exactly that state and writes no line. The companion's blade stays
    // free throughout because the hero is the target.
    const std::vector<whole_case_t> cases = {
        {"curse", 1, false, {true, true, false}, {u"#82 [80ffff]Hero[]"}},
        {"a curse guard keeps the curse off", 1, true, {false, true, false}, {}},
        {"the guard does not stop the freeing", 0, true, {false, false, false}, {u"#84 [80ffff]Hero[]"}},
    };
    for (const whole_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_row(kCurse, 9, {c.curse}, kWholeMode);
        // The bag is filled anew because the case before changed its flags.
        party_bag() = {piece_of(kBagBlade, kHero), piece_of(kBagShield, kHero, true), piece_of(kBagBlade, kCompanion)};
        // Nothing in the loop takes the guard off again, so the unguarded case has to come first.
        if (c.guarded)
            grant(*hero, kCurseGuard);
        const auto run = use_skill(kCurse, *goblin, {hero.get()});
        EXPECT_EQ(cursed_flags(), c.cursed_after);
        EXPECT_EQ(kind4_lines(run->order), c.lines);
    }
}

TEST_F(curse_appraise, the_single_mode_frees_one_of_the_users_own_pieces_first)
{
    use_row(kCurse, 9, {0}, 1.0f);
    // The companion's cursed blade comes first in the bag, yet the hero's shield is freed, so bag
    // order does not decide between wearers.
    party_bag() = {piece_of(kBagBlade, kCompanion, true), piece_of(kBagShield, kHero, true), piece_of(kBagBlade, kHero)};
    const auto run = use_skill(kCurse, *hero, {hero.get()});
    EXPECT_EQ(cursed_flags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#83 [ffff40]{00}Shield[]"}));

    party_bag() = {piece_of(kBagBlade, kHero)};
    const auto none = use_skill(kCurse, *hero, {hero.get()});
    // The rate is still 1, so this miss comes from having no piece to free and not from chance.
    EXPECT_EQ(none->hit_state_of(0), logic::kMissed) << "nothing cursed: the hit test misses";
    EXPECT_EQ(kind4_lines(none->order), (std::vector<std::u16string>{u"#145"}));
}

TEST_F(curse_appraise, a_missed_freeing_names_the_piece_it_would_have_freed)
{
    // Rate 0 makes the try fail, but the piece is already chosen by then, which is how the line
    // can name it.
    use_row(kCurse, 9, {0}, 0.0f);
    party_bag() = {piece_of(kBagShield, kHero, true)};
    const auto run = use_skill(kCurse, *hero, {hero.get()});
    EXPECT_EQ(cursed_flags(), (std::vector<bool>{true}));
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#146 [ffff40]{00}[ff8080]Shield[][]"}));
}

TEST_F(curse_appraise, decurse_frees_the_users_pieces_of_one_type_or_all)
{
    struct decurse_case_t {
        std::string name;
        std::int32_t type;
        std::vector<bool> cursed_after;
        std::vector<std::u16string> lines;
    };
    // Type 7 matches the blade and not the shield, and the line names the piece. Without a type
    // both of the hero's pieces are freed and the line names the wearer instead. The companion's
    // cursed blade is left alone either way.
    const std::vector<decurse_case_t> cases = {
        {"weapons only", 7, {false, true, true}, {u"#83 [ffff40]{00}Blade[]"}},
        {"everything the user wears", kNoType, {false, false, true}, {u"#84 [80ffff]Hero[]"}},
    };
    for (const decurse_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_row(kDecurse, 79, {c.type});
        party_bag() = {piece_of(kBagBlade, kHero, true), piece_of(kBagShield, kHero, true), piece_of(kBagBlade, kCompanion, true)};
        // The target list is empty because this kind works on the user.
        const auto run = use_skill(kDecurse, *hero, {});
        EXPECT_EQ(cursed_flags(), c.cursed_after);
        EXPECT_EQ(kind4_lines(run->order), c.lines);
    }
}

TEST_F(curse_appraise, reset_hunger_empties_the_counter)
{
    use_row(kHunger, 83, {});
    // The counter starts above zero so that the reset can be seen.
    system_.turn_end.hunger = 17;
    use_skill(kHunger, *hero, {});
    EXPECT_EQ(system_.turn_end.hunger, 0);
}

TEST_F(curse_appraise, the_curse_ai_test_by_the_candidates_side)
{
    use_row(kCurse, 9, {1}, kWholeMode);
    const info::skillinf_t& curse = *find_skillinf(kCurse);
    party_bag() = {piece_of(kBagBlade, kHero, true)};
    // The hero's one piece is already cursed, so the curse would change nothing. The free shield
    // added next turns the same question into a good choice.
    EXPECT_EQ(logic::curse_ai_test(*goblin, *hero, curse, 0), logic::kAiNotGood) << "all the player wears is cursed";
    party_bag().push_back(piece_of(kBagShield, kHero));
    EXPECT_EQ(logic::curse_ai_test(*goblin, *hero, curse, 0), logic::kAiGood);
    // No piece in this bag belongs to the companion, so there is nothing to curse.
    EXPECT_EQ(logic::curse_ai_test(*goblin, *companion, curse, 0), logic::kAiNotGood);
    // The goblin wears nothing here either, yet it is a good choice for the hero: the need for a
    // free piece is not applied to it.
    EXPECT_EQ(logic::curse_ai_test(*hero, *goblin, curse, 0), logic::kAiGood);
}

TEST_F(curse_appraise, the_whole_mode_appraises_each_unknown_record_with_a_line)
{
    use_row(kAppraise, 36, {}, kWholeMode);
    // Two unknown potion stacks stand around a known scroll. The herb's record lacks the flag and
    // keeps lacking it, since its kind needs no appraisal.
    party_bag() = {unknown_copy(stack_of(kBagPotion, 2)), stack_of(kBagScroll, 1), unknown_copy(stack_of(kBagPotion, 1)),
             make_item_ref(kBagHerb, 0)};
    const auto run = use_skill(kAppraise, *hero, {hero.get()});
    EXPECT_EQ(known_flags(), (std::vector<bool>{true, true, true, false})) << "a kind known from the start is skipped";
    EXPECT_EQ(kind4_lines(run->order),
              (std::vector<std::u16string>{u"#98 [ffff40]{00}Potion x2[]", u"#98 [ffff40]{00}Potion[]"}));
    // The set is kept by kind, so the two potion records that wrote two lines leave one entry.
    EXPECT_EQ(run->known_items, (logic::known_item_set_t{kBagPotion}));
}

TEST_F(curse_appraise, the_single_mode_names_every_record_of_the_kind_it_picks)
{
    use_row(kAppraise, 36, {}, 1.0f);
    party_bag() = {unknown_copy(stack_of(kBagPotion, 2)), unknown_copy(stack_of(kBagPotion, 1))};
    const auto run = use_skill(kAppraise, *hero, {hero.get()});
    // Picking one potion makes the other stack known too, with a single line for both.
    EXPECT_EQ(known_flags(), (std::vector<bool>{true, true}));
    EXPECT_EQ(kind4_lines(run->order).size(), 1u);

    use_row(kAppraise, 36, {}, 0.0f);
    party_bag() = {unknown_copy(stack_of(kBagScroll, 1))};
    const auto missed = use_skill(kAppraise, *hero, {hero.get()});
    EXPECT_EQ(known_flags(), (std::vector<bool>{false}));
    EXPECT_EQ(kind4_lines(missed->order), (std::vector<std::u16string>{u"#148"}));

    // The row still has rate 0, but with nothing left to appraise the line is 147 and not the 148
    // of a failed try.
    party_bag() = {stack_of(kBagScroll, 1)};
    const auto nothing = use_skill(kAppraise, *hero, {hero.get()});
    EXPECT_EQ(kind4_lines(nothing->order), (std::vector<std::u16string>{u"#147"}));
}

TEST_F(curse_appraise, a_dead_target_is_never_appraised_for)
{
    use_row(kAppraise, 36, {}, kWholeMode);
    party_bag() = {unknown_copy(stack_of(kBagScroll, 1))};
    // The target has to be dead before the use; the whole mode would otherwise make the scroll
    // known.
    hero->set_stored_hp(0.0, false);
    const auto run = use_skill(kAppraise, *goblin, {hero.get()});
    EXPECT_EQ(known_flags(), (std::vector<bool>{false}));
    EXPECT_TRUE(kind4_lines(run->order).empty());
}

}  // namespace curse_appraise_test

}  // namespace rothmel::battle::test
