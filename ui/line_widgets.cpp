/*
 * Draws antialiased lines through a D3DX line object that is created on the first visible draw and
 * kept until the drawer is destroyed. The line object and the reset callback come and go together,
 * so a non-null line_ also means that the callback is registered.
 */
#include "ui/line_widgets.h"

#include "base/numeric.h"
#include "framework/shared_records.h"
#include "graphics/device/d3d_application.h"

namespace rothmel::widget {

aa_line_drawer_t::~aa_line_drawer_t()
{
    if (line_ == nullptr) return;
    // Unregistered before the release, so that no device reset can reach a released line.
    D3D_RemoveResetCallback(&aa_line_drawer_t::on_device_reset, this);
    gfx::SafeRelease(line_);
}

bool aa_line_drawer_t::ensure_line()
{
    if (line_ != nullptr) return true;
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr || FAILED(D3DXCreateLine(device, &line_))) return false;
    line_->SetAntialias(true);
    D3D_AddResetCallback(&aa_line_drawer_t::on_device_reset, this);
    return true;
}

void aa_line_drawer_t::on_device_reset(int phase, int, void* context)
{
    ID3DXLine* line = static_cast<aa_line_drawer_t*>(context)->line_;
    // Direct3D 9 needs the line's device resources let go before the reset and restored after it;
    // phase 0 is the step before.
    if (phase == 0)
        line->OnLostDevice();
    else
        line->OnResetDevice();
}

void aa_line_drawer_t::draw(std::span<const D3DXVECTOR2> points, float width, D3DCOLOR color,
                            const draw::context_t& context)
{
    if (points.empty() || (color >> 24) == 0 || !ensure_line()) return;
    points_.assign(points.begin(), points.end());
    const bool identity = !context.bone || context.bone == GetIdentityBone();
    for (D3DXVECTOR2& p : points_) {
        // Transformed before rounding, so that the snapping applies to the final screen position.
        if (!identity) D3DXVec2TransformCoord(&p, &p, context.bone.get());
        if (context.point_sampling) {
            p.x = round_half_even_float(p.x);
            p.y = round_half_even_float(p.y);
        }
    }
    line_->SetWidth(width);
    if (FAILED(line_->Begin())) return;
    line_->Draw(points_.data(), static_cast<std::uint32_t>(points_.size()), color);
    line_->End();
}

line_segment_t::line_segment_t(const D3DXVECTOR2& first, const D3DXVECTOR2& second, D3DCOLOR color, float width,
                               double alpha)
    : first(first), second(second)
{
    this->color = color;
    this->width = width;
    this->alpha = alpha;
}

void line_segment_t::draw(draw::context_t& context)
{
    // Written as negated comparisons so that NaN also draws nothing.
    if (!(context.opacity > 0) || !(alpha > 0)) return;
    const D3DXVECTOR2 ends[2] = {first, second};
    drawer_.draw(ends, width, scale_color(color, alpha, context.opacity), context);
}

}  // namespace rothmel::widget
