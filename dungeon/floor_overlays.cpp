/*
 * Builds and draws the floor's overlays: grid lines, cell outlines, direction rays, filled boxes
 * and the textured area frame. Lines and boxes keep their corners in world space; prepare projects
 * them when the camera snapshot has changed and keeps the primitives that are on screen, and
 * draw_pass then draws what was kept. Each of these has two drawers with different alpha, one for
 * a pass with depth test and one without. The area frame skips this culling and draws fixed
 * world-space quads through its lo and hi parts. Where a list would come out empty, the line
 * builders put in NaN points, which never count as on screen.
 */
#include "dungeon/floor_overlays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/file_names.h"
#include "dungeon/floor.h"
#include "framework/camera.h"
#include "framework/frame.h"
#include "framework/texture.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"

namespace rothmel::stratum::implement_t {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kLineHeight = 0.2f;
// Slightly below kLineHeight, so a filled box lies under the outline of the same cell.
constexpr float kBoxHeight = 0.175f;
constexpr float kHalfEdge = 2.5f;
constexpr float kHalfSquare = 2.0f;
constexpr std::uint32_t kBoxFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr std::uint32_t kFrameFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The sum is done unsigned, where wrapping is defined: key 1 plus 0x80000005 gives the bit pattern
// 0x80000006, a negative key.
std::int32_t wrap(std::int32_t key, std::uint32_t add)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(key) + add);
}

// Only the top byte is scaled, and the division rounds down: for 0x80ff4000, a numerator of 191
// gives 128 * 191 / 255 = 95 and 64 gives 32.
D3DCOLOR scaled_alpha(D3DCOLOR c, std::uint32_t numerator)
{
    return ((c >> 24) * numerator / 255u) << 24 | (c & 0x00FFFFFFu);
}

// Widths are given for a back buffer 720 high, so 1080 gives 1.5. A height of zero falls back to
// 1.
float screen_scale()
{
    const auto [width, height] = D3D_BackBufferSize();
    return height > 0 ? static_cast<float>(height) / 720.0f : 1.0f;
}

bool walkable(const floor_t& floor, grid_no n) { return floor.cell(n).flags != 0; }

// Five points close the outline by repeating the first corner. The half side of 2 leaves a gap of
// 1 unit between neighbouring squares, as cells are 5 units apart. A cell off the floor gets NaN x
// and z.
primitive_t<5> square(horizontal_t cell)
{
    const D3DXVECTOR3 c = grid_world_position(to_grid_no(cell));
    const float s = kHalfSquare;
    return {D3DXVECTOR3{c.x - s, kLineHeight, c.z - s}, {c.x + s, kLineHeight, c.z - s}, {c.x + s, kLineHeight, c.z + s},
            {c.x - s, kLineHeight, c.z + s}, {c.x - s, kLineHeight, c.z - s}};
}

template <std::size_t N>
std::vector<D3DXVECTOR3> flatten(const std::vector<primitive_t<N>>& primitives)
{
    std::vector<D3DXVECTOR3> points;
    for (const auto& p : primitives)
        points.insert(points.end(), p.begin(), p.end());
    // One primitive of NaN points stands in for an empty list, so the point buffer is never empty.
    if (points.empty())
        points.assign(N, D3DXVECTOR3{kNaN, kNaN, kNaN});
    return points;
}

std::vector<primitive_t<5>> squares_of(const std::vector<horizontal_t>& cells)
{
    std::vector<primitive_t<5>> out;
    for (const horizontal_t& c : cells)
        out.push_back(square(c));
    return out;
}

// Projects the points when the camera changed; a primitive is on screen when one of its points
// lies inside the viewport.
bool project(std::int32_t& revision, const std::vector<D3DXVECTOR3>& points, std::vector<D3DXVECTOR3>& projected)
{
    const camera_snapshot_t& snapshot = camera_snapshot;
    // Returning false tells the caller that its culled list still fits the camera and can be drawn
    // again as it is.
    if (points.empty() || snapshot.version == revision)
        return false;
    revision = snapshot.version;
    projected.resize(points.size());
    // The snapshot already combines view and projection, so that matrix goes into the world slot,
    // the last of the three, and the other two stay null.
    D3DXVec3ProjectArray(projected.data(), sizeof(D3DXVECTOR3), points.data(), sizeof(D3DXVECTOR3),
                         &snapshot.stored_viewport, nullptr, nullptr, &snapshot.stored_view_projection,
                         static_cast<std::uint32_t>(points.size()));
    return true;
}

