/*
 * Plays catalogue numbers between 406 and 605 and checks the tasks, colours, sound levels and log
 * lines that result. Rows381Request supplies a fixed request, and the cut-in test changes its
 * picture and facing. The fixture adds no set-up of its own, so the test that counts log lines
 * resets the log itself. The trap rows differ from the rest: they return a registered effect that
 * the caller must delete.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/cutin.h"
#include "effects/classes/hakuto.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/trap.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class catalogue_rows_381_test : public element_effect_test {};

EffectRequest Rows381Request(std::int32_t number)
{
    EffectRequest request;
    request.number = number;
    request.position = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    request.target = D3DXVECTOR3(20.0f, 0.0f, 30.0f);
    request.scale = 2.0f;
    return request;
}

TEST_F(catalogue_rows_381_test, the_trap_rows_hand_their_lasting_trap_to_the_caller_in_their_colour)
{
    for (const auto& [number, colour] : {std::pair{469, 0xb4f01414u}, std::pair{470, 0x6400ff00u}}) {
        SCOPED_TRACE(number);
        CEffect* kept = PlayEffect(Rows381Request(number));
        auto* trap = dynamic_cast<efEffect::CTrap*>(kept);
        ASSERT_NE(trap, nullptr);
        EXPECT_TRUE(trap->Registered());
        EXPECT_EQ(trap->Look.colour, colour);
        EXPECT_FLOAT_EQ(trap->Look.size, 2.0f);
        EXPECT_FALSE(trap->Look.sparkles);
        EXPECT_FALSE(trap->Look.arcs);
        // Being registered does not make the table its owner: the trap lasts until the caller
        // deletes it, so each pass removes its own.
        delete trap;
    }
}

TEST_F(catalogue_rows_381_test, the_blue_pillars_stand_on_a_ring_and_in_the_middle)
{
    EXPECT_EQ(PlayEffect(Rows381Request(463)), nullptr);
    EXPECT_EQ(TasksOf<efEffect::CYayoiSkill7>().size(), 8u);
}

TEST_F(catalogue_rows_381_test, the_gourai_row_adds_one_tiger_over_the_target_to_its_ring_of_six)
{
    EXPECT_EQ(PlayEffect(Rows381Request(447)), nullptr);
    // Six tigers on the ring and one over the target make 7. Nothing is cleared before row 445,
    // whose 6 tasks are counted by a different class.
    EXPECT_EQ(TasksOf<efEffect::CHakutoGourai>().size(), 7u);
    EXPECT_EQ(PlayEffect(Rows381Request(445)), nullptr);
    EXPECT_EQ(TasksOf<efEffect::CHakutoHold>().size(), 6u);
}

TEST_F(catalogue_rows_381_test, the_larger_thunder_row_plays_its_rumble_softer_than_its_strike)
{
    const std::size_t first = played.size();
    EXPECT_EQ(PlayEffect(Rows381Request(413)), nullptr);
    const auto find = [&](std::u16string_view name) {
        // The search starts at the first sound of this call and matches part of the path, because
        // entries hold a path and not the bare name.
        return std::find_if(played.begin() + static_cast<std::ptrdiff_t>(first), played.end(),
                            [name](const played_sound_t& sound) { return sound.path.find(name) != std::u16string::npos; });
    };
    // Both searches must succeed before their results are dereferenced, as end() points at no
    // sound.
    ASSERT_NE(find(u"ef930b"), played.end());
    ASSERT_NE(find(u"ef153"), played.end());
    EXPECT_NE(find(u"ef930b")->attenuation, find(u"ef153")->attenuation);
}

// 406 and 605 show the same character cut-in; each refuses its own negative picture number.
TEST_F(catalogue_rows_381_test, the_character_cut_ins_refuse_a_negative_picture_with_one_log_line_and_mirror_a_left_facing)
{
    ResetEffectLog();
    // Each row has its own refused number, so the log counts at the end can be told apart.
    for (const auto& [number, refused] : {std::pair{406, -3.0f}, std::pair{605, -7.0f}}) {
        SCOPED_TRACE(number);
        const struct {
            float picture;
            float facing;
            bool mirrored;
        } cases[] = {{refused, 0.0f, false}, {5.0f, -1.0f, true}, {5.0f, 1.0f, false},
                       {std::numeric_limits<float>::quiet_NaN(), 0.0f, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.picture);
            EffectRequest request = Rows381Request(number);
            request.param1 = c.picture;
            request.angle = c.facing;
            // The cut-ins this request added, each once however many slots of the table hold it.
            auto before = TasksOf<efEffect::CCutIn>();
            EXPECT_EQ(PlayEffect(request), nullptr);
            auto cutIns = TasksOf<efEffect::CCutIn>();
            // std::unique removes only neighbouring duplicates and binary_search needs ordered
            // input, so both lists are sorted first. Earlier cut-ins may still be running, as no
            // pass clears them, and are then taken out.
            std::sort(before.begin(), before.end());
            std::sort(cutIns.begin(), cutIns.end());
            cutIns.erase(std::unique(cutIns.begin(), cutIns.end()), cutIns.end());
            std::erase_if(cutIns, [&](auto* task) { return std::binary_search(before.begin(), before.end(), task); });
            // Even a refused or NaN picture must still start one cut-in.
            ASSERT_EQ(cutIns.size(), 1u);
            EXPECT_EQ(cutIns[0]->Mirrored, c.mirrored);
            // The actor group's flag is left as it was found.
            EXPECT_FALSE(ActorEffectFlag);
        }
    }
    // The closing space keeps a number such as -30 from matching. One line is expected because -3
    // is requested once.
    EXPECT_EQ(CountInLog("cut-in picture -3 "), 1u);
    EXPECT_EQ(CountInLog("cut-in picture -7 "), 1u);
}

}  // namespace
}  // namespace rothmel::test
