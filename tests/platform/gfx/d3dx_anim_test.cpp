#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gfx/d3dx_anim.h"

namespace rothmel::gfx {
namespace {

ID3DXAnimationSet* Keyframed(const std::vector<D3DXKEY_CALLBACK>& callbacks = {})
{
    ID3DXAnimationSet* set = nullptr;
    EXPECT_EQ(D3DXCreateKeyframedAnimationSet("walk", 10, D3DXPLAY_LOOP, 1, static_cast<std::uint32_t>(callbacks.size()),
                                              callbacks.data(), &set),
              D3D_OK);
    const D3DXKEY_VECTOR3 moves[] = {{0, {0, 0, 0}}, {10, {4, 0, 0}}};
    D3DXQUATERNION turned;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXQuaternionRotationAxis(&turned, &up, 1.0f);
    const D3DXKEY_QUATERNION turns[] = {{0, {0, 0, 0, 1}}, {10, turned}};
    set->RegisterAnimationSRTKeys("bone", 0, 2, 2, nullptr, turns, moves, nullptr);
    return set;
}

TEST(d3dx_anim_test, CompressedDataRoundTripsAndSamplesAlike)
{
    ID3DXAnimationSet* keyframed = Keyframed();
    EXPECT_DOUBLE_EQ(keyframed->GetPeriod(), 1.0);
    ID3DXBuffer* data = nullptr;
    ASSERT_EQ(keyframed->Compress(0, 0, nullptr, &data), D3D_OK);
    const D3DXKEY_CALLBACK key{5, nullptr};
    ID3DXAnimationSet* compressed = nullptr;
    ASSERT_EQ(D3DXCreateCompressedAnimationSet("walk", 10, D3DXPLAY_ONCE, data, 1, &key, &compressed), D3D_OK);
    ID3DXBuffer* again = nullptr;
    ASSERT_EQ(compressed->GetCompressedData(&again), D3D_OK);
    ASSERT_EQ(again->GetBufferSize(), data->GetBufferSize());
    EXPECT_EQ(std::memcmp(again->GetBufferPointer(), data->GetBufferPointer(), data->GetBufferSize()), 0);
    EXPECT_EQ(keyframed->GetCompressedData(&again), D3DERR_INVALIDCALL);
    for (double t : {0.0, 0.3, 0.75, 1.0}) {
        D3DXVECTOR3 a, b;
        D3DXQUATERNION qa, qb;
        keyframed->GetSRT(t, 0, nullptr, &qa, &a);
        compressed->GetSRT(t, 0, nullptr, &qb, &b);
        EXPECT_EQ(a, b);
        EXPECT_EQ(qa, qb);
    }
    D3DXVECTOR3 middle;
    compressed->GetSRT(0.25, 0, nullptr, nullptr, &middle);
    EXPECT_FLOAT_EQ(middle.x, 1.0f);
    EXPECT_DOUBLE_EQ(compressed->GetPeriodicPosition(1.7), 1.0); // once: held at the end
    EXPECT_DOUBLE_EQ(keyframed->GetPeriodicPosition(1.75), 0.75);
    again->Release();
    data->Release();
    compressed->Release();
    keyframed->Release();
}

class counting_handler_t final : public ID3DXAnimationCallbackHandler {
public:
    HRESULT HandleCallback(std::uint32_t track, void* data) override
    {
        calls.emplace_back(track, data);
        return S_OK;
    }
    std::vector<std::pair<std::uint32_t, void*>> calls;
};

TEST(d3dx_anim_test, ControllerFiresKeysOncePerLoopAndBlendsWeightsLinearly)
{
    int marker = 0;
    ID3DXAnimationSet* set = Keyframed({{2, &marker}});
    ID3DXAnimationController* controller = nullptr;
    ASSERT_EQ(D3DXCreateAnimationController(1, 1, 2, 4, &controller), D3D_OK);
    D3DXMATRIX bone;
    D3DXMatrixIdentity(&bone);
    controller->RegisterAnimationOutput("bone", &bone, nullptr, nullptr, nullptr);
    EXPECT_EQ(controller->RegisterAnimationOutput("more", &bone, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    controller->RegisterAnimationSet(set);
    controller->SetTrackAnimationSet(0, set);
    controller->SetTrackEnable(0, true);
    counting_handler_t handler;
    for (int i = 0; i < 30; ++i) {
        controller->AdvanceTime(0.1, &handler);
    }
    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[0].second, &marker);
    EXPECT_NEAR(bone._41, 0.0f, 1e-4f); // three whole loops: back at the start
    ASSERT_NE(controller->KeyTrackWeight(0, 0.0f, controller->GetTime(), 1.0, D3DXTRANSITION_LINEAR), 0u);
    controller->AdvanceTime(0.25, &handler);
    D3DXTRACK_DESC desc{};
    controller->GetTrackDesc(0, &desc);
    EXPECT_NEAR(desc.Weight, 0.75f, 1e-5f);
    ID3DXAnimationController* clone = nullptr;
    ASSERT_EQ(controller->CloneAnimationController(1, 1, 2, 4, &clone), D3D_OK);
    EXPECT_EQ(clone->GetNumAnimationSets(), 1u);
    EXPECT_DOUBLE_EQ(clone->GetTime(), controller->GetTime());
    EXPECT_EQ(controller->CloneAnimationController(1, 0, 2, 4, &clone), D3DERR_INVALIDCALL);
    clone->Release();
    controller->Release();
    set->Release();
}

} // namespace
} // namespace rothmel::gfx
