// The device's state model on the recording backend: defaults, read-back, validation, the
// platform's side effects of binding calls, and resets.
#include "platform/gfx/device_fixture.h"

#include "platform/gfx/device.h"

namespace rothmel::test {
namespace {

// Exercises the device's state tables from three sides: values read back through the getters,
// result codes for arguments outside the rules, and the copies of state stored with each recorded
// draw. The fixture gives each test a new device with a cleared log, so tests may count on
// defaults at their start. Several tests follow the state serial, which tells a backend whether
// anything changed since it last looked. Others change state between draws and inspect the log
// afterwards, because a draw must keep the state of its own moment however the copy is made.
TEST_F(recording_device_test, StartsWithThePlatformDefaults)
{
    struct render_default_t {
        D3DRENDERSTATETYPE state;
        std::uint32_t value;
    };
    // Float states travel as their bit pattern: the fog end 0x3F800000 is 1.0f.
    const render_default_t renders[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},          {D3DRS_ZWRITEENABLE, 1},
        {D3DRS_CULLMODE, D3DCULL_CCW},        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},     {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},     {D3DRS_LIGHTING, 1},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},    {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_FOGEND, 0x3F800000},           {D3DRS_STENCILMASK, 0xFFFFFFFF},
        {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},  {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    };
    for (const auto& [state, value] : renders) {
        std::uint32_t read = 0;
        ASSERT_EQ(device_->GetRenderState(state, &read), D3D_OK);
        EXPECT_EQ(read, value) << "render state " << state;
    }
    struct stage_default_t {
        std::uint32_t stage;
        D3DTEXTURESTAGESTATETYPE type;
        std::uint32_t value;
    };
    // Stage 0 modulates by default while the later stages are disabled, so the same state is
    // checked on more than one stage. The coordinate index defaults to the stage's own number, 3
    // for stage 3.
    const stage_default_t stages[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},  {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {2, D3DTSS_COLORARG1, D3DTA_TEXTURE},   {2, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {3, D3DTSS_TEXCOORDINDEX, 3},           {1, D3DTSS_RESULTARG, D3DTA_CURRENT},
    };
    for (const auto& [stage, type, value] : stages) {
        std::uint32_t read = 0;
        ASSERT_EQ(device_->GetTextureStageState(stage, type, &read), D3D_OK);
        EXPECT_EQ(read, value) << "stage " << stage << " state " << type;
    }
    std::uint32_t filter = 0;
    ASSERT_EQ(device_->GetSamplerState(1, D3DSAMP_MINFILTER, &filter), D3D_OK);
    EXPECT_EQ(filter, D3DTEXF_POINT);
    D3DVIEWPORT9 viewport;
    device_->GetViewport(&viewport);
    // The default viewport covers the whole back buffer, here the fixture's 64 by 64.
    EXPECT_EQ(viewport.Width, 64u);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
}

TEST_F(recording_device_test, StatesReadBackWhatWasSetAndRefuseBadNumbers)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, 96), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(2, D3DTSS_CONSTANT, 0x12345678), D3D_OK);
    // Vertex texture samplers are numbered apart from the pixel samplers 0 to 15, so this also
    // checks that the number is mapped to a slot in both setter and getter.
    ASSERT_EQ(device_->SetSamplerState(D3DVERTEXTEXTURESAMPLER0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
    std::uint32_t value = 0;
    device_->GetRenderState(D3DRS_ALPHAREF, &value);
    EXPECT_EQ(value, 96u);
    device_->GetTextureStageState(2, D3DTSS_CONSTANT, &value);
    EXPECT_EQ(value, 0x12345678u);
    device_->GetSamplerState(D3DVERTEXTEXTURESAMPLER0, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, D3DTADDRESS_CLAMP);

    // Above the highest render state number; it must be refused before it is used as an index.
    EXPECT_EQ(device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(300), 1), D3DERR_INVALIDCALL);
    // Stages run from 0 to 7, so 8 is the first bad one.
    EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
    // Stage state numbers have gaps: 12 follows the coordinate index state 11 but names nothing,
    // so a check against the highest number alone would let it through.
    EXPECT_EQ(device_->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(12), 1), D3DERR_INVALIDCALL);
    // One past the last pixel sampler, and well below the numbers of the vertex samplers.
    EXPECT_EQ(device_->SetSamplerState(16, D3DSAMP_MINFILTER, 1), D3DERR_INVALIDCALL);
    // Sampler states end at 13. The getter is tried here to show that reads are checked as well as
    // writes.
    EXPECT_EQ(device_->GetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), &value), D3DERR_INVALIDCALL);
    const D3DMATRIX identity = gfx::IdentityMatrix();
    // Falls in the gap between projection, 3, and the first texture matrix, 16.
    EXPECT_EQ(device_->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(4), &identity), D3DERR_INVALIDCALL);
}

