/*
 * Draws polylines as triangles in screen space. Begin saves the device states it is about to
 * change and sets its own; Draw and DrawTransform turn points into pixel positions, and DrawScreen
 * widens each segment into quads collected in pending_. Nothing reaches the device until End,
 * which draws the whole batch and then restores the saved states. Draw calls with two or more
 * usable points therefore have to sit between Begin and End.
 */
#include "platform/gfx/d3dx_line.h"

#include <cmath>
#include <vector>

#include "platform/gfx/d3d_states.h"

namespace {

// Each value in kLineRender belongs to the state at the same index here, and kStageStates pairs
// with kLineStage in the same way. Culling is off because the two soft edges wind in opposite
// directions, and blending is what makes them fade.
constexpr D3DRENDERSTATETYPE kRenderStates[6] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,
                                                 D3DRS_CULLMODE,         D3DRS_LIGHTING, D3DRS_ALPHATESTENABLE};
constexpr std::uint32_t kLineRender[6] = {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DCULL_NONE, 0, 0};
constexpr D3DTEXTURESTAGESTATETYPE kStageStates[6] = {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_ALPHAOP,
                                                      D3DTSS_ALPHAARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAARG2};
constexpr std::uint32_t kLineStage[6] = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
                                         D3DTA_DIFFUSE,     D3DTA_CURRENT, D3DTA_CURRENT};
// Positions are already in pixels, so no transform is applied on drawing. The field order of
// vertex_t has to match this format.
constexpr std::uint32_t kLineFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
// The soft edge of an antialiased line, in pixels on each side.
constexpr float kFeather = 1.0f;

// Keeps the colour and clears the alpha: 0xFF336699 becomes 0x00336699, so an edge fades without
// shifting towards black.
D3DCOLOR transparent(D3DCOLOR c) { return c & 0x00FFFFFFu; }

}  // namespace

ID3DXLine::ID3DXLine(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }

ID3DXLine::~ID3DXLine()
{
    if (begun_)
        End();
    device_->Release();
}

void ID3DXLine::SaveState()
{
    device_->GetFVF(&saved_fvf_);
    for (int i = 0; i < 6; ++i)
        device_->GetRenderState(kRenderStates[i], &saved_render_[i]);
    for (int i = 0; i < 6; ++i)
        device_->GetTextureStageState(0, kStageStates[i], &saved_stage_[i]);
    // The reference that comes with the texture is held until RestoreState releases it.
    device_->GetTexture(0, &saved_texture_);
    saved_ = true;
}

void ID3DXLine::RestoreState()
{
    if (!saved_)
        return;
    device_->SetFVF(saved_fvf_);
    for (int i = 0; i < 6; ++i)
        device_->SetRenderState(kRenderStates[i], saved_render_[i]);
    for (int i = 0; i < 6; ++i)
        device_->SetTextureStageState(0, kStageStates[i], saved_stage_[i]);
    device_->SetTexture(0, saved_texture_);
    rothmel::gfx::SafeRelease(saved_texture_);
    saved_ = false;
}

HRESULT ID3DXLine::Begin()
{
    if (begun_)
        return D3DERR_INVALIDCALL;
    SaveState();
    device_->SetFVF(kLineFvf);
    for (int i = 0; i < 6; ++i)
        device_->SetRenderState(kRenderStates[i], kLineRender[i]);
    for (int i = 0; i < 6; ++i)
        device_->SetTextureStageState(0, kStageStates[i], kLineStage[i]);
    device_->SetTexture(0, nullptr);
    begun_ = true;
    return D3D_OK;
}

HRESULT ID3DXLine::End()
{
    if (!begun_)
        return D3DERR_INVALIDCALL;
    // The batch must be drawn before the states are restored, as it depends on those set by Begin.
    // A failed draw is still reported after the restore.
    const HRESULT drawn = DrawPending();
    RestoreState();
    begun_ = false;
    return drawn;
}

HRESULT ID3DXLine::DrawPending()
{
    if (pending_.empty())
        return D3D_OK;
    const HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<std::uint32_t>(pending_.size() / 3),
                                                pending_.data(), sizeof(vertex_t));
    // Cleared even when the draw fails, so the same triangles are not submitted again later.
    pending_.clear();
    return hr;
}

HRESULT ID3DXLine::Draw(const D3DXVECTOR2* points, std::uint32_t count, D3DCOLOR colour)
{
    if (points == nullptr)
        return D3DERR_INVALIDCALL;
    screen_.resize(count);
    // The points are already in pixels, so depth is 0 and the reciprocal w is 1.
    for (std::uint32_t i = 0; i < count; ++i)
        screen_[i] = {points[i].x, points[i].y, 0.0f, 1.0f};
    return DrawScreen(screen_.data(), count, colour);
}

