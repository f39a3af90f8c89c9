/*
 * Drives the staff roll by hand: the fixture puts a settable number in place of the music clock,
 * and tests move time through it or through a roll's extra. Records are turned into an end time
 * and pending lines by LoadRecords, and CStaffProcess is stepped with Update to watch its fade.
 * The clock, process list, input pointer and staff state are shared by the whole process, so the
 * fixture puts back what would outlive a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "app/process.h"
#include "base/registry_settings.h"
#include "framework/recording_device.h"
#include "input/input_devices.h"
#include "platform/registry.h"
#include "system/title/staff_roll.h"
#include "system/title/title_services.h"
#include "system/title/title_test_support.h"

namespace {

staff_record_t Record(std::int32_t kind, std::int32_t value, char alignment = 'C', std::string text = {})
{
    return staff_record_t{kind, value, alignment, std::move(text)};
}

class StaffRollTest : public ::testing::Test {
protected:
    StaffRollTest()
    {
        saved_clock_ = StaffMusicClock();
        // The lambda holds this fixture's address, so the destructor must put the saved clock back
        // before the fixture goes.
        StaffMusicClock() = [this] { return music_; };
        rothmel::registry::use_memory();
    }
    ~StaffRollTest() override
    {
        StaffMusicClock() = saved_clock_;
        // Deleting from the back works only because a process leaves the list when it is
        // destroyed; otherwise back() would return the same freed pointer again.
        auto& processes = ProcessList();
        while (!processes.empty()) delete processes.back();
        diApplication = nullptr;
    }

    // Compares addresses and never follows the pointer, so it may be asked about a process that
    // has already been deleted.
    bool Running(const CProcess* process) const
    {
        const auto& list = ProcessList();
        return std::find(list.begin(), list.end(), process) != list.end();
    }

    std::uint32_t music_ = 0;
    std::function<std::uint32_t()> saved_clock_;
    title_test::title_folder_t folder_;
};

TEST_F(StaffRollTest, WithoutMusicTheRollStandsStill)
{
    CStaffRoll roll;
    ASSERT_TRUE(roll.LoadRecords({Record(1, 10000), Record(100, 100), Record(101, 100)}));
    EXPECT_EQ(roll.Clock(), 0.0);
    roll.extra = 250;
    EXPECT_EQ(roll.Clock(), 250.0) << "only fast forward moves it";
    music_ = 20000;
    // The clock would read 20000 from the music plus 250 from extra, but is held at the 10000 of
    // the record of kind 1.
    EXPECT_EQ(roll.Clock(), 10000.0) << "never beyond the end";
}

TEST_F(StaffRollTest, AStartBeforeTheCreationTimeShortensTheRoll)
{
    music_ = 5000;
    CStaffRoll roll;
    ASSERT_TRUE(roll.LoadRecords({Record(0, 2000), Record(1, 10000), Record(100, 100), Record(101, 100)}));
    // The roll is created at 5000 but its start record says 2000, so 3000 are already gone: 10000
    // - 3000 = 7000.
    EXPECT_DOUBLE_EQ(roll.end_time, 7000.0);
}

TEST_F(StaffRollTest, ARollOfHeightZeroKeepsEverythingAtTheStart)
{
    CStaffRoll roll;
    ASSERT_TRUE(roll.LoadRecords({Record(0, 500), Record(1, 4000), Record(101, 0)}));
    EXPECT_DOUBLE_EQ(roll.end_time, 500.0);
    EXPECT_FALSE(std::isnan(roll.end_time));
}

TEST_F(StaffRollTest, FilesOfAWrongSizeAreRefused)
{
    EXPECT_TRUE(ParseStaffRecords(std::vector<std::uint8_t>(264)).empty());
    EXPECT_TRUE(ParseStaffRecords({}).empty());
    std::vector<std::uint8_t> bytes(kStaffRecordBytes, 'z');
    const auto records = ParseStaffRecords(bytes);
    ASSERT_EQ(records.size(), 1u);
    // Nine bytes come before the text: two four-byte numbers and the alignment character. With no
    // zero byte to stop at, the text takes the rest of the record.
    EXPECT_EQ(records[0].text.size(), kStaffRecordBytes - 9) << "an unterminated text ends with its record";
}

TEST_F(StaffRollTest, TheFirstRollCannotBeSkippedTheNextCan)
{
    // The file is missing and the call returns false, yet the skip setting is still stored, so the
    // second call finds it.
    EXPECT_FALSE(BeginStaffRoll(u"missing", false)) << "the roll runs empty";
    EXPECT_EQ(StaffState().skip, 0u);
    std::uint32_t stored = 0;
    ASSERT_TRUE(ReadRegistryValue(u"main", u"StaffSkip", &stored, sizeof stored, nullptr));
    EXPECT_EQ(stored, 1u);
    BeginStaffRoll(u"missing", false);
    EXPECT_EQ(StaffState().skip, 1u);
}

TEST_F(StaffRollTest, TheFadeTakesFourSecondsAndATenthUnderFastForward)
{
    for (const bool fast : {false, true}) {
        DIApplication input;
        if (fast) input.keys[0xA2] = 0x80;
        diApplication = &input;
        auto* process = new CStaffProcess();
        StaffState().process = process;
        StaffState().skip = 1;
        StaffState().tracks.push_back(std::make_unique<CStaffRoll>());
        // An end time of 0 makes the roll already over, so the steps below count towards the fade
        // alone.
        StaffState().tracks.back()->end_time = 0;
        const double step = fast ? 0.1 : 1.0;
        for (int i = 0; i < 3; ++i) process->Update(step);
        EXPECT_TRUE(Running(process)) << fast;
        // The fourth step completes the fade, at 4 x 1.0 or 4 x 0.1 seconds, and the process
        // deletes itself. From here on the pointer may only be compared.
        process->Update(step);
        EXPECT_FALSE(Running(process)) << fast;
        diApplication = nullptr;
    }
}

class StaffRollFontTest : public StaffRollTest {
protected:
    rothmel::test::recording_device_t rec_;
};

TEST_F(StaffRollFontTest, AnUnknownAlignmentKeepsTheLastX)
{
    CStaffRoll roll;
    ASSERT_TRUE(roll.fonts[2]) << "the fonts are made on the device";
    ASSERT_TRUE(roll.LoadRecords({Record(1, 1000), Record(12, 0, 'R', "Credits"), Record(12, 0, '?', "Credits"),
                                  Record(12, 0, 'L', "Credits"), Record(101, 10)}));
    ASSERT_EQ(roll.pending_lines.size(), 3u);
    EXPECT_GT(roll.pending_lines[0].x, 640);
    // An alignment other than the known ones sets no x, so the line takes the value left by the
    // line before it. Record order therefore matters.
    EXPECT_EQ(roll.pending_lines[1].x, roll.pending_lines[0].x);
    EXPECT_EQ(roll.pending_lines[2].x, 10);
}

// A roll whose file lacks its end record ends once its last line has scrolled off the top.
TEST_F(StaffRollFontTest, ARollWithoutItsEndRecordEndsAfterItsLastLine)
{
    CStaffRoll roll;
    ASSERT_TRUE(roll.LoadRecords({Record(1, 10000), Record(12, 0, 'C', "Credits"), Record(12, 0, 'C', "Cast"),
                                  Record(100, 100)}));
    ASSERT_TRUE(std::isinf(roll.end_time));
    ASSERT_EQ(roll.pending_lines.size(), 2u);
    const double last = roll.pending_lines[1].end;
    ASSERT_GT(last, 0.0);
    // The music stays at 0, so the clock equals extra, and the infinite end time puts no cap on
    // it. One millisecond before the line's end the roll must still run.
    roll.extra = last - 1;
    roll.Draw();
    EXPECT_FALSE(roll.Ended(roll.Clock())) << "the last line still shows";
    roll.extra = last;
    roll.Draw();
    EXPECT_TRUE(roll.Ended(roll.Clock()));
}

// The end-to-end runs' clock: the setting's rate times the wall clock from the first reading; a
// value that is no rate leaves the clock alone.
TEST_F(StaffRollTest, TheTestMusicClockRunsAtTheSettingsRate)
{
    // In turn: empty, no number, zero, negative, too large, and a number with text after it.
    for (const char* bad : {"", "fast", "0", "-2", "5000", "3x"}) {
        ::setenv("ROTHMEL_TEST_MUSIC_CLOCK", bad, 1);
        InstallTestMusicClock();
        music_ = 1234;
        EXPECT_EQ(StaffMusicClock()(), 1234u) << "\"" << bad << "\" kept the music's clock";
    }
    ::setenv("ROTHMEL_TEST_MUSIC_CLOCK", "50", 1);
    InstallTestMusicClock();
    ::unsetenv("ROTHMEL_TEST_MUSIC_CLOCK");
    const auto begun = std::chrono::steady_clock::now();
    const std::uint32_t first = StaffMusicClock()();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const std::uint32_t second = StaffMusicClock()();
    const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_LT(first, 50u) << "counted from the first reading";
    EXPECT_GE(second, 40u * 50u);
    // The wait is measured from before the first reading to after the second, so it bounds the
    // clock from above; the 1 allows for rounding.
    EXPECT_LE(second, static_cast<std::uint32_t>(waited * 50) + 1);
}

}  // namespace