TEST_F(recording_device_test, RepeatingAStateChangesNothing)
{
    device_->SetRenderState(D3DRS_FOGENABLE, 1);
    // Taken after the first set, so the three calls that follow all ask for what is already there:
    // the same fog value, no texture on an empty stage, and the current vertex format.
    const std::uint64_t serial = device_->state().serial;
    device_->SetRenderState(D3DRS_FOGENABLE, 1);
    device_->SetTexture(0, nullptr);
    device_->SetFVF(device_->state().fvf);
    EXPECT_EQ(device_->state().serial, serial);
    device_->SetRenderState(D3DRS_FOGENABLE, 0);
    // Checks the other direction: a real change must move the serial, or a backend would go on
    // drawing with old state.
    EXPECT_NE(device_->state().serial, serial);
}

// A backend keeps the program and fixed states it chose while only the matrices move.
TEST_F(recording_device_test, OnlyTransformChangesLeaveTheSerialBesideTransforms)
{
    // Differs from the identity matrices the device starts with, so none of the four calls below
    // is a repeat that would leave the serial alone.
    D3DMATRIX moved = rothmel::gfx::IdentityMatrix();
    moved._41 = 3.0f;
    const std::uint64_t serial = device_->state().serial;
    const std::uint64_t beside = rothmel::gfx::SerialBesideTransforms(device_->state());
    for (const D3DTRANSFORMSTATETYPE type : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE0}) {
        device_->SetTransform(type, &moved);
    }
    // One step for each matrix set, while the count beside transforms stands still.
    EXPECT_EQ(device_->state().serial, serial + 4);
    EXPECT_EQ(rothmel::gfx::SerialBesideTransforms(device_->state()), beside);
    // Takes the opposite of the present value, since setting the same value again would not count
    // as a change.
    device_->SetRenderState(D3DRS_FOGENABLE, device_->state().render[D3DRS_FOGENABLE] == 0 ? 1 : 0);
    EXPECT_EQ(rothmel::gfx::SerialBesideTransforms(device_->state()), beside + 1);
}

TEST_F(recording_device_test, LightsAreReadBackAndUnsetOnesAreInvalid)
{
    // Begins at a value that is neither on nor off; the refused call's result code is what counts
    // here.
    std::int32_t enabled = 7;
    EXPECT_EQ(device_->GetLightEnable(3, &enabled), D3DERR_INVALIDCALL);
    D3DLIGHT9 light{};
    EXPECT_EQ(device_->GetLight(3, &light), D3DERR_INVALIDCALL);

    // Enabling a light that was never set gives it the default directional light.
    ASSERT_EQ(device_->LightEnable(3, true), D3D_OK);
    ASSERT_EQ(device_->GetLight(3, &light), D3D_OK);
    // The default light is white and shines along positive z.
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Direction.z, 1.0f);
    EXPECT_EQ(light.Diffuse.r, 1.0f);
    ASSERT_EQ(device_->GetLightEnable(3, &enabled), D3D_OK);
    EXPECT_EQ(enabled, 1);

    // Turns the light just read back into a point light, so the remaining fields hold valid
    // values.
    light.Type = D3DLIGHT_POINT;
    light.Range = 10.0f;
    ASSERT_EQ(device_->SetLight(5, &light), D3D_OK);
    ASSERT_EQ(device_->GetLightEnable(5, &enabled), D3D_OK);
    // Setting a light defines it but does not switch it on: slot 5 is now known, so the query
    // succeeds, and reads off.
    EXPECT_EQ(enabled, 0);
    // Light types are 1 to 3; 4 is the first number past directional.
    light.Type = static_cast<D3DLIGHTTYPE>(4);
    EXPECT_EQ(device_->SetLight(5, &light), D3DERR_INVALIDCALL);
}

