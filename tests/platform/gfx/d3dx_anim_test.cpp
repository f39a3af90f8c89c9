/*
 * Drives keyframed and compressed animation sets and the animation controller through their public
 * calls, checking sampled poses, fired callback keys and keyed track changes. The tests share one
 * builder for a set of one second. A controller is created with fixed limits, given the set, has
 * it placed on track 0 and enabled, and is then advanced. The controller counts time in seconds,
 * but keys are placed in ticks, ten to a second. Objects are reference counted, so each test
 * releases what it created.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/d3dx_anim.h"
#include "platform/gfx/gfx_log.h"

namespace rothmel::gfx {
namespace {

// A set of one second (ten ticks a second) moving and turning "bone".
ID3DXAnimationSet* Keyframed(const std::vector<D3DXKEY_CALLBACK>& callbacks = {},
                             D3DXPLAYBACK_TYPE playback = D3DXPLAY_LOOP)
{
    // The caller owns the returned set and must release it. EXPECT is used because gtest's ASSERT
    // macros cannot stand in a function that returns a value.
    ID3DXAnimationSet* set = nullptr;
    EXPECT_EQ(D3DXCreateKeyframedAnimationSet("walk", 10, playback, 1, static_cast<std::uint32_t>(callbacks.size()),
                                              callbacks.data(), &set),
              D3D_OK);
    // The bone moves from x = 0 to x = 4 over ten ticks, so a sample at 0.25 s, or tick 2.5, gives
    // x = 1.
    const D3DXKEY_VECTOR3 moves[] = {{0, {0, 0, 0}}, {10, {4, 0, 0}}};
    D3DXQUATERNION turned;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXQuaternionRotationAxis(&turned, &up, 1.0f);
    const D3DXKEY_QUATERNION turns[] = {{0, {0, 0, 0, 1}}, {10, turned}};
    // No scale keys are given: their count is 0 and their pointer null, while rotation and
    // translation have two keys each.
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
    // The sizes must agree before the comparison below, which reads that many bytes from both
    // buffers.
    ASSERT_EQ(again->GetBufferSize(), data->GetBufferSize());
    EXPECT_EQ(std::memcmp(again->GetBufferPointer(), data->GetBufferPointer(), data->GetBufferSize()), 0);
    // A set made from keyframes holds no compressed data to hand out. The call reuses the variable
    // that still owns a buffer and relies on a refusal leaving it unchanged, as it is released at
    // the end.
    EXPECT_EQ(keyframed->GetCompressedData(&again), D3DERR_INVALIDCALL);
    for (double t : {0.0, 0.3, 0.75, 1.0}) {
        D3DXVECTOR3 a, b;
        D3DXQUATERNION qa, qb;
        keyframed->GetSRT(t, 0, nullptr, &qa, &a);
        compressed->GetSRT(t, 0, nullptr, &qb, &b);
        // The samples are compared for exact equality, so for these keys compression may not
        // change even the last bit.
        EXPECT_EQ(a, b);
        EXPECT_EQ(qa, qb);
    }
    D3DXVECTOR3 middle;
    // Outputs the caller does not want are passed as null, here scale and rotation.
    compressed->GetSRT(0.25, 0, nullptr, nullptr, &middle);
    EXPECT_FLOAT_EQ(middle.x, 1.0f);
    EXPECT_DOUBLE_EQ(compressed->GetPeriodicPosition(1.7), 1.0); // once: held at the end
    EXPECT_DOUBLE_EQ(keyframed->GetPeriodicPosition(1.75), 0.75);
    again->Release();
    data->Release();
    compressed->Release();
    keyframed->Release();
}

// Records each call in order with its track and data pointer, so tests can count how often keys
// fired and tell which key it was.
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
    // The limits are 1 output, 1 set, 2 tracks and 4 events. The second output registered below
    // exceeds the first limit and is refused.
    ASSERT_EQ(D3DXCreateAnimationController(1, 1, 2, 4, &controller), D3D_OK);
    D3DXMATRIX bone;
    D3DXMatrixIdentity(&bone);
    // The name links this matrix to the set's "bone" track. The controller keeps the pointer and
    // writes the pose into it on each advance, so the matrix must outlive those calls.
    controller->RegisterAnimationOutput("bone", &bone, nullptr, nullptr, nullptr);
    EXPECT_EQ(controller->RegisterAnimationOutput("more", &bone, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    controller->RegisterAnimationSet(set);
    controller->SetTrackAnimationSet(0, set);
    controller->SetTrackEnable(0, true);
    counting_handler_t handler;
    // Thirty steps of 0.1 s make three loops. The key at tick 2 lies at 0.2 s and is passed at
    // 0.2, 1.2 and 2.2 s, which gives the three calls expected.
    for (int i = 0; i < 30; ++i) {
        controller->AdvanceTime(0.1, &handler);
    }
    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[0].second, &marker);
    EXPECT_NEAR(bone._41, 0.0f, 1e-4f); // three whole loops: back at the start
    // The weight runs from 1 to 0 within one second from now. A quarter of a second later it is 1
    // - 0.25 = 0.75.
    ASSERT_NE(controller->KeyTrackWeight(0, 0.0f, controller->GetTime(), 1.0, D3DXTRANSITION_LINEAR), 0u);
    controller->AdvanceTime(0.25, &handler);
    D3DXTRACK_DESC desc{};
    controller->GetTrackDesc(0, &desc);
    EXPECT_NEAR(desc.Weight, 0.75f, 1e-5f);
    ID3DXAnimationController* clone = nullptr;
    ASSERT_EQ(controller->CloneAnimationController(1, 1, 2, 4, &clone), D3D_OK);
    EXPECT_EQ(clone->GetNumAnimationSets(), 1u);
    EXPECT_DOUBLE_EQ(clone->GetTime(), controller->GetTime());
    // A limit of zero sets cannot hold the one already registered, so cloning fails. The pointer
    // must still name the first clone, which is released next.
    EXPECT_EQ(controller->CloneAnimationController(1, 0, 2, 4, &clone), D3DERR_INVALIDCALL);
    clone->Release();
    controller->Release();
    set->Release();
}

// tick is the key's place within the ten-tick set, and fires is the number of calls expected over
// the whole run.
struct key_case_t {
    const char* name;
    D3DXPLAYBACK_TYPE playback;
    float tick;
    std::size_t fires;
};

// gtest finds this overload by argument type and prints the case's name; otherwise it would dump
// the raw bytes of the struct.
void PrintTo(const key_case_t& c, std::ostream* out)
{
    *out << c.name;
}

class CallbackKeyFires : public ::testing::TestWithParam<key_case_t> {};

// 3.9 seconds in frames of 1/30 s over a set of one second: a key fires each time the played
// position passes it, and a key where the position turns (ping-pong) fires once there.
TEST_P(CallbackKeyFires, OnceEachTimeThePositionPassesIt)
{
    int marker = 0;
    ID3DXAnimationSet* set = Keyframed({{GetParam().tick, &marker}}, GetParam().playback);
    ID3DXAnimationController* controller = nullptr;
    ASSERT_EQ(D3DXCreateAnimationController(1, 1, 1, 4, &controller), D3D_OK);
    controller->RegisterAnimationSet(set);
    controller->SetTrackAnimationSet(0, set);
    controller->SetTrackEnable(0, true);
    counting_handler_t handler;
    // 117 frames of 1/30 s are 3.9 s, so the run stops short of the turn at 4 s and no key there
    // can fire.
    for (int frame = 0; frame < 117; ++frame) {
        controller->AdvanceTime(1.0 / 30.0, &handler);
    }
    EXPECT_EQ(handler.calls.size(), GetParam().fires);
    controller->Release();
    set->Release();
}

// Looping, a key at tick 0 fires at 0, 1, 2 and 3 s, but one at tick 10 only at 1, 2 and 3 s.
// Ping-pong passes tick 2.5 in both directions, at 0.25, 1.75, 2.25 and 3.75 s. The lambda makes
// each name part of a test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Playbacks, CallbackKeyFires,
    ::testing::Values(key_case_t{"LoopStart", D3DXPLAY_LOOP, 0, 4}, key_case_t{"LoopInside", D3DXPLAY_LOOP, 2.5f, 4},
                      key_case_t{"LoopEnd", D3DXPLAY_LOOP, 10, 3}, key_case_t{"OnceStart", D3DXPLAY_ONCE, 0, 1},
                      key_case_t{"OnceInside", D3DXPLAY_ONCE, 2.5f, 1}, key_case_t{"OnceEnd", D3DXPLAY_ONCE, 10, 1},
                      // Forward at 0 and 2, turning back at 1 and 3.
                      key_case_t{"PingPongStart", D3DXPLAY_PINGPONG, 0, 2},
                      key_case_t{"PingPongInside", D3DXPLAY_PINGPONG, 2.5f, 4},
                      key_case_t{"PingPongEnd", D3DXPLAY_PINGPONG, 10, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// keyed tells whether the controller is expected to accept the transition.
struct transition_case_t {
    const char* name;
    bool weight;  // else speed
    D3DXTRANSITION_TYPE transition;
    bool keyed;
};

void PrintTo(const transition_case_t& c, std::ostream* out)
{
    *out << c.name;
}

class KeyedTransitions : public ::testing::TestWithParam<transition_case_t> {};

// A linear transition reaches half way at half its duration; a curve the controller does not run
// is refused with a logged line and leaves the track as it was.
TEST_P(KeyedTransitions, RunLinearlyOrAreRefused)
{
    const transition_case_t& c = GetParam();
    std::string logged;
    // The sink refers to the local string, so it has to be replaced before this function returns.
    // That is done as soon as the last call of interest is over.
    SetLogSink([&](std::string_view line) { logged += line; });
    ID3DXAnimationSet* set = Keyframed();
    ID3DXAnimationController* controller = nullptr;
    ASSERT_EQ(D3DXCreateAnimationController(1, 1, 1, 4, &controller), D3D_OK);
    controller->RegisterAnimationSet(set);
    controller->SetTrackAnimationSet(0, set);
    controller->SetTrackEnable(0, true);
    // Both values start at 1. Halfway through, the weight on its way to 0 is 0.5 and the speed on
    // its way to 3 is 2.
    const D3DXEVENTHANDLE handle = c.weight ? controller->KeyTrackWeight(0, 0.0f, 0.0, 1.0, c.transition)
                                            : controller->KeyTrackSpeed(0, 3.0f, 0.0, 1.0, c.transition);
    controller->AdvanceTime(0.5, nullptr);
    D3DXTRACK_DESC desc{};
    controller->GetTrackDesc(0, &desc);
    SetLogSink({});
    const float value = c.weight ? desc.Weight : desc.Speed;
    if (c.keyed) {
        EXPECT_NE(handle, 0u);
        EXPECT_NEAR(value, c.weight ? 0.5f : 2.0f, 1e-5f);
        EXPECT_EQ(logged, "");
    } else {
        // A refusal has three signs: a zero handle, a value still at its start of 1, and a logged
        // line.
        EXPECT_EQ(handle, 0u);
        EXPECT_FLOAT_EQ(value, 1.0f);
        EXPECT_NE(logged.find("only linear transitions"), std::string::npos) << logged;
    }
    controller->Release();
    set->Release();
}

// The refused rows cover a curve that the interface defines and a number outside the enumeration,
// so the controller has to test for the linear kind rather than exclude known others.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KeyedTransitions,
    ::testing::Values(transition_case_t{"LinearWeight", true, D3DXTRANSITION_LINEAR, true},
                      transition_case_t{"LinearSpeed", false, D3DXTRANSITION_LINEAR, true},
                      transition_case_t{"EasedWeight", true, D3DXTRANSITION_EASEINEASEOUT, false},
                      transition_case_t{"EasedSpeed", false, D3DXTRANSITION_EASEINEASEOUT, false},
                      transition_case_t{"UnknownWeight", true, static_cast<D3DXTRANSITION_TYPE>(7), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rothmel::gfx