// The right and bottom borders are exclusive. Any comparison with NaN is false, so placeholder
// primitives are culled here without a test of their own.
bool on_screen(const D3DXVECTOR3* points, std::size_t count)
{
    const D3DVIEWPORT9& vp = camera_snapshot.stored_viewport;
    const float left = static_cast<float>(vp.X), top = static_cast<float>(vp.Y);
    const float right = left + static_cast<float>(vp.Width), bottom = top + static_cast<float>(vp.Height);
    for (std::size_t i = 0; i < count; ++i)
        if (points[i].x >= left && points[i].x < right && points[i].y >= top && points[i].y < bottom)
            return true;
    return false;
}

}  // namespace

std::shared_ptr<std::vector<primitive_t<2>>> build_grid_segments(const floor_t& floor)
{
    auto segments = std::make_shared<std::vector<primitive_t<2>>>();
    const std::int32_t w = floor.width(), count = floor.width() * floor.height();
    // Four edges per cell is the upper limit, so the list does not grow again while it is filled.
    segments->reserve(static_cast<std::size_t>(count) * 4);
    const float e = kHalfEdge, y = kLineHeight;
    // Starting at w + 1 keeps both neighbour lookups below from going negative: n - 1 is at least
    // w and n - w at least 1.
    for (grid_no n = w + 1; n < count; ++n) {
        if (!walkable(floor, n))
            continue;
        const D3DXVECTOR3 c = grid_world_position(n);
        // Each walkable cell draws its edge towards higher x and its edge towards the next row.
        // The other two are added only when the neighbour there is not walkable, as a walkable one
        // has already drawn the shared edge. Two cells side by side with nothing walkable around
        // them give 4 + 3 = 7 segments.
        segments->push_back({D3DXVECTOR3{c.x + e, y, c.z + e}, {c.x + e, y, c.z - e}});
        segments->push_back({D3DXVECTOR3{c.x - e, y, c.z - e}, {c.x + e, y, c.z - e}});
        if (!walkable(floor, n - 1))
            segments->push_back({D3DXVECTOR3{c.x - e, y, c.z + e}, {c.x - e, y, c.z - e}});
        if (!walkable(floor, n - w))
            segments->push_back({D3DXVECTOR3{c.x - e, y, c.z + e}, {c.x + e, y, c.z + e}});
    }
    if (segments->empty())
        segments->push_back({D3DXVECTOR3{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}});
    return segments;
}

std::vector<primitive_t<5>> build_ray_squares(const floor_t& floor, horizontal_t start, std::int32_t dir)
{
    std::vector<primitive_t<5>> out;
    const horizontal_t step = dir_offset(dir);
    // dir_offset gives (0, 0) for a direction outside 0..7, and with such a step the loop below
    // would never leave its cell.
    if (step.x != 0 || step.z != 0) {
        out.reserve(static_cast<std::size_t>(floor.width() + floor.height() + 1));
        // The start cell itself gets no square. From (2, 3) in direction 2 the squares are (3, 3),
        // (4, 3) and so on, up to the first cell that is off the floor or not walkable.
        for (horizontal_t at{start.x + step.x, start.z + step.z};; at = {at.x + step.x, at.z + step.z}) {
            const grid_no n = to_grid_no(at);
            // The -1 test must come first, because walkable looks the cell up by its number.
            if (n == -1 || !walkable(floor, n))
                break;
            out.push_back(square(at));
        }
    }
    if (out.empty())
        out.push_back(primitive_t<5>{D3DXVECTOR3{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN},
                                     {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}});
    return out;
}

base_line_t::base_line_t(std::vector<D3DXVECTOR3> points, std::size_t per_primitive, D3DCOLOR colour, std::int32_t key,
                         float width)
    : draw::node_t(wrap(key, 0x80000005u), 1.0f), per_primitive_(per_primitive), points_(std::move(points)), colour_(colour)
{
    // Without a device no line object is created; the points and drawers are still set up, and
    // draw_pass checks line_ before using it.
    if (IDirect3DDevice9* device = D3D_Device(); device != nullptr && SUCCEEDED(D3DXCreateLine(device, &line_))) {
        line_->SetAntialias(true);
        line_->SetWidth(width);
    }
    visible_.reserve(points_.size());
    // Both drawers work on this one line and its culled points: the first with 191/255 of the
    // colour's alpha, the second with 64/255.
    drawers[0] = std::make_shared<drawer_t>(this, wrap(key, 0x80000005u), scaled_alpha(colour, 191), true);
    drawers[1] = std::make_shared<drawer_t>(this, wrap(key, 6), scaled_alpha(colour, 64), false);
    D3D_AddResetCallback(reset_callback, this);
}

