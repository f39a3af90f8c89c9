// Clipping contexts: one per mask set, bounds over their drawables, the tile layouts across
// channels and textures, too many contexts, contexts not in use, and the matrices into a tile.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <tuple>
#include <vector>

#include "rig2d/framework/facet_clipping.h"
#include "rig2d/framework_support.h"

namespace {

using namespace Rig2D::Facet::Framework;
using rig2d_testing::FrameworkLogText;

// A manager over n drawables each masked by its own drawable set, all with one vertex.
class ClippingTest : public ::testing::Test {
protected:
    void SetUp() override { rig2d_testing::StartFramework(); }

    FacetClippingManager_DX9& Build(std::int32_t contexts, std::int32_t textures, std::vector<bool> used = {})
    {
        masks_.clear();
        for (std::int32_t i = 0; i < contexts; ++i)
            masks_.push_back({1000 + i});
        std::vector<const std::int32_t*> lists;
        std::vector<std::int32_t> counts;
        for (const auto& mask : masks_) {
            lists.push_back(mask.data());
            counts.push_back(1);
        }
        manager_ = std::make_unique<FacetClippingManager_DX9>();
        manager_->BuildContexts(contexts, lists.data(), counts.data(), textures);
        used.resize(static_cast<std::size_t>(contexts), true);
        vertexCounts_.clear();
        points_.assign(static_cast<std::size_t>(contexts), fctVector2{0.5f, 0.5f});
        positions_.clear();
        for (std::int32_t i = 0; i < contexts; ++i) {
            vertexCounts_.push_back(used[i] ? 1 : 0);
            positions_.push_back(&points_[i]);
        }
        manager_->AssignMaskTiles(manager_->MeasureContexts(vertexCounts_.data(), positions_.data()));
        return *manager_;
    }

    static std::vector<std::tuple<int, int, float, float, float, float>> Layout(const FacetClippingManager_DX9& m)
    {
        std::vector<std::tuple<int, int, float, float, float, float>> layout;
        for (const FacetClippingContext* c : m.Contexts())
            layout.emplace_back(c->frameIndex, c->channel, c->tile.x, c->tile.y, c->tile.w, c->tile.h);
        return layout;
    }