TEST_F(recording_device_test, DrawingFromUserMemoryUnbindsStreamZeroAndIndices)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    // Room for four vertices of 20 bytes, the same stride as the user memory drawn below.
    ASSERT_EQ(device_->CreateVertexBuffer(80, 0, 0x44, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    ASSERT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices), D3D_OK);
    device_->SetStreamSource(0, buffer, 0, 20);
    device_->SetIndices(indices);
    device_->SetFVF(0x44);
    const float quad[4][5] = {};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 20), D3D_OK);
    IDirect3DVertexBuffer9* bound = nullptr;
    // Offset and stride start at 1 so that a zero read back must have been written by the getter.
    std::uint32_t offset = 1;
    std::uint32_t stride = 1;
    device_->GetStreamSource(0, &bound, &offset, &stride);
    // The draw took over stream 0 for its own vertices and leaves it empty, so a caller must bind
    // its buffer again before the next buffer draw.
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(stride, 0u);
    IDirect3DIndexBuffer9* boundIndices = nullptr;
    device_->GetIndices(&boundIndices);
    EXPECT_EQ(boundIndices, indices); // kept by the non-indexed draw
    // GetIndices handed out a reference of its own, separate from the creator's released at the
    // end.
    boundIndices->Release();

    const std::uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    // The indexed form borrows the index binding as well, so after it both bindings are gone.
    ASSERT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, list, D3DFMT_INDEX16, quad, 20), D3D_OK);
    device_->GetIndices(&boundIndices);
    EXPECT_EQ(boundIndices, nullptr);
    buffer->Release();
    indices->Release();
}

TEST_F(recording_device_test, DrawsThatWouldReadOutsideTheirDataAreRefused)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    // Exactly four vertices, which puts the limit for the draws below one vertex away.
    ASSERT_EQ(device_->CreateVertexBuffer(4 * 20, 0, 0x44, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    device_->SetFVF(0x44);
    device_->SetStreamSource(0, buffer, 0, 20);
    // A strip of 2 triangles reads 2 + 2 = 4 vertices, 0 to 3, and just fits.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // Starting at vertex 1 the same strip would need vertex 4, which ends at byte 100 of 80.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
    // A list shares no vertices: 2 triangles take 6, more than the buffer holds.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    device_->SetStreamSource(0, buffer, 0, 16);
    // One point at stride 16 lies well inside the 80 bytes, so the stride itself must be what is
    // refused.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_POINTLIST, 0, 1), D3DERR_INVALIDCALL) << "stride below the vertex size";

    IDirect3DIndexBuffer9* indices = nullptr;
    // Six bytes, three 16-bit indices, enough for the one triangle drawn.
    ASSERT_EQ(device_->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices), D3D_OK);
    std::uint16_t* data = nullptr;
    indices->Lock(0, 0, reinterpret_cast<void**>(&data), 0);
    data[0] = 0;
    data[1] = 1;
    data[2] = 4; // past the four vertices
    indices->Unlock();
    // Puts the valid stride back, so that the bad index is the remaining reason to refuse the
    // draw.
    device_->SetStreamSource(0, buffer, 0, 20);
    device_->SetIndices(indices);
    // The range arguments are in order, 4 vertices and 3 indices; the fault is found by looking at
    // the index values themselves.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1), D3DERR_INVALIDCALL);

    const float quad[4][5] = {};
    // Index 9 is past the 4 vertices announced in the call, the same rule applied to user memory.
    const std::uint16_t far[3] = {0, 1, 9};
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, far, D3DFMT_INDEX16, quad, 20),
              D3DERR_INVALIDCALL);
    // A stride of 12 is too short for the vertex format, whose vertices are given as 5 floats.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 12), D3DERR_INVALIDCALL);
    // The one accepted draw is the first strip. Refused draws must not reach the log, where they
    // would look like drawn ones.
    EXPECT_EQ(log().draws.size(), 1u);
    buffer->Release();
    indices->Release();
}

