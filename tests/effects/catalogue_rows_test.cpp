/*
 * Plays catalogue numbers through PlayEffect and checks the colours, delays, sounds, tick counts
 * and flight paths that result, ending with a sweep over 1 to 731. The fixture empties the effect
 * log before each test, so counts of logged messages start fresh. Particles and tasks are read
 * from global lists right after a call, when delays still show as negative Elapsed values, while
 * endings are checked after running frames. Effects returned to the caller must be deleted by the
 * test, and the sweep shows how that works for registered and unregistered ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/combo.h"
#include "effects/classes/healing.h"
#include "effects/classes/projectile.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class catalogue_rows_test : public element_effect_test {
protected:
    void SetUp() override
    {
        // The log is emptied before the base set-up, so anything logged during that set-up still
        // counts towards the test.
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // The sound names played so far, in order.
    std::vector<std::string> RowSounds() const
    {
        std::vector<std::string> names;
        for (const played_sound_t& sound : played) {
            // Each path is cut to the part after its last slash or backslash and then up to the
            // first dot, so a path ending in /ef082.wav gives ef082. A path without a separator is
            // read from its start. The narrowing cast suits ASCII names only.
            const std::size_t slash = sound.path.find_last_of(u"/\\");
            std::string name;
            for (char16_t c : sound.path.substr(slash == std::u16string::npos ? 0 : slash + 1))
                if (c != u'.') name += static_cast<char>(c); else break;
            names.push_back(name);
        }
        return names;
    }
};

// Fields not set here keep the defaults of EffectRequest. The arrow test's expected midpoint
// depends on this position.
EffectRequest RowRequest(std::int32_t number)
{
    EffectRequest request;
    request.number = number;
    request.position = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    request.scale = 2.0f;
    return request;
}

TEST_F(catalogue_rows_test, entry_6_colours_its_rings_by_variant_and_staggers_them)
{
    const struct {
        std::uint32_t variant;
        std::uint32_t ring;
    } cases[] = {{3, 0x5064fa14u}, {1, 0x64c85050u}, {0, 0x64ffffffu}, {7, 0x64ffffffu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        EffectRequest request = RowRequest(6);
        request.variant = c.variant;
        EXPECT_EQ(PlayEffect(request), nullptr);
        // Four rings 0.1 and 0.08 s apart and two white flashes 0.1 s apart.
        std::vector<double> rings;
        std::vector<double> flashes;
        for (const CBillboard* particle : LiveParticles(5)) {
            // A particle that has not started has a negative Elapsed, so the negated value is its
            // delay in seconds.
            if (particle->StartDesc.colour == c.ring) rings.push_back(-particle->Elapsed);
            if (particle->StartDesc.colour == 0x64ffffffu && c.ring != 0x64ffffffu) flashes.push_back(-particle->Elapsed);
        }
        std::sort(rings.begin(), rings.end());
        // When the ring colour is itself white, flashes and rings cannot be told apart and land in
        // one list. The ring delays 0, 0.08, 0.1, 0.18 then merge with the flash delays 0 and 0.1
        // into six values. The flashes list stays empty in that case, so its count is checked only
        // for coloured rings.
        const std::vector<double> expected = c.ring == 0x64ffffffu ? std::vector<double>{0.0, 0.0, 0.08, 0.1, 0.1, 0.18}
                                                                   : std::vector<double>{0.0, 0.08, 0.1, 0.18};
        ASSERT_EQ(rings.size(), expected.size());
        for (std::size_t i = 0; i < rings.size(); ++i) EXPECT_NEAR(rings[i], expected[i], 1e-9);
        if (c.ring != 0x64ffffffu) {
            EXPECT_EQ(flashes.size(), 2u);
        }
        RunFrames(1.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_test, rows_play_their_sounds_in_order)
{
    const struct {
        std::int32_t number;
        std::vector<std::string> sounds;
    } cases[] = {{7, {"ef082", "ef109"}}, {26, {"ef098", "sb022", "sb023"}}, {60, {"ef064", "ef228"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The list must match exactly, so sounds left from the previous row, including those made
        // while its frames ran, have to go first.
        played.clear();
        EXPECT_EQ(PlayEffect(RowRequest(c.number)), nullptr);
        EXPECT_EQ(RowSounds(), c.sounds);
        RunFrames(2.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_test, the_combo_row_builds_both_rings)
{
    PlayEffect(RowRequest(7));
    EXPECT_EQ(TasksOf<efEffect::CCombo>().size(), 2u);
}

TEST_F(catalogue_rows_test, the_actor_group_combo_puts_its_tasks_in_the_actor_group_and_the_flag_back)
{
    // The flag starts from a known false, so finding it false afterwards shows that the row
    // restored it, although both combos carry the actor group's mask.
    ActorEffectFlag = false;
    PlayEffect(RowRequest(10));
    EXPECT_FALSE(ActorEffectFlag);
    const auto combos = TasksOf<efEffect::CCombo>();
    ASSERT_EQ(combos.size(), 2u);
    for (const efEffect::CCombo* combo : combos) EXPECT_EQ(combo->UpdateMask, kUpdateActor);
}

TEST_F(catalogue_rows_test, the_healing_rows_pass_ticks_and_sparkles_by_their_roles)
{
    const struct {
        std::int32_t number;
        std::int32_t ticks;
        const char* sound;
    } cases[] = {{21, 4, "ef108"}, {22, 6, "ef112"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        played.clear();
        EffectRequest request = RowRequest(c.number);
        request.param1 = 6.0f;
        PlayEffect(request);
        const auto healings = TasksOf<efEffect::CHealing>();
        ASSERT_EQ(healings.size(), 1u);
        // Kept past its end, so that its count can be read.
        std::unique_ptr<efEffect::CHealing> healing(OwnedByTest(healings[0]));
        for (int frame = 0; frame < 60 * 12 && healing->Registered(); ++frame) UpdateEffects(1.0 / 60.0);
        EXPECT_FALSE(healing->Registered());
        EXPECT_EQ(healing->TicksDone(), c.ticks);
        const std::vector<std::string> sounds = RowSounds();
        // The sound may come at any point of the healing's life and among others, so it is
        // searched for rather than compared by position.
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.sound), sounds.end());
        RunFrames(3.0);
    }
}

TEST_F(catalogue_rows_test, counts_read_from_request_floats_stay_bounded)
{
    // None of these values fits an integer, and converting them unchecked is undefined in C++.
    // Each must be brought into range first, and the check on the log shows that refusing to start
    // is not an accepted answer.
    for (const float count : {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        for (const std::int32_t number : {25, 52, 54}) {
            EffectRequest request = RowRequest(number);
            request.param1 = count;
            PlayEffect(request);
        }
        RunFrames(0.5);
    }
    std::size_t live = 0;
    for (std::int32_t type = 0; type < 16; ++type) live += LiveCount(type);
    EXPECT_LT(live, 20000u);
    EXPECT_EQ(CountInLog("could not be started"), 0u);
}

TEST_F(catalogue_rows_test, the_arrow_rows_fly_over_the_midpoint_raised_by_the_second_parameter)
{
    for (const auto& [number, kind] : {std::pair{19, 0}, std::pair{73, 2}}) {
        SCOPED_TRACE(number);
        EffectRequest request = RowRequest(number);
        request.target = D3DXVECTOR3(10.0f, 0.0f, 50.0f);
        request.param1 = 0.5f;
        request.param2 = 4.0f;
        EXPECT_EQ(PlayEffect(request), nullptr);
        std::vector<efEffect::CProjectile*> arrows = TasksOf<efEffect::CProjectile>();
        // Nothing clears the table between the two passes, so the arrow of row 19 may still be in
        // flight when row 73 is examined. Filtering by kind leaves the one that belongs to this
        // pass.
        std::erase_if(arrows, [kind](const efEffect::CProjectile* arrow) { return arrow->Kind != kind; });
        ASSERT_EQ(arrows.size(), 1u);
        // Halfway from (0, 0, 30) to (10, 0, 50) is (5, 0, 40), and param2 raises it by 4 to (5,
        // 4, 40).
        EXPECT_EQ(arrows[0]->Control, D3DXVECTOR3(5.0f, 4.0f, 40.0f));
        EXPECT_FLOAT_EQ(arrows[0]->Size, 3.0f);
        EXPECT_DOUBLE_EQ(arrows[0]->FlightTime, 0.5);
    }
}

TEST_F(catalogue_rows_test, every_number_plays_and_its_effects_end_without_a_complaint)
{
    // Returned effects belong to the caller, which ends the ones that run until told to.
    std::vector<std::unique_ptr<CEffect>> owned;
    for (std::int32_t number = 1; number <= 731; ++number) {
        EffectRequest request = RowRequest(number);
        request.target = D3DXVECTOR3(0.0f, 0.0f, 50.0f);
        request.param1 = 0.5f;
        CEffect* kept = PlayEffect(request);
        if (kept == nullptr) continue;
        if (!kept->Registered()) {
            delete kept;
            continue;
        }
        // Without this flag the table could free the effect when it finishes, and the unique_ptr
        // would then delete it a second time.
        kept->Flags |= kTaskKeepAfterFinish;
        owned.emplace_back(kept);
    }
    RunFrames(12.0);
    // Effects that run until told to stop end here, after the others have had 12 seconds. The six
    // seconds that follow let remaining particles die out before the total must be exactly zero.
    owned.clear();
    RunFrames(6.0);
    std::size_t live = 0;
    for (std::int32_t type = 0; type < 16; ++type) live += LiveCount(type);
    EXPECT_EQ(live, 0u);
    EXPECT_EQ(CountInLog("could not be started"), 0u);
    // A number without a row says so once, however often it plays.
    std::set<int> unwritten;
    std::size_t said = 0;
    const std::regex line("effect ([0-9]+): no entry yet");
    // A copy taken before the replay below. It must also outlive the regex iterators, which point
    // into it.
    const std::string log = EffectLogText();
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it, ++said)
        unwritten.insert(std::stoi((*it)[1]));
    for (const int number : unwritten) delete PlayEffect(RowRequest(number));
    // The set drops repeated numbers while the counter does not, so equality means that no number
    // was reported twice. The next check reads the log again after the replay, so a second message
    // for a number would push the count above the earlier one.
    EXPECT_EQ(said, unwritten.size());
    EXPECT_EQ(CountInLog("no entry yet"), said);
}

}  // namespace
}  // namespace rothmel::test
