/*
 * Writes a definition document in memory, reads it with read_definitions and checks the groups,
 * settings, motions and events that come out. Further tests load the set from a data folder, where
 * acquire_definitions shares one set among its holders. The last part gives hand-made steps to
 * compile_motion, which turns a motion's track into a timeline of timed entries closed by an end
 * mark.
 */
#include "presentation/puppet/definition.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::puppet {
namespace {

using writer_t = tagged_writer_t;

// Writes one array whose elements are put by fill. The nested writer lives just for this call, so
// the parent is not written to again until the array's writer is gone. Calls nest, which is how
// arrays within arrays are made below.
void steps(writer_t& out, const std::function<void(writer_t&)>& fill)
{
    auto array = out.begin_array();
    fill(array);
}

// The cases of the definition file in one document:
// {"m": {"walker": {...}}, "M": {"walker": {...}}, "mm": {...}, "x": {...}, "s": {...}, "e": {...}}
test::bytes_t definitions_document()
{
    auto root = writer_t::begin_root_object(writer_t::strings_t::interned);
    root.put_string("m");
    {
        auto group = root.begin_object();
        group.put_string("walker");
        auto walker = group.begin_object();
        walker.put_string(".l");
        // The empty array is no name and is passed over: the points from here are "head" and
        // "hand".
        steps(walker, [](writer_t& a) { a.put_string("head"); a.put_string("hand"); steps(a, [](writer_t&) {}); });
        walker.put_string(".s");
        // The string between the numbers is dropped, which leaves {0, 1}.
        steps(walker, [](writer_t& a) { a.put_int(0); a.put_string("x"); a.put_int(1); });
        walker.put_string(".a");
        // Negative entries are dropped, which leaves {0, 4}.
        steps(walker, [](writer_t& a) { a.put_int(0); a.put_int(4); a.put_int(-1); a.put_int(-1); });
        walker.put_string(".r");
        // Two points and nothing more, so texture, mode and repeat take their defaults: empty, 0
        // and 1.
        steps(walker, [](writer_t& a) { a.put_int(2); a.put_int(3); });
        walker.put_string(".f");
        steps(walker, [](writer_t& f) {
            f.put_string("face");
            f.put_string("still");
            // Null keeps its place as an empty entry, so the animated face after it is still
            // number 2.
            f.put_null();
            steps(f, [](writer_t& anime) {
                steps(anime, [](writer_t& names) { names.put_string("A"); names.put_string("B"); });
                steps(anime, [](writer_t& groups) {
                    // The two groups give two frames: 0.1 s of picture 0, then picture 1.
                    steps(groups, [](writer_t& g) { g.put_double(0.1); g.put_int(0); g.put_int(1); });
                    steps(groups, [](writer_t& g) { g.put_int(0); g.put_int(1); });
                });
            });
        });
        walker.put_string("RUN");
        {
            auto run = walker.begin_object();
            run.put_string("xA");
            steps(run, [](writer_t& a) { steps(a, [](writer_t& s) { s.put_int(8); s.put_string("run"); }); });
            run.put_string(".L");
            // With .L at 2 or above zero in general terms of this case, .H and .D count from the
            // delay: the range runs from 2 + 1 = 3 to 2 + 3 = 5.
            run.put_int(2);
            run.put_string(".H");
            run.put_int(1);
            run.put_string(".D");
            run.put_int(3);
            run.put_string(".E");
            steps(run, [](writer_t& e) {
                steps(e, [](writer_t& x) {
                    // In order: kind 6, time 0.25, slot -1, lifetime 1.0, colour and opacity.
                    // 16711680 is 0xFF0000, and opacity 0.5 becomes the alpha byte 0x80, so the
                    // colour read is 0x80FF0000.
                    x.put_int(6); x.put_double(0.25); x.put_int(-1); x.put_double(1.0); x.put_int(16711680); x.put_double(0.5);
                });
                // Kind and time alone: slot, colour, lifetime and sample rate come from the
                // defaults that the Events test lists.
                steps(e, [](writer_t& x) { x.put_int(6); x.put_double(0.5); });
                steps(e, [](writer_t& x) { x.put_int(3); x.put_double(0.0); });
                steps(e, [](writer_t& x) { x.put_int(0); });
                // Written after the events at 0.25 and 0.5 but due at 0.2, so it must come out
                // first.
                steps(e, [](writer_t& x) { x.put_int(0); x.put_double(0.2); x.put_string("se001"); });
                steps(e, [](writer_t& x) {
                    x.put_int(6); x.put_double(0.75); x.put_int(-1);
                    // The eight ones fill the places between the slot and the sample rate, so that
                    // 100000 lands as the twelfth value and is read as the rate.
                    for (int i = 0; i < 8; ++i) x.put_int(1);
                    x.put_int(100000);
                });
            });
        }
        walker.put_string("BACK");
        {
            auto back = walker.begin_object();
            back.put_string(".L");
            // A negative .L still gives a delay of 2, but the range is then not shifted by it: it
            // stays at 1 to 3, where +2 would give 3 to 5.
            back.put_int(-2);
            back.put_string(".H");
            back.put_int(1);
            back.put_string(".D");
            back.put_int(3);
        }
        // A motion may also be a bare array of steps, without an object around it. The first
        // number of a step is a sum of bits that tell which values follow: 8 a name, 1 a real
        // before it (9 = 8 + 1), 16 a rate before it (24 = 16 + 8).
        walker.put_string("BARE");
        steps(walker, [](writer_t& a) {
            steps(a, [](writer_t& s) { s.put_int(8); s.put_string("A"); });
            steps(a, [](writer_t& s) { s.put_int(9); s.put_double(1.5); s.put_string("B"); });
            steps(a, [](writer_t& s) { s.put_int(24); s.put_double(0.5); s.put_string("C"); });
            // A step that does not begin with a number is dropped, so this motion has three steps.
            steps(a, [](writer_t& s) { s.put_string("skipped"); });
        });
        walker.put_string("PONLY");
        {
            auto only = walker.begin_object();
            only.put_string(".P");
            only.put_string("x");
        }
    }
    root.put_string("M");
    {
        auto group = root.begin_object();
        group.put_string("walker");
        auto walker = group.begin_object();
        walker.put_string(".l");
        // A single point may be a plain string instead of an array. As "m" and "M" end up in one
        // group, "tail" is appended to the walker's points and does not replace them.
        walker.put_string("tail");
        walker.put_string("STAND");
        steps(walker, [](writer_t& a) { steps(a, [](writer_t& s) { s.put_int(8); s.put_string("stand"); }); });
    }
    root.put_string("mm");
    {
        auto group = root.begin_object();
        group.put_string("skipped");
        auto def = group.begin_object();
        def.put_string("RUN");
        steps(def, [](writer_t& a) { steps(a, [](writer_t& s) { s.put_int(8); s.put_string("a"); }); });
    }
    root.put_string("x");
    {
        auto group = root.begin_object();
        group.put_string("thing");
        auto thing = group.begin_object();
        thing.put_string(".r");
        steps(thing, [](writer_t& r) { r.put_int(2); r.put_int(-1); r.put_string("trail"); });
    }
    root.put_string("s");
    {
        // The lower-case "s" is read into group 'S', and its motions set sprite_flag to 1.
        auto group = root.begin_object();
        group.put_string("CH");
        auto ch = group.begin_object();
        ch.put_string("RUN");
        steps(ch, [](writer_t& a) { steps(a, [](writer_t& s) { s.put_int(8); s.put_string("RUN"); }); });
        ch.put_string(".a");
        // A list of nothing but -1 leaves no accessory points at all.
        steps(ch, [](writer_t& a) { a.put_int(-1); });
    }
    root.put_string("e");
    {
        auto group = root.begin_object();
        group.put_string("empty");
        auto empty = group.begin_object();
    }
    test::bytes_t bytes;
    // The blocks above end the life of the nested writers, so by now root is the one writer left.
    root.finish(bytes);
    return bytes;
}

// Reads the document afresh for each test, since gtest builds a new fixture every time. The
// lookups return pointers into set_, valid as long as the fixture lives and its maps are not
// changed.
class PuppetDefinitions : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes_ = definitions_document();
        set_ = read_definitions(bytes_.data(), bytes_.data() + bytes_.size());
    }
    // Searches without adding anything and returns null for a missing group or name.
    // shared_t::definition would not do here, as it creates the entry asked for and would spoil
    // the checks for absence.
    const definition_t* find(std::int32_t group, const char* name) const
    {
        const auto g = set_.groups.find(group);
        if (g == set_.groups.end())
            return nullptr;
        const auto d = g->second.find(name_t(name));
        return d != g->second.end() ? &d->second : nullptr;
    }
    // Returns null when the definition has no such motion, which lets tests check that a malformed
    // one was not made.
    const anime_inf_t* motion(const definition_t& definition, const char* name) const
    {
        const auto found = definition.motions.find(name_t(name));
        return found != definition.motions.end() ? found->second.get() : nullptr;
    }

    test::bytes_t bytes_;
    shared_t set_;
};

