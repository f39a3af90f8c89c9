// Fixed-function program keys as text, the form the known keys are kept in: a key made from a
// device state comes back whole, and text of any other shape is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/gl/ffp_program.h"
#include "platform/gfx/device_state.h"

namespace rothmel::test {
namespace {

TEST(FfpKeyText, KeyComesBackWhole)
{
    gfx::device_state_t state{};
    gfx::ResetStateValues(state, true);
    state.render[D3DRS_FOGENABLE] = 1;
    state.render[D3DRS_FOGTABLEMODE] = D3DFOG_EXP2;
    state.stage[0][D3DTSS_COLOROP] = D3DTOP_LERP;
    std::vector<D3DVERTEXELEMENT9> elements(1);
    elements[0].Type = D3DDECLTYPE_FLOAT3;
    elements[0].Usage = D3DDECLUSAGE_POSITION;
    const gfx::gl::ffp_key_t key = gfx::gl::MakeFfpKey(state, elements, false);
    gfx::gl::ffp_key_t parsed{};
    ASSERT_TRUE(gfx::gl::ParseFfpKey(gfx::gl::FfpKeyText(key), parsed));
    EXPECT_TRUE(parsed == key);
}

TEST(FfpKeyText, OtherTextIsRefused)
{
    const std::string good = gfx::gl::FfpKeyText(gfx::gl::ffp_key_t{});
    const std::string cases[] = {
        "",
        good.substr(1),
        good + "00",
        "g" + good.substr(1),
        "A" + good.substr(1), // upper case is not how keys are written
        good.substr(0, good.size() - 1) + " ",
    };
    for (const std::string& text : cases) {
        gfx::gl::ffp_key_t key{};
        key.stageCount = 7;
        EXPECT_FALSE(gfx::gl::ParseFfpKey(text, key)) << text;
        EXPECT_EQ(key.stageCount, 7) << "a refused text leaves the key as it was";
    }
}

} // namespace
} // namespace rothmel::test
