// One textured quad of a picture (or a rectangle of it), and the arrow button made of three such
// layers of which the state picks one.
#pragma once
#include <array>
#include <optional>

#include "ui/appearance.h"

namespace rothmel::menu2 {

class CImageAppearance : public CAppearance {
public:
    // The previous picture is let go; without a source rectangle the whole picture is used.
    void SetImage(menu_image_ref image, const std::optional<D3DRECTF>& source = std::nullopt);
    void SetPosition(float x, float y);

    void Layout() override;
    void Draw(const draw_param_t& param) override;

    const menu_image_ref& image() const { return image_; }
    const D3DRECTF& source() const { return source_; }
    bool whole_image() const { return whole_; }
    D3DXVECTOR2 position() const { return {x_, y_}; }
    const std::array<appearance_vertex_t, 4>& vertices() const { return vertices_; }

private:
    menu_image_ref image_;
    D3DRECTF source_{};
    float u_factor_ = 0;
    float v_factor_ = 0;
    bool whole_ = false;
    float x_ = 0;
    float y_ = 0;
    std::array<appearance_vertex_t, 4> vertices_{};
};

class CButtonAppearance : public CAppearance {
public:
    void Layout() override {}
    void Draw(const draw_param_t& param) override;
    // Layer 0's place and source size, through the transform.
    D3DRECTF GetRect(const draw_param_t& param) const;
    bool HitTest(float x, float y, const draw_param_t& param) const;

    void SetState(int state) { state_ = state < 0 || state > 2 ? 0 : state; }
    int state() const { return state_; }
    const CImageAppearance& layer(int i) const { return layers_[static_cast<std::size_t>(i)]; }

protected:
    std::array<CImageAppearance, 3> layers_;
    int state_ = 0;
};

// An arrow: directions 0 and 2 from "gridmarks", 1 and 3 from "frame5".
class CStandardButtonAppearance : public CButtonAppearance {
public:
    explicit CStandardButtonAppearance(int direction);
    // -1 leaves the direction as it is and only lays the layers out again.
    void SetDirection(int direction);
    int direction() const { return direction_; }

private:
    int direction_ = 0;
};

}  // namespace rothmel::menu2