TEST_F(PuppetDefinitions, GroupsAndSettings)
{
    EXPECT_EQ(set_.groups.count('m'), 0u);  // "m" reads into 'M', "mm" is skipped
    EXPECT_NE(find('x', "thing"), nullptr);
    EXPECT_EQ(find('e', "empty"), nullptr);  // an empty definition object makes nothing

    const definition_t* walker = find('M', "walker");
    // Stops the test here on failure, because the lines below dereference the pointer.
    ASSERT_NE(walker, nullptr);
    // The names stand in reading order: two from "m", then the one from "M".
    EXPECT_EQ(walker->points, (std::vector<std::string>{"head", "hand", "tail"}));
    EXPECT_EQ(walker->shadow_points, (std::vector<std::int32_t>{0, 1}));
    ASSERT_TRUE(walker->accessory_points);
    EXPECT_EQ(*walker->accessory_points, (std::vector<std::int32_t>{0, 4}));
    ASSERT_TRUE(walker->locus);
    EXPECT_EQ(walker->locus->point_a, 2);
    EXPECT_EQ(walker->locus->point_b, 3);
    EXPECT_TRUE(walker->locus->texture.empty());
    EXPECT_EQ(walker->locus->mode, 0u);
    EXPECT_EQ(walker->locus->repeat, 1.0f);
    // The last motion was read under "M": neither flag.
    EXPECT_EQ(walker->model_flag, 0);
    EXPECT_EQ(walker->sprite_flag, 0);

    ASSERT_TRUE(walker->faces);
    const face_def_t& faces = *walker->faces;
    EXPECT_EQ(faces.material, "face");
    ASSERT_EQ(faces.entries.size(), 3u);
    EXPECT_EQ(std::get<std::string>(faces.entries[0]), "still");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(faces.entries[1]));
    const auto& anime = std::get<face_anime_t>(faces.entries[2]);
    EXPECT_EQ(anime.pictures, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(anime.frames.size(), 2u);
    EXPECT_EQ(anime.frames[0].duration, 0.1);
    EXPECT_EQ(anime.frames[0].picture, 0);
    EXPECT_EQ(anime.frames[1].picture, 1);

    EXPECT_FALSE(find('x', "thing")->locus);  // [2, -1, ...] has fewer than two points
    const definition_t* sprite = find('S', "CH");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite_flag, 1);
    // Its list held just -1, and that gives no list rather than an empty one.
    EXPECT_FALSE(sprite->accessory_points);
    // Motion names and step names of one load share one string.
    const auto run = sprite->motions.find(name_t("RUN"));
    ASSERT_NE(run, sprite->motions.end());
    // EXPECT_EQ on two char pointers compares addresses, not text, so this fails if "RUN" was
    // stored twice.
    EXPECT_EQ(run->first.c_str(), (*run->second->track->parts)[0].name.c_str());
}