base_line_t::~base_line_t()
{
    // The callback was registered with this object as its context, so it is removed before the
    // line is released and the object goes away.
    D3D_RemoveResetCallback(reset_callback, this);
    gfx::SafeRelease(line_);
}

void base_line_t::reset_callback(int phase, int, void* context)
{
    auto* self = static_cast<base_line_t*>(context);
    if (self->line_ == nullptr)
        return;
    // ID3DXLine holds device resources that must be let go before a device reset and taken up
    // again after it; a reset fails while they are still held.
    if (phase == 0)
        self->line_->OnLostDevice();
    else
        self->line_->OnResetDevice();
}

void base_line_t::attach(draw::container_t* container)
{
    if (container == nullptr)
        return;
    for (const auto& d : drawers)
        container->add(std::shared_ptr<draw::node_t>(d));
}

void base_line_t::prepare(draw::context_t&)
{
    if (!project(revision_, points_, projected_))
        return;
    visible_.clear();
    // points_ and projected_ share their indices. The projected copy only decides visibility; the
    // world points are what is kept, since DrawTransform applies the matrix itself.
    for (std::size_t first = 0; first + per_primitive_ <= points_.size(); first += per_primitive_)
        if (on_screen(&projected_[first], per_primitive_))
            visible_.insert(visible_.end(), points_.begin() + static_cast<std::ptrdiff_t>(first),
                            points_.begin() + static_cast<std::ptrdiff_t>(first + per_primitive_));
}

void base_line_t::draw_pass(D3DCOLOR colour, bool depth_test)
{
    if (line_ == nullptr || visible_.empty())
        return;
    using namespace device_state;
    render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, 0, set_when::read);
    render_state_guard_t depth(D3DRS_ZENABLE, depth_test ? 1u : 0u, set_when::read);
    // End may only follow a Begin that succeeded, hence the early return.
    if (FAILED(line_->Begin()))
        return;
    // One call per primitive, because DrawTransform joins all the points it is given: two squares
    // in one call would be linked by a stray line.
    for (std::size_t first = 0; first + per_primitive_ <= visible_.size(); first += per_primitive_)
        line_->DrawTransform(&visible_[first], static_cast<std::uint32_t>(per_primitive_), &camera_snapshot.stored_view_projection,
                             colour);
    line_->End();
}

// The base class is initialised before the members, so flatten reads the source before it is moved
// into segments. The two constructors below rely on the same order.
grid_line_t::grid_line_t(std::shared_ptr<std::vector<primitive_t<2>>> source)
    : base_line_t(flatten(*source), 2, 0xffffffff, 0, screen_scale()), segments(std::move(source))
{
}

raw_grid_pts_t::raw_grid_pts_t(std::vector<horizontal_t> list, D3DCOLOR c)
    : base_line_t(flatten(squares_of(list)), 5, c, 0, 3.0f * screen_scale()), cells(std::move(list)), colour(c)
{
}

raw_grid_dir_t::raw_grid_dir_t(const floor_t& floor, horizontal_t from, std::int32_t direction, D3DCOLOR c)
    : base_line_t(flatten(build_ray_squares(floor, from, direction)), 5, c, 1, 3.0f * screen_scale()),
      start(from),
      dir(direction),
      colour(c)
{
}

raw_grid_box_t::raw_grid_box_t(std::vector<horizontal_t> list, D3DCOLOR c)
    : draw::node_t(static_cast<std::int32_t>(0x80000005u), 1.0f),
      cells(std::move(list)),
      colour(c),
      colours_{scaled_alpha(c, 191), scaled_alpha(c, 64)}
{
    // Loops over the member, since list has already been moved from. Four corners are enough for
    // each cell here, because the box is filled with two triangles and needs no closing point.
    for (const horizontal_t& cell : cells) {
        const D3DXVECTOR3 m = grid_world_position(to_grid_no(cell));
        const float s = kHalfSquare;
        points_.insert(points_.end(), {D3DXVECTOR3{m.x - s, kBoxHeight, m.z - s}, {m.x + s, kBoxHeight, m.z - s},
                                       {m.x + s, kBoxHeight, m.z + s}, {m.x - s, kBoxHeight, m.z + s}});
    }
    vertices_.reserve(points_.size());
    drawers[0] = std::make_shared<drawer_t>(this, 0, static_cast<std::int32_t>(0x80000005u), true);
    drawers[1] = std::make_shared<drawer_t>(this, 1, 6, false);
}