    std::vector<std::vector<std::int32_t>> masks_;
    std::vector<std::int32_t> vertexCounts_;
    std::vector<fctVector2> points_;
    std::vector<const fctVector2*> positions_;
    std::unique_ptr<FacetClippingManager_DX9> manager_;
};

TEST_F(ClippingTest, DrawablesWithOneMaskSetInAnyOrderShareAContext)
{
    const std::int32_t ab[] = {3, 5}, ba[] = {5, 3}, a[] = {3};
    const std::int32_t* lists[] = {ab, nullptr, ba, a};
    const std::int32_t counts[] = {2, 0, 2, 1};
    FacetClippingManager_DX9 manager;
    manager.BuildContexts(4, lists, counts, 1);
    ASSERT_EQ(manager.Contexts().Count(), 2);
    EXPECT_EQ(manager.ContextOf(0), manager.ContextOf(2));
    EXPECT_EQ(manager.ContextOf(1), nullptr);
    EXPECT_NE(manager.ContextOf(3), manager.ContextOf(0));
    EXPECT_EQ(manager.ContextOf(0)->clippedDrawables.Count(), 2);
}

TEST_F(ClippingTest, BoundsCoverTheClippedDrawablesAndEmptyContextsAreNotInUse)
{
    const std::int32_t mask[] = {0}, other[] = {1};
    const std::int32_t* lists[] = {nullptr, mask, mask, other};
    const std::int32_t counts[] = {0, 1, 1, 1};
    const fctVector2 first[] = {{-1.0f, 2.0f}, {0.5f, 3.0f}};
    const fctVector2 second[] = {{0.0f, -1.0f}};
    const fctVector2* positions[] = {nullptr, first, second, nullptr};
    const std::int32_t vertexCounts[] = {0, 2, 1, 0};
    FacetClippingManager_DX9 manager;
    manager.BuildContexts(4, lists, counts, 1);
    EXPECT_EQ(manager.MeasureContexts(vertexCounts, positions), 1);
    const FacetClippingContext& used = *manager.ContextOf(1);
    EXPECT_TRUE(used.active);
    EXPECT_FLOAT_EQ(used.coveredArea.x, -1.0f);
    EXPECT_FLOAT_EQ(used.coveredArea.y, -1.0f);
    EXPECT_FLOAT_EQ(used.coveredArea.w, 1.5f);
    EXPECT_FLOAT_EQ(used.coveredArea.h, 4.0f);
    const FacetClippingContext& unused = *manager.ContextOf(3);
    EXPECT_FALSE(unused.active);
    EXPECT_FLOAT_EQ(unused.coveredArea.w, 0.0f);
}

TEST_F(ClippingTest, TilesSpreadOverChannelsAndTextures)
{
    // Five contexts on one texture: two half tiles in R, the whole of G, B and A.
    EXPECT_EQ(Layout(Build(5, 1)), (std::vector<std::tuple<int, int, float, float, float, float>>{
                                        {0, 0, 0.0f, 0.0f, 0.5f, 1.0f},
                                        {0, 0, 0.5f, 0.0f, 0.5f, 1.0f},
                                        {0, 1, 0.0f, 0.0f, 1.0f, 1.0f},
                                        {0, 2, 0.0f, 0.0f, 1.0f, 1.0f},
                                        {0, 3, 0.0f, 0.0f, 1.0f, 1.0f}}));
    // Three contexts on two textures: R and B of texture 0, R of texture 1.
    EXPECT_EQ(Layout(Build(3, 2)), (std::vector<std::tuple<int, int, float, float, float, float>>{
                                        {0, 0, 0.0f, 0.0f, 1.0f, 1.0f},
                                        {0, 2, 0.0f, 0.0f, 1.0f, 1.0f},
                                        {1, 0, 0.0f, 0.0f, 1.0f, 1.0f}}));
    // Thirty-six contexts: nine tiles of a third in every channel, none twice.
    const auto full = Layout(Build(36, 1));
    EXPECT_EQ(std::set(full.begin(), full.end()).size(), 36u);
    EXPECT_FLOAT_EQ(std::get<4>(full[35]), 0.33333334f);
    EXPECT_EQ(std::get<1>(full[35]), 3);
}

TEST_F(ClippingTest, TooManyContextsShareTextureZeroAndAreLogged)
{
    const auto layout = Layout(Build(37, 1));
    for (const auto& tile : layout)
        EXPECT_EQ(tile, std::make_tuple(0, 0, 0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_NE(FrameworkLogText().find("[FCT][E]not supported mask count : 1\n[Details] render texture count : 1\n, mask count : 37"),
              std::string::npos)
        << FrameworkLogText();
}

TEST_F(ClippingTest, OnlyContextsInUseTakeTiles)
{
    // The second context has no vertices: the other three still get three separate channels.
    const auto layout = Layout(Build(4, 1, {true, false, true, true}));
    std::set<std::tuple<int, int, float, float, float, float>> used{layout[0], layout[2], layout[3]};
    EXPECT_EQ(used.size(), 3u);
    EXPECT_EQ(layout[1], std::make_tuple(0, 0, 0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(ClippingTest, MatricesMapTheCoveredAreaIntoTheTileWithAMargin)
{
    FacetClippingManager_DX9& manager = Build(5, 1);
    FacetClippingContext& context = *manager.Contexts()[1];  // the right half of R
    context.coveredArea = {-1.0f, -2.0f, 2.0f, 4.0f};
    manager.ComputeMatrices(context, false, 0.0f);
    // The area grows by 5 % on each side, so its corners land 1/22 inside the tile.
    const float inset = 0.5f / 22.0f;
    const FacetMatrix44& lookup = context.lookupMatrix;
    EXPECT_NEAR(lookup.MapX(-1.0f), 0.5f + inset, 1e-6f);
    EXPECT_NEAR(lookup.MapX(1.0f), 1.0f - inset, 1e-6f);
    EXPECT_NEAR(lookup.MapY(-2.0f), -1.0f / 22.0f, 1e-6f);
    EXPECT_NEAR(lookup.MapY(2.0f), -1.0f + 1.0f / 22.0f, 1e-6f);
    // The mask matrix maps the same area into clip space: the tile's half of -1..1.
    const FacetMatrix44& mask = context.maskMatrix;
    EXPECT_NEAR(mask.MapX(-1.0f), 2.0f * (0.5f + inset) - 1.0f, 1e-6f);
    EXPECT_NEAR(mask.MapY(2.0f), 1.0f - 2.0f / 22.0f, 1e-6f);
}

TEST(FctRectF, StartsEmpty)
{
    alignas(fctRectF) unsigned char storage[sizeof(fctRectF)];
    std::fill(std::begin(storage), std::end(storage), 0xFF);
    const fctRectF* rect = new (storage) fctRectF();
    EXPECT_EQ(rect->x, 0.0f);
    EXPECT_EQ(rect->y, 0.0f);
    EXPECT_EQ(rect->w, 0.0f);
    EXPECT_EQ(rect->h, 0.0f);
    rect->~fctRectF();
}

}  // namespace
