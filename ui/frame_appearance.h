// The frame around a menu panel: a repeating fill, edges repeating along their length and four
// corners, cut from the shared pictures "frame0" to "frame3" and sized by the frame definition
// unless the owner overrides it. It can ask for the background blur under its fill.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/process.h"
#include "ui/appearance.h"

namespace rothmel::menu2 {

class CFrameAppearance : public CAppearance {
public:
    CFrameAppearance();

    void SetScale(float scale) { Change(scale_, scale); }
    void SetAlpha(float alpha) { Change(alpha_, alpha); }
    D3DRECTF GetContentRect(const draw_param_t& param) const;
    virtual D3DRECTF GetOuterRect(const draw_param_t& param) const = 0;

    float scale() const { return scale_; }
    float alpha() const { return alpha_; }
    bool no_blur = false;
    // Set while the owner draws the stencil mask pass, which must not blur the back buffer.
    bool mask = false;

protected:
    float scale_;
    float alpha_ = 1.0f;
};

class CStandardFrameAppearance : public CFrameAppearance {
public:
    static constexpr std::int32_t kUnset = static_cast<std::int32_t>(0x80000000u);

    CStandardFrameAppearance();

    struct margins_t {
        float left, top, right, bottom;
    };
    // Corner width and height: the override, else the frame definition's when not 0, else unset.
    std::pair<std::int32_t, std::int32_t> GetCornerSize() const;
    margins_t GetMargins() const;
    D3DRECTF GetOuterRect(const draw_param_t& param) const override;

    void Layout() override;
    void Draw(const draw_param_t& param) override;

    // The fill's screen rectangle handed to the blur, after the last draw.
    const RECT& blur_rect() const { return blur_rect_; }
    const std::vector<appearance_vertex_t>& quads(int image) const { return quads_[static_cast<std::size_t>(image)]; }

    std::int32_t corner_width = kUnset;
    std::int32_t corner_height = kUnset;
    std::int32_t inset_left = kUnset;
    std::int32_t inset_top = kUnset;
    std::int32_t inset_right = kUnset;
    std::int32_t inset_bottom = kUnset;
    bool blur_wanted = false;

private:
    void AddQuad(int image, float left, float top, float right, float bottom, float u0, float v0, float u1, float v1);
    void DrawGroup(int image, D3DCOLOR colour, const draw_param_t& param) const;

    std::array<menu_image_ref, 4> images_;
    std::array<std::vector<appearance_vertex_t>, 4> quads_;
    std::shared_ptr<CVirtual> blur_;
    RECT blur_rect_{};
};

}  // namespace rothmel::menu2
