#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "presentation/interface/geometry.h"
#include "presentation/interface/interface_fixture.h"
#include "base/random.h"
#include "presentation/interface/singly.h"
#include "presentation/puppet/effect_part.h"

namespace rothmel::Interface::interface_test {
namespace {

singlyinf_t singly_record(std::int32_t id, std::int32_t effect)
{
    singlyinf_t record = test::blank<singlyinf_t>();
    record.id = id;
    record.effect_no = effect;
    record.height = kNaNf;
    record.size = kNaNf;
    record.height_factor = kNaNf;
    record.size_factor = kNaNf;
    record.lift = 0.0f;
    return record;
}

stratum::both_edge_t singly_cell(std::int32_t x, std::int32_t z)
{
    return {{x, z}, {x + 1, z + 1}};
}

// A catalogue effect that ends when the test says so.
class singly_body_t final : public puppet::effect_body_t {
public:
    explicit singly_body_t(std::shared_ptr<bool> done) : done_(std::move(done)) {}
    void move(const D3DXVECTOR3&) override {}
    void set_scale(float) override {}
    bool finished() const override { return *done_; }

private:
    std::shared_ptr<bool> done_;
};

class OneShotEffects : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        singlyinf_t sized = singly_record(10, 600);
        sized.height = 2.0f;
        sized.size = 1.5f;
        singlyinf_t flash = singly_record(50, kSinglyFlash);
        flash.height = 0.0f;
        folder_.write("btSingly", test::fld1_of(std::vector<singlyinf_t>{sized, flash, singly_record(80, kSinglyItem)}));
        saved_play_ = puppet::Links().play_effect;
        puppet::Links().play_effect = [this](const puppet::effect_request_t& request) {
            requests.push_back(request);
            return std::unique_ptr<puppet::effect_body_t>(std::make_unique<singly_body_t>(done));
        };
    }
    void TearDown() override
    {
        puppet::Links().play_effect = saved_play_;
        InterfaceFixture::TearDown();
    }
    void run(const std::shared_ptr<callback_t>& command)
    {
        implement_->back->push(command);
        frame(0.0);
    }

    std::vector<puppet::effect_request_t> requests;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);

private:
    std::function<std::unique_ptr<puppet::effect_body_t>(const puppet::effect_request_t&)> saved_play_;
};

TEST_F(OneShotEffects, AnUnsetRecordPlacesEffectsBesideTheTargetTowardTheSource)
{
    const singlyinf_t record = singly_record(1, 600);
    const auto source = singly_cell(0, 0), target = singly_cell(6, 0);
    const D3DXVECTOR3 at = stratum::rect_world_position(target);
    const D3DXVECTOR3 from = stratum::rect_world_position(source);
    for (int i = 0; i < 50; ++i) {
        const auto entries = singly_entries(record, source, {}, {target}, nullptr);
        ASSERT_EQ(entries.size(), 1u);
        const singly_entry_t& e = entries[0];
        EXPECT_NEAR(std::hypot(e.at.x - at.x, e.at.z - at.z), 1.75f, 1e-4f);
        EXPECT_GE(e.at.y, 1.0f);
        EXPECT_LT(e.at.y, 6.0f);
        EXPECT_FLOAT_EQ(e.scale, 1.0f);
        // Within 95 degrees of the direction back toward the source.
        const float toward = (e.at.x - at.x) * (from.x - at.x) + (e.at.z - at.z) * (from.z - at.z);
        const float cosine = toward / (1.75f * std::hypot(from.x - at.x, from.z - at.z));
        EXPECT_GE(cosine, std::cos(1.6580628f) - 1e-4f);
    }
}

TEST_F(OneShotEffects, FactorsUseTheTargetsVolume)
{
    singlyinf_t record = singly_record(1, 600);
    record.height_factor = 0.5f;
    record.size_factor = 2.0f;
    const auto target = singly_cell(3, 3);
    const volume_function_t volume = [](rs_volume_t& v, unit_id_t unit) {
        v = {kNaNf, 3.0f};
        return unit == 7;
    };
    const auto entries = singly_entries(record, target, {7, 8}, {target, target}, volume);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FLOAT_EQ(entries[0].at.y, 1.5f);
    EXPECT_FLOAT_EQ(entries[0].scale, 5.0f) << "a NaN size counts as 2.5";
    EXPECT_FLOAT_EQ(entries[1].at.y, 3.75f) << "no volume: the default height 7.5";
    EXPECT_FLOAT_EQ(entries[1].scale, 5.0f);
}

TEST_F(OneShotEffects, TheCommandStartsOneEffectPerTargetThatLivesUntilItEnds)
{
    const std::size_t kept = core_->keeper.size();
    run(play_singly(*implement_, 10, singly_cell(0, 0), {}, {singly_cell(1, 1), singly_cell(2, 2)}, nullptr));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].number, 600);
    EXPECT_FLOAT_EQ(requests[0].scale, 1.5f);
    EXPECT_FLOAT_EQ(requests[0].position.y, 2.0f);
    EXPECT_EQ(core_->keeper.size(), kept + 1);
    *done = true;
    frame(0.1);
    EXPECT_EQ(core_->keeper.size(), kept);
}

TEST_F(OneShotEffects, AFlashRecordFlashesOncePerTarget)
{
    const std::size_t kept = core_->keeper.size();
    run(play_singly(*implement_, 50, singly_cell(0, 0), {}, {singly_cell(1, 1), singly_cell(2, 2), singly_cell(3, 3)},
                    nullptr));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(core_->keeper.size(), kept + 3) << "three overlapping flashes";
}

TEST_F(OneShotEffects, MissingRecordsItemsAndNoTargetsStartNothing)
{
    const std::size_t kept = core_->keeper.size();
    run(play_singly(*implement_, 99, singly_cell(0, 0), {}, {singly_cell(1, 1)}, nullptr));
    run(play_singly(*implement_, 10, singly_cell(0, 0), {}, {}, nullptr));
    run(play_singly(*implement_, 80, singly_cell(0, 0), {}, {singly_cell(1, 1)}, nullptr));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(core_->keeper.size(), kept);
}

TEST(OneShotHelpers, OrbitOffsetAndKeyDifference)
{
    const D3DXVECTOR3 ahead = orbit_offset(0.0f, 0.0f, 2.0f);
    EXPECT_NEAR(ahead.z, 2.0f, 1e-6f);
    const D3DXVECTOR3 right = orbit_offset(1.5707964f, 0.0f, 2.0f);
    EXPECT_NEAR(right.x, 2.0f, 1e-6f);
    const D3DXVECTOR3 down = orbit_offset(0.0f, 0.5f, 1.0f);
    EXPECT_NEAR(down.y, -std::sin(0.5f), 1e-6f);
    std::uint32_t a[4] = {1, 2, 3, 4}, b[4] = {1, 2, 3, 4};
    EXPECT_FALSE(key16_differs(a, b));
    b[3] = 5;
    EXPECT_TRUE(key16_differs(a, b));
}

TEST(OneShotHelpers, TheTopEngineOutputReachesTheRangesEnd)
{
    const xorshift128_state_t saved = xorshift128State;
    // With x = 0 the next output is w ^ (w >> 19): 0xffffe000 gives 0xffffffff.
    xorshift128State = {0, 0, 0, 0xFFFFE000u};
    xorshift128_state_t probe = xorshift128State;
    ASSERT_EQ(NextRandom(probe), 0xFFFFFFFFu);
    EXPECT_EQ(random_float_in_range({0.0f, 1.0f}), 1.0f);
    xorshift128State = saved;
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