HRESULT ID3DXLine::DrawTransform(const D3DXVECTOR3* points, std::uint32_t count, const D3DXMATRIX* transform,
                                 D3DCOLOR colour)
{
    if (points == nullptr || transform == nullptr)
        return D3DERR_INVALIDCALL;
    D3DVIEWPORT9 vp{};
    device_->GetViewport(&vp);
    const D3DXMATRIX& m = *transform;
    // Runs of points in front of the eye are drawn as separate polylines.
    std::vector<screen_point_t>& run = screen_;
    // This shares its storage with Draw's scratch array, so old points have to go first.
    run.clear();
    HRESULT result = D3D_OK;
    // A run of one point has no segment and is dropped. A failed run is remembered while the
    // remaining ones are still drawn.
    auto flush = [&] {
        if (run.size() >= 2 && FAILED(DrawScreen(run.data(), static_cast<std::uint32_t>(run.size()), colour)))
            result = D3DERR_INVALIDCALL;
        run.clear();
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const D3DXVECTOR3& p = points[i];
        const float x = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
        const float y = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
        const float z = p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43;
        const float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
        // The negated test also catches a NaN w. A rejected point splits the line: if the third of
        // five is behind the eye, points 1-2 and 4-5 are drawn as two lines.
        if (!(w > 1e-6f) || std::isnan(x) || std::isnan(y) || std::isnan(z)) {
            flush();
            continue;
        }
        // Maps -1..1 to the viewport, with y turned over because pixels count downwards. In an 800
        // by 600 viewport at the origin, x/w = 0.5 and y/w = 0.5 give (600, 150).
        run.push_back({static_cast<float>(vp.X) + (1.0f + x / w) * static_cast<float>(vp.Width) * 0.5f,
                       static_cast<float>(vp.Y) + (1.0f - y / w) * static_cast<float>(vp.Height) * 0.5f,
                       vp.MinZ + z / w * (vp.MaxZ - vp.MinZ), 1.0f / w});
    }
    flush();
    return result;
}

// Each segment a quad of the line's width; with antialiasing two more quads on its sides fade
// from the colour to transparent.
HRESULT ID3DXLine::DrawScreen(const screen_point_t* points, std::uint32_t count, D3DCOLOR colour)
{
    if (!begun_ || count < 2)
        return count < 2 ? D3D_OK : D3DERR_INVALIDCALL;
    std::vector<vertex_t>& vertices = pending_;
    const float half = width_ * 0.5f;
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const screen_point_t& a = points[i];
        const screen_point_t& b = points[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Skips repeated points, whose zero length would be a divisor below.
        if (!(length > 0.0f))
            continue;
        // A unit vector at right angles to the segment: from (0,0) to (10,0) it is (0,1), so
        // offsets move vertices straight down the screen.
        const float nx = -dy / length, ny = dx / length;
        auto at = [&](const screen_point_t& p, float offset, D3DCOLOR c) {
            return vertex_t{p.x + nx * offset, p.y + ny * offset, p.z, p.rhw, c};
        };
        auto band = [&](float from, float to, D3DCOLOR inner, D3DCOLOR outer) {
            const vertex_t a0 = at(a, from, inner), a1 = at(a, to, outer), b0 = at(b, from, inner), b1 = at(b, to, outer);
            vertices.insert(vertices.end(), {a0, a1, b1, a0, b1, b0});
        };
        // With a width of 4 the solid body spans -2 to 2, and the soft edges run from 2 to 3 and
        // from -2 to -3. That makes 18 vertices per segment instead of 6.
        band(-half, half, colour, colour);
        if (antialias_) {
            band(half, half + kFeather, colour, transparent(colour));
            band(-half, -half - kFeather, colour, transparent(colour));
        }
    }
    return D3D_OK;
}

HRESULT ID3DXLine::SetWidth(float width)
{
    // Rejects zero, negative and NaN widths. Lines already queued keep the width they were built
    // with.
    if (!(width > 0.0f))
        return D3DERR_INVALIDCALL;
    width_ = width;
    return D3D_OK;
}

HRESULT ID3DXLine::SetAntialias(bool antialias)
{
    antialias_ = antialias;
    return D3D_OK;
}

HRESULT ID3DXLine::OnLostDevice()
{
    // Nothing can be drawn on a lost device: what was waiting goes.
    pending_.clear();
    // With the batch already empty, End only restores the states and releases the saved texture.
    // The caller has to call Begin again before drawing more.
    if (begun_)
        End();
    return D3D_OK;
}

HRESULT ID3DXLine::OnResetDevice() { return D3D_OK; }

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line)
{
    if (device == nullptr || line == nullptr)
        return D3DERR_INVALIDCALL;
    *line = new ID3DXLine(device);
    return D3D_OK;
}
