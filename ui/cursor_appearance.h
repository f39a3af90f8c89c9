// The bar over a menu's selected item: an untextured quad that glows additively and pulses with
// the time it has been advanced, unless the menu holds it steady.
#pragma once
#include <array>

#include "ui/advancables.h"
#include "ui/appearance.h"

namespace rothmel::menu2 {

class CCursorAppearance : public CAppearance {
public:
    // Back to the start of the pulse in the colour of the current index.
    virtual void Restart() {}

    bool row_span = false;
    bool steady = false;
    std::int32_t colour_index = 0;
    std::int32_t column = -1;
    std::int32_t row = -1;
};

class CStandardCursorAppearance : public CCursorAppearance, public CAdvancable {
public:
    static constexpr std::array<D3DCOLOR, 3> kColours = {0xFF0000A0, 0x000000A0, 0x000000A0};

    void Restart() override;
    void Advance(double seconds) override;
    void Layout() override;
    void Draw(const draw_param_t& param) override;

    D3DCOLOR colour() const;
    // The alpha byte the bar would draw with now, before the draw alpha.
    std::uint32_t PulseAlpha() const;
    double elapsed() const { return elapsed_; }

    std::uint32_t destination_blend = D3DBLEND_ONE;
    // Pixels the bar reaches beyond the cell on either side (a step standing for a block of cells).
    float widen = 0;

private:
    struct vertex_t {
        float x, y, z, rhw;
        D3DCOLOR colour;
    };
    double elapsed_ = 0;
    std::array<vertex_t, 4> vertices_{};
};

}  // namespace rothmel::menu2
