// A Rig2D model that records what the scene does to it: mouths, look point and weight, motions,
// expressions, and one hit area "Head" at 600..680 x 100..180.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene_model.h"

// Takes the place of a real model, so that a test can drive the scene and then read what it asked
// for. Setters store into public fields and getters return them, so a test can also preset
// playing, look or lipSync. Some calls overwrite the last value, others append to a list or raise
// a counter, and nothing here clears them between uses.
class FakeCharacter : public rothmel::scene_model_t {
public:
    void start_motion(std::u16string_view group, std::int32_t option) override
    {
        motions.emplace_back(group);
        lastOption = option;
    }
    void draw() override {}
    bool lip_sync_on() const override { return lipSync; }
    void set_mouth_open(float value) override { mouth = value; }
    D3DXVECTOR2 look_point() const override { return look; }
    void set_look_point(D3DXVECTOR2 point) override { look = point; }
    void set_look_weight(float value) override { weight = value; }
    // Maps a 1280 x 720 screen to -1..1 with y pointing up: (0, 0) gives (-1, 1) and (640, 360)
    // gives (0, 0).
    D3DXVECTOR2 view_point(float x, float y) const override { return {x / 640.0f - 1.0f, 1.0f - y / 360.0f}; }
    std::string current_motion() const override { return playing; }
    void clear_idle_mark() override { ++idleMarksCleared; }
    void reset_expression_fade() override { ++fadesReset; }
    void set_expression(std::string_view name) override { expression = name; }
    bool hit_area_contains(std::string_view area, float x, float y) override
    {
        return area == "Head" && x >= 600 && x < 680 && y >= 100 && y < 180;
    }
    void start_random_motion(std::string_view group) override { randomGroups.emplace_back(group); }
    void set_lip_sync(bool on) override { lipSync = on; }
    void set_speed(double value) override { speed = value; }
    std::string motion_memo(std::string_view group) override { return group == "wave" ? memo : std::string(); }

    bool lipSync = true;
    double speed = 1.0;
    std::string memo;  // UTF-8, the group "wave"'s
    // Stays -1 until set_mouth_open is called, so 0 means a call closed the mouth.
    float mouth = -1.0f;
    D3DXVECTOR2 look{0.0f, 0.0f};
    float weight = -1.0f;
    std::string playing;
    int idleMarksCleared = 0;
    int fadesReset = 0;
    std::string expression;
    std::vector<std::u16string> motions;
    std::int32_t lastOption = 0;
    std::vector<std::string> randomGroups;
};
