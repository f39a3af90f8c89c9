// Drawing the title items: the pose their animations give them, pictures on pre-transformed
// quads that can turn and scale, drop shadows, the hover pulse and the help balloon.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/device/texture.h"
#include "platform/hresult.h"
#include "platform/win/win_types.h"
#include "system/title/title_items.h"

// What the running animations of an item make of it in one state.
struct title_pose_t {
    float move_x = 0.0f;
    float move_y = 0.0f;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float turns = 0.0f;
    std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha factors
};
title_pose_t EvaluateTitleAnimations(const std::vector<TitleAnimation>& animations, TitleState state);
// Each running animation's clock advances; one that reaches its end stops applying.
void AdvanceTitleAnimations(std::vector<TitleAnimation>& animations, double step);

struct title_rect_f {
    float left = 0, top = 0, right = 0, bottom = 0;
};

HRESULT DrawTitleSprite(D3DTexture* texture, const title_rect_f& destination, const RECT* source, D3DCOLOR colour,
                        float scaleX, float scaleY, float angle);
HRESULT DrawTitleItem(TitleItem& item, double time, TitleState state, std::int32_t pulse);
HRESULT DrawTitleItems();
// The hover pulse's alpha for the time since the hovered item changed.
std::int32_t TitlePulse(double listTime);
// Closes the title's help balloon, when one is open.
void CloseTitleBalloon();