TEST_F(recording_device_test, RecordedDrawKeepsItsVerticesAndState)
{
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetFVF(0x44);
    const float vertex[4][5] = {{1, 2, 0, 1, 0}, {3, 4, 0, 1, 0}, {5, 6, 0, 1, 0}, {7, 8, 0, 1, 0}};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertex, 20), D3D_OK);
    ASSERT_EQ(log().draws.size(), 1u);
    // Refers into the log, so it is valid until the log is cleared or grows.
    const gfx::recorded_draw_t& draw = log().draws[0];
    EXPECT_EQ(draw.call.primitive, D3DPT_TRIANGLEFAN);
    // The caller passes 2 triangles; the record holds the vertex count worked out from it, 2 + 2 =
    // 4 for a fan.
    EXPECT_EQ(draw.call.vertexCount, 4u);
    EXPECT_TRUE(draw.call.pretransformed);
    // Four vertices of 20 bytes. The comparison below covers all of them, so a wrong stride or a
    // short copy fails.
    ASSERT_EQ(draw.vertices.size(), 80u);
    EXPECT_EQ(std::memcmp(draw.vertices.data(), vertex, 80), 0);
    EXPECT_EQ(draw.render[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(draw.fvf, 0x44u);
}

TEST_F(recording_device_test, EachRecordedDrawSeesTheStateOfItsOwnMoment)
{
    // Draws in a row share one copy of the tables, so a change between two draws must not
    // reach back into the earlier one, nor a setting put back to its value be missed.
    const float vertex[3][5] = {};
    // A failed assertion leaves the lambda, not the test; the draw counts checked later catch a
    // missing draw.
    const auto draw = [&] { ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertex, 20), D3D_OK); };
    device_->SetFVF(0x44);
    draw();
    // Nothing changed since the draw before, the plainest case for sharing a copy.
    draw();
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    draw();
    // Changes a sampler alone, so a record that watched just render and stage states would miss
    // it.
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    draw();
    // Puts the three settings back to their starting values. The next draw must show these, not
    // the tables of the draw before it.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    draw();
    // A copy, because Clear makes the log's records available for new draws and a reference would
    // not keep these.
    const std::vector<gfx::recorded_draw_t> kept = log().draws;
    log().Clear();
    // The first draw after a clear has no earlier record to lean on and must still get the full
    // tables.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    draw();
    D3DPRESENT_PARAMETERS params = SmallWindowParams(64, 64);
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    // The reset put the vertex format back to its default too, so it has to be set again before
    // drawing.
    device_->SetFVF(0x44);
    draw();

    struct expected_t {
        std::uint32_t blend, colourOp, minFilter;
    };
    // One row per draw before the clear: two with defaults, one with blend and stage changed, one
    // with the sampler changed as well, and the last with all three put back.
    const expected_t expected[] = {{0, D3DTOP_DISABLE, D3DTEXF_POINT}, {0, D3DTOP_DISABLE, D3DTEXF_POINT},
                                   {1, D3DTOP_ADD, D3DTEXF_POINT},     {1, D3DTOP_ADD, D3DTEXF_LINEAR},
                                   {0, D3DTOP_DISABLE, D3DTEXF_POINT}};
    ASSERT_EQ(kept.size(), std::size(expected));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].render[D3DRS_ALPHABLENDENABLE], expected[i].blend) << "draw " << i;
        EXPECT_EQ(kept[i].stage[1][D3DTSS_COLOROP], expected[i].colourOp) << "draw " << i;
        EXPECT_EQ(kept[i].sampler[0][D3DSAMP_MINFILTER], expected[i].minFilter) << "draw " << i;
    }
    // The draw before the reset and the one after it: resetting the device does not empty the log.
    ASSERT_EQ(log().draws.size(), 2u);
    EXPECT_EQ(log().draws[0].render[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(log().draws[1].render[D3DRS_ALPHABLENDENABLE], 0u) << "a reset puts the defaults back";
}

TEST_F(recording_device_test, DrawsAfterManySettersOrSettingsPutBackSeeTheirState)
{
    // A draw compares only the entries set since the one before: more setters than it keeps
    // track of, or a setting put back beside another change, must still give the exact state.
    const float vertex[3][5] = {};
    const auto draw = [&] { ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertex, 20), D3D_OK); };
    device_->SetFVF(0x44);
    draw();
    std::uint32_t cull = 0;
    device_->GetRenderState(D3DRS_CULLMODE, &cull);
    // Twenty sets of the value already there: many calls, no change in the tables.
    for (int i = 0; i < 20; ++i) device_->SetRenderState(D3DRS_CULLMODE, cull);
    // Gives 41 neighboring states their own number as value, so an entry copied from the wrong
    // place would be seen. Neither the culling nor the depth comparison state lies in this range.
    for (std::uint32_t state = D3DRS_FOGSTART; state <= D3DRS_FOGSTART + 40; ++state)
        device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), state);
    // Comes last in a long run of setters, where a list of limited length would already be full;
    // draw 1 must still show it.
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    draw();
    // Leaves the depth comparison where draw 1 had it, while the matrix below does change. Draw 2
    // must show both the unchanged state and the new matrix.
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    D3DMATRIX world = gfx::IdentityMatrix();
    world._11 = 2.0f;
    device_->SetTransform(D3DTS_WORLD, &world);
    draw();
    // Takes the last vertex sampler and the last stage, the far ends of their tables, where a
    // wrong bound would drop the change.
    device_->SetSamplerState(D3DVERTEXTEXTURESAMPLER3, D3DSAMP_MAXANISOTROPY, 8);
    device_->SetTextureStageState(7, D3DTSS_ALPHAOP, D3DTOP_ADD);
    draw();
    // Puts both back for draw 4, which must not keep the values of draw 3.
    device_->SetSamplerState(D3DVERTEXTEXTURESAMPLER3, D3DSAMP_MAXANISOTROPY, 1);
    device_->SetTextureStageState(7, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    draw();
    // Sets the stage alone again: draw 5 has the stage value of draw 3 but the sampler value of
    // draw 4, so the two tables must be followed separately.
    device_->SetTextureStageState(7, D3DTSS_ALPHAOP, D3DTOP_ADD);
    draw();

    ASSERT_EQ(log().draws.size(), 6u);
    const auto& draws = log().draws;
    EXPECT_EQ(draws[0].render[D3DRS_ZFUNC], static_cast<std::uint32_t>(D3DCMP_LESSEQUAL));
    // Starts at 1, as draw 0 came before the depth comparison and the run of states were changed.
    for (std::size_t i = 1; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].render[D3DRS_ZFUNC], static_cast<std::uint32_t>(D3DCMP_GREATER)) << "draw " << i;
        EXPECT_EQ(draws[i].render[D3DRS_FOGSTART + 40], D3DRS_FOGSTART + 40u) << "draw " << i;
    }
    EXPECT_EQ(draws[2].world._11, 2.0f);
    // Turns the sampler's number into its place in the table: the 16 pixel samplers come first,
    // then the displacement sampler at 16 and the vertex samplers from 17, so vertex sampler 3 is
    // 260 - 256 + 16 = 20.
    EXPECT_EQ(draws[2].sampler[D3DVERTEXTEXTURESAMPLER3 - D3DDMAPSAMPLER + 16][D3DSAMP_MAXANISOTROPY], 1u);
    EXPECT_EQ(draws[3].sampler[D3DVERTEXTEXTURESAMPLER3 - D3DDMAPSAMPLER + 16][D3DSAMP_MAXANISOTROPY], 8u);
    EXPECT_EQ(draws[3].stage[7][D3DTSS_ALPHAOP], static_cast<std::uint32_t>(D3DTOP_ADD));
    EXPECT_EQ(draws[4].sampler[D3DVERTEXTEXTURESAMPLER3 - D3DDMAPSAMPLER + 16][D3DSAMP_MAXANISOTROPY], 1u);
    EXPECT_EQ(draws[4].stage[7][D3DTSS_ALPHAOP], static_cast<std::uint32_t>(D3DTOP_DISABLE));
    EXPECT_EQ(draws[5].sampler[D3DVERTEXTEXTURESAMPLER3 - D3DDMAPSAMPLER + 16][D3DSAMP_MAXANISOTROPY], 1u);
    EXPECT_EQ(draws[5].stage[7][D3DTSS_ALPHAOP], static_cast<std::uint32_t>(D3DTOP_ADD));
}

