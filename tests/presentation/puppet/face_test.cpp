/*
 * Checks how face pictures are chosen, using textures merely as identities to compare.
 * build_face_frames turns an animated face into frames that each differ from the one before.
 * face_t then picks a slot of its table from the live requests, the default face and its
 * fallbacks, and applies that slot's texture, moving through frames on tick.
 */
#include "presentation/puppet/face.h"

#include <gtest/gtest.h>

namespace rothmel::puppet {
namespace {

// Each call makes a new object, and the checks compare pointers, so two pictures are equal only if
// they are the same one.
face_texture_t picture(const char16_t* name)
{
    return std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(name), 1);
}

TEST(FaceFrames, EqualNeighboursMergeAndMissingPicturesRepeat)
{
    const face_texture_t a = picture(u"a"), b = picture(u"b"), own = picture(u"own");
    face_anime_t anime;
    // The first two frames join to 0.2 s of a. The frame of length 0 is dropped and so does not
    // split b, whose 0.2 s grows by the 0.3 s of the missing picture to 0.5.
    anime.frames = {{0.1, 0}, {0.1, 0}, {0.2, 1}, {0.0, 0}, {0.3, 7}};
    const auto frames = build_face_frames(anime, {a, b}, own);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_DOUBLE_EQ(frames[0].duration, 0.2);
    EXPECT_EQ(frames[0].texture, a);
    // The picture 7 does not exist: the frame before goes on.
    EXPECT_DOUBLE_EQ(frames[1].duration, 0.5);
    EXPECT_EQ(frames[1].texture, b);
    // With no frame before it to repeat, a missing picture falls back to the face's own texture.
    anime.frames = {{0.1, 3}};
    EXPECT_EQ(build_face_frames(anime, {a}, own).front().texture, own);
}

class FacePlayer : public ::testing::Test {
protected:
    FacePlayer()
        : own(picture(u"own")), angry(picture(u"angry")), blink_open(picture(u"open")), blink_shut(picture(u"shut"))
    {
        // Six slots, of which 1 is a still picture, 2 a two-frame blink and the rest empty.
        std::vector<face_slot_t> table(6);
        table[1] = angry;
        table[2] = std::vector<face_frame_t>{{0.1, blink_open}, {0.1, blink_shut}};
        face = std::make_unique<face_t>(std::move(table), own, [this](const face_texture_t& t) { shown.push_back(t); });
    }

    face_texture_t own, angry, blink_open, blink_shut;
    std::vector<face_texture_t> shown;
    // Declared last and so destroyed first, while shown, which its callback writes to, still
    // exists.
    std::unique_ptr<face_t> face;
};

TEST_F(FacePlayer, NewestLiveRequestShows)
{
    EXPECT_EQ(face->applied(), own);  // slot 5 is empty
    auto older = face->request(1);
    EXPECT_EQ(face->applied(), angry);
    auto newer = face->request(2);
    EXPECT_EQ(face->applied(), blink_open);
    // Asking again for a face already requested returns the same handle, not a second request.
    EXPECT_EQ(face->request(2), newer);
    // A request lives as long as its handle; once that is gone, the next tick returns to the older
    // one.
    newer.reset();
    face->tick(0.01);
    EXPECT_EQ(face->applied(), angry);
    older.reset();
    face->reselect();
    EXPECT_EQ(face->applied(), own);
}

TEST_F(FacePlayer, AnimationStepsOneFrameACall)
{
    auto blink = face->request(2);
    // 0.3 s would cover the whole 0.2 s blink, yet one call moves one frame. The time left over
    // makes the tiny tick below move on again.
    face->tick(0.3);
    EXPECT_EQ(face->applied(), blink_shut);
    face->tick(0.01);
    EXPECT_EQ(face->applied(), blink_open);
}

TEST_F(FacePlayer, NegativeFacesSelectNothing)
{
    // INT32_MIN is included because it has no positive counterpart to negate to.
    for (const std::int32_t number : {-2, -1000, INT32_MIN})
        EXPECT_EQ(face->select(number), -1) << number;
    EXPECT_EQ(face->select(99), -1);
}

TEST_F(FacePlayer, FallbacksStandInForAMissingDefault)
{
    face->fallbacks = std::make_shared<std::map<std::int32_t, std::vector<std::int32_t>>>(
        std::map<std::int32_t, std::vector<std::int32_t>>{{4, {3, 1}}});
    face->default_face = 4;
    face->reselect();
    EXPECT_EQ(face->applied(), angry);
}

}  // namespace
}  // namespace rothmel::puppet
