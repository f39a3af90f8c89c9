/*
 * Runs three scene parts, for the closing camera, the music and support, and checks both what they
 * queue and what happens once it runs. Playing a part's body just fills the two tracks, so the
 * tests look at the chains first, then start the tracks and step a frame before they read the
 * camera or the music. The music is kept in two shared places, a word of the dungeon record and
 * the script variable "MusicNo", which the fixture sets up and clears around each test.
 */
#include "battle/act/parts/scene_parts.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/act/timeline.h"
#include "presentation/hud/battle_commands.h"
#include "script/host/script_variables.h"
#include "tests/battle/act/stage_part_fixture.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::act::act_test {
namespace {

class SceneParts : public StagePartFixture {
protected:
    // A blank dungeon record is put in place so that the music tests have somewhere to keep a
    // number.
    void SetUp() override
    {
        StagePartFixture::SetUp();
        install_dungeon(std::make_unique<dungeon_section_t>());
    }
    // Script variables outlive a test, so "MusicNo" goes back to 0 here and the next test doesn't
    // start with this one's music.
    void TearDown() override
    {
        install_dungeon(nullptr);
        SetVar("MusicNo", 0);
        StagePartFixture::TearDown();
    }
    struct target_case_t {
        std::int32_t unit;
        bool marked;
        stratum::both_edge_t end_area;
    };
    // Bit 0 of the flags is the mark, and cells2 is the area in which the target ends. The list
    // gets its full size at once and is then filled in place.
    void set_targets(const std::vector<target_case_t>& cases)
    {
        action_.targets = std::vector<subject_t>(cases.size());  // the records do not move
        for (std::size_t i = 0; i < cases.size(); ++i) {
            action_.targets[i].unit = cases[i].unit;
            action_.targets[i].flags = cases[i].marked ? 1 : 0;
            action_.targets[i].cells2 = cases[i].end_area;
        }
    }
    static std::int32_t kept_music() { return static_cast<std::int32_t>(dungeon_instance().get().words[41]); }
};

TEST_F(SceneParts, EndRegardTurnsTheCameraToTheFirstMarkedTargetsEndArea)
{
    const auto regard = make_as<end_regard_t>("[]");
    // Unit 2 comes first but is unmarked, and unit 4 is marked but comes later, so unit 3 is
    // chosen. Its area is two cells wide, which tells the low corner cell from the middle: the
    // camera aims at (4.5, 5.5), the centre of cell (4, 5), and not at (5, 6).
    set_targets({{2, false, cell_area(1, 1)}, {3, true, {{4, 5}, {6, 7}}}, {4, true, cell_area(8, 8)}});
    add_unit(3, 4, 5);
    // Following is switched on first so that the test can see the part switch it off; a camera
    // that went on following would not stay on the end area.
    implement_->set_followed(3);
    play_body(*regard);
    EXPECT_EQ(chains(drivers_.track_b), (std::vector<std::string>{"callback_t > callback_t"}));
    EXPECT_TRUE(drivers_.track_a->followers.empty());
    start_tracks();
    step();
    EXPECT_FALSE(implement_->is_following());
    core::camera_block_t* camera = implement_->camera();
    EXPECT_FLOAT_EQ(camera->target_camera->x, implement_->floor.cell_to_world_x(4.5));
    EXPECT_FLOAT_EQ(camera->target_camera->z, implement_->floor.cell_to_world_z(5.5));
}

TEST_F(SceneParts, EndRegardWithoutAMarkedTargetLeavesTheCamera)
{
    const auto regard = make_as<end_regard_t>("[]");
    set_targets({{2, false, cell_area(1, 1)}});
    play_body(*regard);
    EXPECT_TRUE(queued_nothing());
    play_body(*regard, 0.0, false, false);
    EXPECT_TRUE(queued_nothing()) << "no action";
}

TEST_F(SceneParts, ResumeMusicAsksForTheCommandOneBelowItsMode)
{
    struct music_case_t {
        const char* entry;
        bool queues;
        std::int32_t kept;   // the music kept in the dungeon state afterwards
        std::int32_t music;  // "MusicNo" afterwards
    };
    // Modes 1 and 2 are the two that queue something. Mode 1 stores the 7 in the dungeon record
    // and leaves the variable, while mode 2 clears the variable and stores nothing. A missing,
    // negative, too large or non-numeric mode leaves both as they were.
    for (const music_case_t& c : {
             music_case_t{"[]", false, 0, 7},
             music_case_t{"[1]", true, 7, 7},  // kept, and fading out
             music_case_t{"[2]", true, 0, 0},  // stopped
             music_case_t{"[3]", false, 0, 7},
             music_case_t{"[-1]", false, 0, 7},
             music_case_t{R"(["x"])", false, 0, 7},
         }) {
        SCOPED_TRACE(c.entry);
        // Both places are reset for each case, since mode 2 would otherwise leave a 0 for the
        // cases after it.
        dungeon_instance().for_update().words[41] = 0;
        SetVar("MusicNo", 7);
        const auto music = make_as<resume_music_t>(c.entry);
        play_body(*music, 0.0, false, false);
        EXPECT_EQ(chains(drivers_.track_b).size(), c.queues ? 1u : 0u);
        EXPECT_TRUE(drivers_.track_a->followers.empty());
        start_tracks();
        step();
        EXPECT_EQ(kept_music(), c.kept);
        EXPECT_EQ(GetVar("MusicNo"), c.music);
    }
}

TEST_F(SceneParts, SupportShowsNothingButTakesItsPlaceInTheSchedule)
{
    const auto support = make(support_t::kind, "[1, 2]");
    ASSERT_NE(support, nullptr);
    EXPECT_FALSE(motion_.has_prepare || motion_.has_damage_part || motion_.has_exclusive_part);
    play_body(*support);
    EXPECT_TRUE(queued_nothing());

    // The part is now scheduled at 0.5 in a motion of its own. Its body still adds nothing, yet
    // both tracks get the wait of 0.5 that leads up to it.
    motion_t motion;
    const motion_test::motion_document_t entry("[]");
    make_part(motion.parts, part_kinds(), support_t::kind, part_params_t(*entry.root.as_array(), 0), kModeStart, 0.5,
              motion);
    timelines_t timelines{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())};
    play_motion_parts(motion, timelines, *context_, &action_, {}, clock_, false);
    for (const timeline_t* track : {&timelines.action, &timelines.free})
        EXPECT_EQ(chains(track->base()), (std::vector<std::string>{"wait_time_t 0.5"}));
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
