/*
 * Checks how floor weights are changed while the floor table loads. The caps come from tuning
 * values, so a floor_caps_t must exist before the table is first read; its constructor installs a
 * tuning reader and its destructor removes it. Each test writes floors to a data folder and then
 * looks at the weights the loaded table holds.
 */
#include <gtest/gtest.h>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {
namespace {

// Tuning values 98 (the capped weight), 99 and 100 (the caps) for one test.
class floor_caps_t {
public:
    // The values are stored before the reader is installed, so no read can meet those of an
    // earlier test.
    floor_caps_t(std::int32_t k, float cap_a, float cap_b)
    {
        current = {k, cap_a, cap_b};
        config::install_tuning_reader(&reader);
    }
    ~floor_caps_t() { config::install_tuning_reader(nullptr); }

private:
    struct values_t {
        std::int32_t k;
        float cap_a, cap_b;
    };
    // The reader's functions capture nothing and can only reach static values, so just one
    // floor_caps_t should be alive at a time.
    static inline values_t current{};
    static constexpr config::tuning_reader_t reader{
        [](std::uint32_t id, std::int32_t fallback) { return id == 98 ? current.k : fallback; },
        [](std::uint32_t id, float fallback) { return id == 99 ? current.cap_a : id == 100 ? current.cap_b : fallback; },
    };
};

info::floorinf_t floor_of(std::int32_t id, std::uint8_t flags, std::initializer_list<float> weights)
{
    auto record = test::blank<info::floorinf_t>();
    record.id = id;
    record.flags = flags;
    // Weights beyond the given list keep their blank value; the list must not be longer than the
    // array.
    std::copy(weights.begin(), weights.end(), record.weights);
    return record;
}


TEST(FloorWeights, CappedAndSpreadOnLoad)
{
    test::data_folder_t folder;
    folder.write("btFloorBrenmora",
                 test::fld1_of(std::vector{floor_of(1, 0x01, {0.5f, 0.3f, 0.2f}), floor_of(2, 0x03, {0.5f, 0.3f, 0.2f}),
                                           floor_of(3, 0x01, {0.9f}), floor_of(4, 0x00, {0.9f, 0.1f}),
                                           floor_of(5, 0x02, {0.3f, 0.7f})}));
    floor_caps_t caps(1, 0.4f, 0.45f);
    const info::floorinf_t* floors = tables::btFloorBrenmora.begin();
    auto near = [](const info::floorinf_t& f, std::vector<float> expected) {
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(f.weights[i], expected[i], 1e-6) << "floor " << f.id << " weight " << i;
    };
    // Weight number 1 is weights[0]. It drops from 0.5 to 0.4, and the spare 0.1 is split evenly
    // over the two other positive weights, 0.05 each. The fourth weight is zero and gets no share,
    // and the sum stays 1.
    near(floors[0], {0.4f, 0.35f, 0.25f, 0.0f});
    near(floors[1], {0.45f, 0.325f, 0.225f});  // both bits: cap B
    near(floors[2], {0.9f, 0.0f});             // the only positive weight stays
    near(floors[3], {0.9f, 0.1f});             // no flag bit: unchanged
    near(floors[4], {0.3f, 0.7f});             // weight 1 below its cap
}

TEST(FloorWeights, UnchangedWithoutAValidWeightNumber)
{
    for (const std::int32_t k : {0, 17, -1}) {
        test::data_folder_t folder;
        folder.write("btFloorBrenmora", test::fld1_of(std::vector{floor_of(1, 0x01, {0.5f, 0.5f})}));
        // The cap of 0.1 lies well below 0.5, so a number wrongly accepted as valid would show up
        // in the weight.
        floor_caps_t caps(k, 0.1f, 0.1f);
        EXPECT_EQ(tables::btFloorBrenmora.begin()->weights[0], 0.5f) << k;
    }
    test::data_folder_t folder;
    folder.write("btFloorBrenmora", test::fld1_of(std::vector{floor_of(1, 0x01, {0.5f, 0.5f})}));
    EXPECT_EQ(tables::btFloorBrenmora.begin()->weights[0], 0.5f);  // no tuning values at all
}

TEST(FloorWeights, LaterWeightNumbers)
{
    test::data_folder_t folder;
    folder.write("btFloorBrenmora", test::fld1_of(std::vector{floor_of(1, 0x01, {0.2f, 0.0f, 0.8f})}));
    // Number 3 means weights[2]: 0.8 is cut to 0.5 and the whole 0.3 goes to weights[0], since
    // weights[1] is zero and must stay so.
    floor_caps_t caps(3, 0.5f, 1.0f);
    const info::floorinf_t& floor = *tables::btFloorBrenmora.begin();
    EXPECT_NEAR(floor.weights[0], 0.5f, 1e-6);
    EXPECT_EQ(floor.weights[1], 0.0f);
    EXPECT_NEAR(floor.weights[2], 0.5f, 1e-6);
}

}  // namespace
}  // namespace rothmel
