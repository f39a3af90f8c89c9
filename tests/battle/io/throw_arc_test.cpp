// The arc a throw's preview draws: a flat throw's flight is cut short and capped where the arc
// would leave the screen, a lofted one stretched to the south and shortened to the north.
#include "battle/io/throw_arc.h"

#include <gtest/gtest.h>

#include <cstring>

#include "zentlib/data/record_fields.h"

namespace rothmel::battle::test {
namespace {

info::skillinf_t flight_row(std::int32_t range, float factor)
{
    info::skillinf_t row;
    std::memset(&row, 0, sizeof row);
    fields::write_at<std::int32_t>(row, 0x20, range);
    fields::write_at<float>(row, 0x34, factor);
    return row;
}

TEST(ThrowArc, TheFlightsLengthFollowsTheFactorAndTheFacing)
{
    struct case_t {
        float factor;
        std::int32_t facing;
        float end_x;
        float end_z;
        float height;
    };
    // From cell 10,10 (its centre 10.5,10.5) with a range word of 5.
    const case_t cases[] = {
        {8.0f, 4, 10.5f, 10.5f + 4.85f * 1.2f, 7.5f},  // lofted southwards: stretched
        {8.0f, 0, 10.5f, 10.5f - 4.85f * 0.8f, 7.5f},  // lofted northwards: shortened
        {8.0f, 2, 10.5f + 4.85f, 10.5f, 7.5f},         // east and west as they are
        {0.5f, 4, 10.5f, 10.5f + 3.75f, 3.75f},        // flat southwards: capped
        {-0.5f, 7, 10.5f - 4.0f, 10.5f - 4.0f, 3.75f},  // flat north-west: capped, the factor's sign ignored
        {0.5f, 6, 10.5f - 4.1f, 10.5f, 3.75f},         // flat westwards: only cut short
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << " facing " << c.facing);
        const throw_arc_t arc = throw_arc(flight_row(5, c.factor), {10, 10}, c.facing);
        EXPECT_NEAR(arc.end.x, c.end_x, 1e-4);
        EXPECT_NEAR(arc.end.z, c.end_z, 1e-4);
        EXPECT_FLOAT_EQ(arc.height, c.height);
    }
    const throw_arc_t south = throw_arc(flight_row(5, 8.0f), {10, 10}, 4);
    EXPECT_NEAR(south.start.z, 10.85f, 1e-4) << "it leaves the hands a little ahead";
    EXPECT_NEAR(throw_arc(flight_row(5, 8.0f), {10, 10}, 12).end.z, south.end.z, 1e-4) << "facings wrap";
}

}  // namespace
}  // namespace rothmel::battle::test