void raw_grid_box_t::attach(draw::container_t* draws, advancer::container_t* advancers)
{
    for (const auto& d : drawers) {
        // A drawer is both a draw node and an advancer node. Each container gets a pointer to its
        // own base, while both pointers share ownership of the same drawer.
        if (draws != nullptr)
            draws->add(std::shared_ptr<draw::node_t>(d, static_cast<draw::node_t*>(d.get())));
        if (advancers != nullptr)
            advancers->add(std::shared_ptr<advancer::node_t>(d, static_cast<advancer::node_t*>(d.get())));
    }
}

void raw_grid_box_t::prepare(draw::context_t&)
{
    if (!project(revision_, points_, projected_))
        return;
    vertices_.clear();
    std::size_t kept = 0;
    for (std::size_t first = 0; first + 4 <= projected_.size(); first += 4) {
        if (!on_screen(&projected_[first], 4))
            continue;
        // The vertices are already in screen space, matching kBoxFvf, and keep the projected z so
        // that the depth test still works.
        for (std::size_t i = 0; i < 4; ++i)
            vertices_.push_back({projected_[first + i].x, projected_[first + i].y, projected_[first + i].z, 1.0f, colour});
        ++kept;
    }
    // Quad k uses the indices 4k + {0, 1, 2, 2, 3, 0}, so quad 1 gives 4, 5, 6, 6, 7, 4. The
    // pattern depends only on k, so a smaller count just cuts the list short and only a larger one
    // rebuilds it.
    if (indices_.size() < kept * 6) {
        indices_.clear();
        for (std::size_t k = 0; k < kept; ++k)
            for (const std::size_t i : {0u, 1u, 2u, 2u, 3u, 0u})
                indices_.push_back(static_cast<std::uint16_t>(4 * k + i));
    }
    indices_.resize(kept * 6);
}

void raw_grid_box_t::draw_pass(int pass, bool depth_test, double factor)
{
    IDirect3DDevice9* device = D3D_Device();
    if (indices_.empty() || device == nullptr)
        return;
    const D3DCOLOR c = colours_[static_cast<std::size_t>(pass)];
    const double alpha = std::clamp(std::nearbyint(static_cast<double>(c >> 24) * factor), 0.0, 255.0);
    // Both passes share vertices_, so each one writes its own colour into them before drawing.
    // Alpha 95 with factor 0.5 is 47.5 and rounds to 48 in the default rounding mode.
    for (vertex_t& v : vertices_)
        v.colour = static_cast<std::uint32_t>(alpha) << 24 | (c & 0x00FFFFFFu);
    using namespace device_state;
    texture_stage_guard_t texture;
    fvf_guard_t fvf({}, kBoxFvf);
    render_state_guard_t alpha_test(D3DRS_ALPHATESTENABLE, 0);
    render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, 0);
    render_state_guard_t depth(D3DRS_ZENABLE, depth_test ? 1u : 0u);
    render_state_guard_t cull(D3DRS_CULLMODE, D3DCULL_NONE);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(vertices_.size()),
                                   static_cast<std::uint32_t>(indices_.size() / 3), indices_.data(), D3DFMT_INDEX16,
                                   vertices_.data(), sizeof(vertex_t));
}

void raw_grid_box_t::drawer_t::advance(core::frame_t& frame)
{
    if (!frame.running)
        return;
    phase += 2.0 * frame.elapsed;
    // The absolute cosine moves between 0 and 1 and repeats each time phase grows by pi. While the
    // frame is not running, phase and factor stay put and the box holds its brightness.
    factor = std::fabs(std::cos(phase));
}