TEST_F(PuppetDefinitions, MotionsStepsAndTiming)
{
    const definition_t& walker = *find('M', "walker");
    const anime_inf_t* run = motion(walker, "RUN");
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->track->parts);
    ASSERT_EQ(run->track->parts->size(), 1u);
    EXPECT_EQ((*run->track->parts)[0].flags, 8u);
    EXPECT_EQ((*run->track->parts)[0].name.view(), "run");
    EXPECT_EQ(run->track->delay, 2.0);
    EXPECT_EQ(run->track->range_begin, 3.0);
    EXPECT_EQ(run->track->range_end, 5.0);
    EXPECT_TRUE(run->track->has_range);

    const anime_inf_t* back = motion(walker, "BACK");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->track->delay, 2.0);
    EXPECT_EQ(back->track->range_begin, 1.0);
    EXPECT_EQ(back->track->range_end, 3.0);

    EXPECT_EQ(motion(walker, "PONLY"), nullptr);  // ".P" given as a string makes nothing

    const anime_inf_t* bare = motion(walker, "BARE");
    ASSERT_NE(bare, nullptr);
    const auto& parts = *bare->track->parts;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].flags, 8u);
    EXPECT_EQ(parts[0].name.view(), "A");
    EXPECT_EQ(parts[1].real, 1.5);
    EXPECT_EQ(parts[1].name.view(), "B");
    EXPECT_EQ(parts[2].rate, 0.5);
    EXPECT_EQ(parts[2].name.view(), "C");
}