TEST_F(recording_device_test, AClearedLogRecordsTheNextCallsAndDrawsAfresh)
{
    // The records of a cleared log are filled again in place: nothing of a longer earlier call
    // or draw may be left in them.
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(80, 0, 0x44, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    const float quad[4][5] = {{1, 2, 0, 1, 0}, {3, 4, 0, 1, 0}, {5, 6, 0, 1, 0}, {7, 8, 0, 1, 0}};
    const std::uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    device_->SetFVF(0x44);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    // Leaves a record with 4 vertices and 6 indices in the log, the longer content that must not
    // show through after the clear.
    ASSERT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, list, D3DFMT_INDEX16, quad, 20), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 20), D3D_OK);
    // Empties the records but not the device: the vertex format and the stage state set above
    // still apply to the next draw.
    log().Clear();
    // Needed for the draw below, since the draws from user memory left stream 0 unbound.
    device_->SetStreamSource(0, buffer, 0, 20);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);

    // The two calls since the clear and nothing before them.
    ASSERT_EQ(log().calls.size(), 2u);
    EXPECT_EQ(log().calls[0].name, "SetStreamSource");
    EXPECT_EQ(log().calls[1].name, "DrawPrimitive");
    // Primitive type, start vertex and primitive count. Comparing the whole list also catches
    // arguments left over from a longer call.
    EXPECT_EQ(log().calls[1].args, (std::vector<std::uint64_t>{D3DPT_TRIANGLELIST, 0, 1}));
    ASSERT_EQ(log().draws.size(), 1u);
    const gfx::recorded_draw_t& draw = log().draws[0];
    // A draw from a buffer stores no user memory; the record names the buffer in stream0 instead.
    EXPECT_TRUE(draw.vertices.empty());
    EXPECT_TRUE(draw.indices.empty());
    EXPECT_FALSE(draw.call.indexed);
    EXPECT_EQ(draw.stream0, buffer);
    // Set before the clear, so the new record must have taken it from the device's state and not
    // from the setters logged since.
    EXPECT_EQ(draw.stage[0][D3DTSS_COLOROP], static_cast<std::uint32_t>(D3DTOP_ADD));
    // Counting by name must not find the user memory draw recorded before the clear.
    EXPECT_EQ(log().Count("DrawPrimitiveUP"), 0u);
    gfx::SafeRelease(buffer);
}

