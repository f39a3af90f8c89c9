// ISprite's screen-space draw on the recording device: placement, mirroring, blend modes and
// bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/recording_device.h"
#include "script/sprite/sprite.h"

namespace {

using sprite::ISprite;

// Mirrors the vertex layout the sprite draws with, because LastQuad lays it straight over the
// recorded bytes. Order and size of the fields must match the drawn format, or the tests would
// read one field as another.
struct Vertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

class SpriteDraw : public ::testing::Test {
protected:
    SpriteDraw()
    {
        // Attach takes a reference of its own, so the one this constructor holds is given back by
        // ReleaseSpriteData. From there the sprite keeps the data alive.
        auto* data = new sprite::SpriteData;
        data->contents.textures = {{"a.png", 0}, {"b.png", 2}};
        sprite::SpriteCell cell;
        cell.frame = 1;
        cell.right = 20;
        cell.bottom = 8;
        cell.offsetX = 10;
        data->contents.cells.push_back(cell);
        // The same cell is pushed again with another texture and frame, so both animations share
        // size and offset and differ in blend mode alone: a.png has 0, b.png has 2.
        cell.texture = 1;
        cell.frame = 2;
        data->contents.cells.push_back(cell);
        sprite::CompileAnimation("one", "p1", {}, data->contents);
        sprite::CompileAnimation("two", "p2", {}, data->contents);
        sprite_.Attach(data);
        sprite::ReleaseSpriteData(data);
        sprite_.x = 100.0f;
        sprite_.y = 50.0f;
    }

    // Needs at least one recorded draw, since back() on an empty log is undefined. The pointer
    // looks into the log and lasts no longer than that draw's record.
    const Vertex* LastQuad() const
    {
        return reinterpret_cast<const Vertex*>(device_.log().draws.back().vertices.data());
    }

    rothmel::test::recording_device_t device_;
    ISprite sprite_;
};

TEST_F(SpriteDraw, CellIsPlacedByItsOffset)
{
    sprite_.SetAnimationByName("one", sprite::kSpritePlayOnce, 0.0);
    sprite_.Draw(true);
    ASSERT_FALSE(device_.log().draws.empty());
    // Vertices lie half a pixel up and left of the pixel edge, so the left edge is recorded as
    // 109.5 for 100 + 10. Adding 0.5 gives the whole-pixel place back.
    EXPECT_FLOAT_EQ(LastQuad()[0].x + 0.5f, 110.0f);
    EXPECT_FLOAT_EQ(LastQuad()[3].x + 0.5f, 130.0f);
    EXPECT_EQ(sprite_.GetRect().left, 110);
    // 50 from the position plus the cell's height of 8.
    EXPECT_EQ(sprite_.GetRect().bottom, 58);
    EXPECT_EQ(sprite_.drawn, 1);
}

// A page item can move a sprite to a script's number that is no number, or far off any screen.
TEST_F(SpriteDraw, BoundsOfPositionsBeyondWholeNumbersSaturate)
{
    sprite_.SetAnimationByName("one", sprite::kSpritePlayOnce, 0.0);
    sprite_.flags |= sprite::kSpriteSubpixel;
    sprite_.x = std::nanf("");
    sprite_.y = 1e20f;
    sprite_.Draw(true);
    // Not-a-number becomes 0, and a value above the int range stops at the largest int.
    EXPECT_EQ(sprite_.GetRect().left, 0);
    EXPECT_EQ(sprite_.GetRect().bottom, 0x7FFFFFFF);
}

TEST_F(SpriteDraw, MirroredCellCoversTheOtherSide)
{
    // An animation start sets the flags it is given, so the mirror comes after it.
    sprite_.SetAnimationByName("one", sprite::kSpritePlayOnce, 0.0);
    sprite_.flags |= sprite::kSpriteMirrorX;
    sprite_.Draw(true);
    // Unmirrored, the cell covers 110 to 130. Mirrored about x = 100, its far edge lands at 70 and
    // its near edge at 90.
    EXPECT_EQ(sprite_.GetRect().left, 100 - 30);
    EXPECT_EQ(sprite_.GetRect().right, 100 - 10);
}

TEST_F(SpriteDraw, AdditiveTextureKeepsItsBlendWhateverTheSpriteSays)
{
    sprite_.blendMode = 0;
    sprite_.SetAnimationByName("two", sprite::kSpritePlayOnce, 0.0);
    sprite_.Draw(true);
    const auto& draw = device_.log().draws.back();
    EXPECT_EQ(draw.render[D3DRS_SRCBLEND], static_cast<std::uint32_t>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(draw.render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_ONE));
}

TEST_F(SpriteDraw, CellsDrawWithoutMipsAndTheMipFilterComesBack)
{
    // A value other than the one the draw uses is set first, so the last check proves a restore
    // and not a leftover.
    device_.device()->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    sprite_.SetAnimationByName("one", sprite::kSpritePlayOnce, 0.0);
    sprite_.Draw(true);
    const auto& draw = device_.log().draws.back();
    EXPECT_EQ(draw.sampler[0][D3DSAMP_MIPFILTER], static_cast<std::uint32_t>(D3DTEXF_NONE));
    EXPECT_EQ(draw.sampler[0][D3DSAMP_MINFILTER], static_cast<std::uint32_t>(D3DTEXF_POINT));
    EXPECT_EQ(device_.sampler_state(0, D3DSAMP_MIPFILTER), static_cast<std::uint32_t>(D3DTEXF_LINEAR));
}

TEST_F(SpriteDraw, WholePixelsUnlessSubpixelIsAsked)
{
    sprite_.x = 100.6f;
    sprite_.SetAnimationByName("one", sprite::kSpritePlayOnce, 0.0);
    sprite_.Draw(true);
    // The fraction is dropped and not rounded: 100.6 counts as 100, where rounding would give 111
    // here.
    EXPECT_FLOAT_EQ(LastQuad()[0].x + 0.5f, 110.0f);
    sprite_.flags |= sprite::kSpriteSubpixel;
    sprite_.Draw(true);
    EXPECT_FLOAT_EQ(LastQuad()[0].x + 0.5f, 110.6f);
}

TEST_F(SpriteDraw, TurnedSpriteRotatesAboutItsPosition)
{
    sprite_.rotation = static_cast<float>(M_PI);
    sprite_.SetAnimationByName("one", sprite::kSpritePlayOnce, 0.0);
    sprite_.Draw(true);
    // Half a turn about (100, middle of the cell) sends the left edge at +10 to -10.
    EXPECT_NEAR(LastQuad()[0].x + 0.5f, 90.0f, 1e-3);
    // The rows run from 50 to 58 with their middle at 54, so the top edge turns to 58.
    EXPECT_NEAR(LastQuad()[0].y + 0.5f, 58.0f, 1e-3);
}

} // namespace