grid_enclosed_t::grid_enclosed_t(const both_edge_t& area)
    : rect(area),
      texture(std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(CreateFileName(17, u"battle\\waku02b").c_str()), 1))
{
    struct quad_t {
        float outset, height;
        D3DCOLOR colour;
    };
    // The outset is counted in cells from the centre of the border cells, where 0.5 reaches the
    // cell's edge: 0.575 goes 0.375 units past it and 0.7 goes 1 unit. The last two quads have the
    // same shape and differ only in alpha, because lo draws the first two and hi the third.
    constexpr quad_t kQuads[3] = {{0.575f, 0.2f, 0x80000000u}, {0.7f, 2.0f, 0xc0ffffffu}, {0.7f, 2.0f, 0x40ffffffu}};
    for (std::size_t q = 0; q < 3; ++q) {
        const quad_t& k = kQuads[q];
        // a takes the lowest column and the highest row, and so the lowest world z; b is the
        // opposite corner. For lo (2, 3) and hi (5, 6), the first quad runs from cell point
        // (1.425, 5.575) to (4.575, 2.425).
        const D3DXVECTOR3 a = world_position_at_height(
            {static_cast<float>(rect.lo.x) - k.outset, static_cast<float>(rect.hi.z - 1) + k.outset}, k.height);
        const D3DXVECTOR3 b = world_position_at_height(
            {static_cast<float>(rect.hi.x - 1) + k.outset, static_cast<float>(rect.lo.z) - k.outset}, k.height);
        vertex_t* v = &vertices[q * 4];
        v[0] = {a.x, a.y, a.z, k.colour, 0.0f, 0.0f};
        v[1] = {a.x, a.y, b.z, k.colour, 0.0f, 1.0f};
        v[2] = {b.x, b.y, b.z, k.colour, 1.0f, 1.0f};
        v[3] = {b.x, a.y, a.z, k.colour, 1.0f, 0.0f};
    }
    lo = std::make_shared<lo_t>(this);
    hi = std::make_shared<hi_t>(this);
}

void grid_enclosed_t::attach(draw::container_t* container)
{
    if (container == nullptr)
        return;
    container->add(std::shared_ptr<draw::node_t>(lo));
    container->add(std::shared_ptr<draw::node_t>(hi));
}

namespace {

// The frame's quads are in world space: drawn with the camera snapshot's combined matrix.
void draw_frame_quads(const grid_enclosed_t& frame, std::initializer_list<std::uint16_t> indices)
{
    // Not tested for null here: both callers return early when there is no device.
    IDirect3DDevice9* device = D3D_Device();
    D3DMATRIX saved[3];
    const D3DTRANSFORMSTATETYPE kinds[3] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION};
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (int i = 0; i < 3; ++i) {
        device->GetTransform(kinds[i], &saved[i]);
        // The combined matrix goes in as the projection, so world and view must be identity or
        // they would be applied on top of it. All three are put back after the draw.
        device->SetTransform(kinds[i], i == 2 ? &camera_snapshot.stored_view_projection : &identity);
    }
    const std::vector<std::uint16_t> list(indices);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 12, static_cast<std::uint32_t>(list.size() / 3), list.data(),
                                   D3DFMT_INDEX16, frame.vertices.data(), sizeof(grid_enclosed_t::vertex_t));
    for (int i = 0; i < 3; ++i)
        device->SetTransform(kinds[i], &saved[i]);
}

}  // namespace

void grid_enclosed_t::lo_t::draw(draw::context_t&)
{
    if (D3D_Device() == nullptr)
        return;
    using namespace device_state;
    texture_stage_guard_t bound(owner->texture);
    fvf_guard_t fvf({}, kFrameFvf);
    sampler_filter_guard_t filter(D3DTEXF_LINEAR);
    render_state_guard_t depth(D3DRS_ZENABLE, 1);
    render_state_guard_t reference(D3DRS_ALPHAREF, 96);
    render_state_guard_t alpha_test(D3DRS_ALPHATESTENABLE, 1);
    {
        // The same quads are drawn twice, split by alpha. Pixels above 96 are drawn first and
        // write depth; the rest, 96 included, follow without writing it, so the faint edges of the
        // texture do not hide what is drawn behind them later.
        render_state_guard_t function(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, 1);
        draw_frame_quads(*owner, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    }
    render_state_guard_t function(D3DRS_ALPHAFUNC, D3DCMP_LESSEQUAL);
    render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, 0);
    draw_frame_quads(*owner, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
}

void grid_enclosed_t::hi_t::draw(draw::context_t&)
{
    if (D3D_Device() == nullptr)
        return;
    using namespace device_state;
    texture_stage_guard_t bound(owner->texture);
    fvf_guard_t fvf({}, kFrameFvf);
    sampler_filter_guard_t filter(D3DTEXF_LINEAR);
    // With the depth test off, the faint third quad also shows where something stands in front of
    // the frame.
    render_state_guard_t depth(D3DRS_ZENABLE, 0);
    render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, 0);
    draw_frame_quads(*owner, {8, 9, 10, 8, 10, 11});
}

}  // namespace rothmel::stratum::implement_t