TEST_F(PuppetDefinitions, Events)
{
    const anime_inf_t* run = motion(*find('M', "walker"), "RUN");
    ASSERT_NE(run, nullptr);
    // [3, 0.0] and [0] are skipped.
    ASSERT_EQ(run->events.size(), 4u);
    // Events are ordered by time and not by their place in the document: 0.2, 0.25, 0.5, 0.75.
    auto at = run->events.begin();
    EXPECT_EQ(at->first, 0.2);
    // The kind is asserted first because the static_cast below is valid only for a sound.
    ASSERT_EQ(at->second->kind, event_t::sound);
    EXPECT_EQ(static_cast<const sound_t&>(*at->second).name, "se001");
    EXPECT_EQ(static_cast<const sound_t&>(*at->second).volume, 1.0f);

    ++at;
    EXPECT_EQ(at->first, 0.25);
    ASSERT_EQ(at->second->kind, event_t::begin_locus);
    const auto& tinted = static_cast<const begin_locus_t&>(*at->second);
    EXPECT_EQ(tinted.slot, -1);
    EXPECT_EQ(tinted.param->lifetime, 1.0);
    EXPECT_EQ(tinted.param->color, 0x80FF0000u);

    ++at;
    const auto& plain = static_cast<const begin_locus_t&>(*at->second);
    EXPECT_EQ(plain.slot, -1);
    EXPECT_EQ(plain.param->color, 0xFFFFFFFFu);
    // A lifetime that is not given is practically without limit.
    EXPECT_EQ(plain.param->lifetime, DBL_MAX);
    EXPECT_EQ(plain.param->sample_rate, 60);
    EXPECT_EQ(plain.param->fade_ease, 20);
    EXPECT_FALSE(plain.param->has_mode);

    ++at;
    // A sample rate from data is held to what a frame can afford.
    EXPECT_EQ(static_cast<const begin_locus_t&>(*at->second).param->sample_rate, locus_param_t::kMaxSampleRate);
}