TEST_F(recording_device_test, ANewFirstTargetResetsViewportAndScissor)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    // Differs from the whole target in position, size and depth range, so each value checked below
    // has to come from the reset.
    const D3DVIEWPORT9 small{4, 4, 8, 8, 0.2f, 0.8f};
    device_->SetViewport(&small);
    // Binding target 0 sets the viewport to the full 32 by 16 surface with depth from 0, and the
    // scissor likewise. A caller that wants a smaller viewport must set it after the target.
    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    D3DVIEWPORT9 viewport;
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Width, 32u);
    EXPECT_EQ(viewport.Height, 16u);
    EXPECT_EQ(viewport.MinZ, 0.0f);
    RECT scissor;
    device_->GetScissorRect(&scissor);
    EXPECT_EQ(scissor.right, 32);
    // Slot 0 must always hold a target, so it can be replaced but not emptied.
    EXPECT_EQ(device_->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    IDirect3DSurface9* plain = nullptr;
    device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &plain);
    // Uses slot 1 so that the surface's missing render target usage is what gets refused, not an
    // empty first slot.
    EXPECT_EQ(device_->SetRenderTarget(1, plain), D3DERR_INVALIDCALL) << "not a render target";
    plain->Release();
    surface->Release();
    texture->Release();
}

TEST_F(recording_device_test, ResetRestoresDefaultsAndRebindsTheBackBuffer)
{
    // Lighting is on by default, so reading 1 after the reset shows that this value was discarded.
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->LightEnable(0, true);
    // Another size than the fixture's 64 by 64, so the new back buffer can be told from the old
    // one.
    D3DPRESENT_PARAMETERS params = SmallWindowParams(128, 32);
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    std::uint32_t lighting = 0;
    device_->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 1u);
    std::int32_t enabled = 0;
    // The light is not merely off: it is unknown again, as on a new device.
    EXPECT_EQ(device_->GetLightEnable(0, &enabled), D3DERR_INVALIDCALL);
    IDirect3DSurface9* target = nullptr;
    // No target was bound after the reset, so the surface found here is the one the reset bound
    // itself.
    ASSERT_EQ(device_->GetRenderTarget(0, &target), D3D_OK);
    EXPECT_EQ(target->width(), 128u);
    EXPECT_EQ(target->height(), 32u);
    target->Release();
}

TEST_F(recording_device_test, InjectedFailuresReachTheCaller)
{
    // Applies to the next call of that name and is then used up: the first read fails, the same
    // read after it succeeds.
    log().FailNext("GetRenderState", D3DERR_INVALIDCALL);
    std::uint32_t value = 0;
    EXPECT_EQ(device_->GetRenderState(D3DRS_ZENABLE, &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
    // Unlike the single failure above, this is a setting that stays: both the query and the
    // present that follows report the lost device.
    setup_.options->deviceLost = true;
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
}

} // namespace
} // namespace rothmel::test
