/*
 * Checks the four times at which an effect plays, using a small effect table written for each
 * test. effect_timing looks the record up by id and turns its stored times into times counted from
 * one start, with the first optionally growing with distance. effect_timing_target picks the point
 * that this distance is measured to.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "presentation/interface/effect_timing.h"
#include "presentation/interface/interface_fixture.h"

namespace rothmel::Interface::interface_test {
namespace {

effectinf_t timing_record(std::int32_t id, std::uint8_t flags_a, double time0)
{
    effectinf_t record = test::blank<effectinf_t>();
    record.id = id;
    record.effect_no = 600;
    record.flags_a = flags_a;
    record.time0 = time0;
    record.time1 = 0.5;
    record.time2 = 1.0;
    record.time3 = 1.5;
    return record;
}

class EffectTiming : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // Written out of order with a duplicate key: the table sorts stably by id.
        effectinf_t duplicate = timing_record(3, 0x00, 9.0);
        // Of the two records with id 3, the first one written has to win. If the 9.0 record won,
        // the first time would be 9.0 and not 0.2.
        folder_.write("btEffect", test::fld1_of(std::vector<effectinf_t>{timing_record(3, 0x01, 0.05),
                                                                           timing_record(1, 0x00, 0.25), duplicate}));
    }
};

TEST_F(EffectTiming, TimePerCellDelaysEveryTime)
{
    const stratum::both_edge_t source{{0, 0}, {1, 1}};
    // Flag 0x01 makes time0 a delay per cell: 4 cells at 0.05 give 0.2, and the later times 0.5,
    // 1.0 and 1.5 move back by the same 0.2.
    const std::array<double, 4> times = effect_timing(3, source, {4.0f, 0.0f});  // the one-cell source's centre is (0, 0)
    EXPECT_NEAR(times[0], 0.2, 1e-6);
    EXPECT_NEAR(times[1], 0.7, 1e-6);
    EXPECT_NEAR(times[2], 1.2, 1e-6);
    EXPECT_NEAR(times[3], 1.7, 1e-6);
}

TEST_F(EffectTiming, PlainTimesAndMissingRecords)
{
    const stratum::both_edge_t source{{0, 0}, {1, 1}};
    // Without the flag the distance plays no part: time0 is a plain 0.25 that is added to the
    // three later times.
    EXPECT_EQ(effect_timing(1, source, {9.5f, 9.5f}), (std::array<double, 4>{0.25, 0.75, 1.25, 1.75}));
    // An id without a record yields four zeros.
    EXPECT_EQ(effect_timing(2, source, {9.5f, 9.5f}), (std::array<double, 4>{}));
}

TEST_F(EffectTiming, TheNearestFirstPointIsMeasured)
{
    const stratum::both_edge_t source{{2, 2}, {3, 3}};
    const stratum::float_point_t centre = effect_timing_target(source, {});
    EXPECT_FLOAT_EQ(centre.x, stratum::rect_center(source).x);
    const stratum::float_point_t nearest =
        effect_timing_target(source, {{centre.x + 4.0f, centre.z}, {centre.x + 2.0f, centre.z}, {centre.x - 2.0f, centre.z}});
    EXPECT_FLOAT_EQ(nearest.x, centre.x + 2.0f) << "the first of two equally near points";
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