// With no definition file in the folder, loading must still return a usable empty set and report
// the matter once, not once for each group or call inside.
TEST(PuppetDefinitionFile, MissingFileGivesEmptySetAndOneLine)
{
    test::data_folder_t folder;
    ::testing::internal::CaptureStderr();
    const shared_t set = load_definitions();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(set.groups.empty());
    std::size_t lines = 0;
    // Counts the message by searching again from one character past the last hit; npos ends the
    // loop.
    for (std::size_t at = log.find("btPuppet: no puppet definitions"); at != std::string::npos;
         at = log.find("btPuppet: no puppet definitions", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST(PuppetDefinitionFile, SharedWhileHeldAndReadAgainAfterwards)
{
    test::data_folder_t folder;
    // No file exists yet, so the set that is held is empty. The file written next must not show up
    // while first keeps that set alive.
    std::shared_ptr<shared_t> first = acquire_definitions();
    EXPECT_TRUE(first->groups.empty());
    folder.write("btPuppet", definitions_document());
    // While a set is held, the file is not read again.
    EXPECT_EQ(acquire_definitions(), first);
    // Creates an entry that no file contains, as a mark by which this very set can be recognised.
    first->definition('Z', name_t("unknown"));
    EXPECT_EQ(acquire_definitions()->groups.count('Z'), 1u);
    // Drops the last owner, since the sets returned inside the checks above were temporaries. The
    // next call has to read the file: the mark 'Z' is gone and 'M' has come from the document.
    first.reset();
    const std::shared_ptr<shared_t> second = acquire_definitions();
    EXPECT_EQ(second->groups.count('Z'), 0u);
    EXPECT_EQ(second->groups.count('M'), 1u);
}

// Motions compiled against animations of known lengths.
struct compile_case_t {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::vector<anime_part_t> steps;
    std::vector<double> times;  // of the timeline entries, the end mark last
};

// Fills each field whatever the flags say; the flags tell compile_motion which ones count. The
// cases below use 1 for a length in real, 2 for a play count in integer, 4 for a start offset and
// 8 for an animation name.
anime_part_t step(std::uint32_t flags, const char* name = "", double real = 0.0, std::int32_t integer = 0,
                  double start = 0.0)
{
    anime_part_t part;
    part.flags = flags;
    part.name = name_t(name);
    part.real = real;
    part.integer = integer;
    part.start = start;
    return part;
}

class MotionCompile : public ::testing::TestWithParam<compile_case_t> {};

TEST_P(MotionCompile, PlacesStepsAndEnd)
{
    anime_inf_t motion;
    // A new motion already owns a track, so just its parts are filled in. The steps are copied,
    // which leaves the test parameter unchanged.
    motion.track->parts = std::make_shared<std::vector<anime_part_t>>(GetParam().steps);
    // Stands in for the animation lengths: "A" lasts 1 s and any other name 2 s.
    compile_motion(motion, [](const name_t& name) { return name.view() == "A" ? 1.0 : 2.0; });
    // Compiling uses up the track; from here on, timeline and timing hold the result.
    EXPECT_FALSE(motion.track);
    std::vector<double> times;
    for (const auto& [time, part] : motion.timeline)
        times.push_back(time);
    ASSERT_EQ(times.size(), GetParam().times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Zero and infinity are compared exactly. The difference of two infinities is NaN, which
        // no tolerance can judge.
        if (GetParam().times[i] == 0.0 || std::isinf(GetParam().times[i]))
            EXPECT_EQ(times[i], GetParam().times[i]) << i;
        else
            EXPECT_NEAR(times[i], GetParam().times[i], 1e-12) << i;
    }
    // The entry with the greatest time is the end mark, and that time is the motion's length,
    // infinite when the last animation has no count.
    EXPECT_EQ(motion.timeline.rbegin()->second.flags, anime_part_t::end_mark);
    EXPECT_EQ(motion.timing.length, times.back());
}

// Each list of times has one entry per step plus the end mark. Flags add up: 10 is 8 + 2, a name
// with a count, and 14 is 8 + 4 + 2, which adds a start. "counted" thus plays the 2 s "B" twice
// and ends at 4, while "start_past_count" has 2 x 1 s to play but begins at 2.5, so nothing of it
// is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, MotionCompile,
    ::testing::Values(
        // A wait, then an animation without a count: open end.
        compile_case_t{"wait_then_loop", {step(1, "", 0.5), step(8, "A")}, {0.0, 0.5, INFINITY}},
        // A bare step takes half a second.
        compile_case_t{"bare_then_animation", {step(0), step(8, "A")}, {0.0, 0.5, INFINITY}},
        // An animation played twice, then the end after its two lengths.
        compile_case_t{"counted", {step(10, "B", 0.0, 2)}, {0.0, 4.0}},
        // Start 2.5 with count 2 on a 1 s animation: the step lasts nothing.
        compile_case_t{"start_past_count", {step(14, "A", 0.0, 2, 2.5), step(1, "", 1.0)}, {0.0, next_above(0.0), 1.0}},
        // Start 0.5 with count 2 on a 1 s animation: 1.5 s.
        compile_case_t{"start_inside", {step(14, "A", 0.0, 2, 0.5)}, {0.0, 1.5}},
        // Steps that add no time keep their order at the next representable times.
        compile_case_t{"same_times", {step(0x10000), step(0x10000), step(1, "", 1.0)},
                       {0.0, next_above(0.0), next_above(next_above(0.0)), 1.0}}),
    [](const ::testing::TestParamInfo<compile_case_t>& info) { return info.param.name; });

TEST(MotionCompile, HugeStartCostsNoMore)
{
    anime_inf_t motion;
    motion.track->parts = std::make_shared<std::vector<anime_part_t>>(
        std::vector<anime_part_t>{step(14, "A", 0.0, 2000000000, 1e300)});
    // Each play lasts 1e-300 s and the start is 1e300 s, so taking off one play at a time would
    // never finish, and their quotient overflows a double. The result is still just the step and
    // its end mark.
    compile_motion(motion, [](const name_t&) { return 1e-300; });
    EXPECT_EQ(motion.timeline.size(), 2u);
}

TEST(MotionCompile, RangeEndNeverBeforeItsBeginning)
{
    anime_inf_t motion;
    // The range ends at 1, before it begins at 2. The end is raised to the next double above 2, so
    // the range is never empty or reversed. With no steps given, the length is 0.
    motion.track->range_begin = 2.0;
    motion.track->range_end = 1.0;
    motion.track->has_range = true;
    compile_motion(motion, [](const name_t&) { return 0.0; });
    EXPECT_EQ(motion.timing.length, 0.0);
    EXPECT_EQ(motion.timing.range_end, next_above(2.0));
    EXPECT_TRUE(motion.timing.has_range);
}

}  // namespace
}  // namespace rothmel::puppet
