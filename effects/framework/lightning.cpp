/*
 * Builds lightning bolts, beams and electric balls as screen-space triangle strips. CEffectThunder
 * lays a curve through three points, jitters it at intervals and draws a range of its segments;
 * one subclass fades the bolt out, the other slides the range along it. CEffectBeam grows a ribbon
 * from points that age, and carries billboards at its head. CThunderBall draws nothing itself but
 * keeps spawning bolts and sparks. Bolts and beams share MakeStrips, which projects through the
 * EffectView snapshot, so that must be captured before they draw.
 */
#include "effects/framework/lightning.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/strip_batch.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"
#include "graphics/field/geometry.h"

namespace {

// Seconds between two random shapes of a volt or run.
constexpr double kVoltInterval = 0.03;

// Without member initializers: a draw's array of them is filled only over the points it reads,
// not cleared whole for every bolt.
struct strip_point_t {
    // When set, the other fields are zeros, so rhw must not be divided by.
    bool behind;
    float x, y, z, rhw;
};

// How one point of a strip looks: its colour, half width in pixels, v, and whether both vertices
// sit on the point in the tip colour.
struct strip_style_t {
    std::uint32_t colour;
    float halfWidth;
    float v;
    bool tip;
};

// Inlined by force: called apart, it wrote its point field by field and the caller read the
// point back whole before those writes could be passed on, waiting for each of a bolt's points.
[[gnu::always_inline]] inline strip_point_t Project(const EffectView& view, const D3DXVECTOR3& point)
{
    const D3DXVECTOR4 clip = ClipPoint(view, point.x, point.y, point.z);
    // A point behind the camera keeps zeros: its neighbours still read it for their direction.
    strip_point_t out{true, 0.0f, 0.0f, 0.0f, 0.0f};
    // A clip z below 0 lies before the near plane. The negated test on w also rejects NaN, so the
    // division below has a positive divisor.
    out.behind = clip.z < 0.0f || !(clip.w > 0.0f);
    if (out.behind) return out;
    out.rhw = 1.0f / clip.w;
    out.z = clip.z * out.rhw;
    // With w 2, clip x 1, offset 1 and half width 400, x becomes (0.5 + 1) * 400 = 600. The next
    // line subtracts y because screen y grows downwards.
    out.x = (clip.x * out.rhw + view.OffsetX) * view.HalfWidth;
    out.y = (view.OffsetY - clip.y * out.rhw) * view.HalfHeight;
    return out;
}

// Makes the points first..last into triangle strips, broken where a point lies behind the camera,
// and hands each to DRAW (vertices, count). The style, a (point number, projected point) ->
// strip_style_t callable, is called directly: a bolt draws every frame, and a function object
// around it cost an allocation a draw.
template <typename Style, typename Draw>
void MakeStrips(const D3DXVECTOR3* points, std::int32_t count, std::int32_t first, std::int32_t last, float u0,
                float u1, const Style& style, const Draw& draw)
{
    // Callers must keep count within kMaxBeamPoints and first..last within the points: neither
    // array below is bounds-checked.
    const EffectView& view = EffectView::Instance();
    // Only the drawn points and their neighbours, which give the strip's direction, are read.
    std::array<strip_point_t, kMaxBeamPoints> projected;
    for (std::int32_t p = std::max(first - 1, 0); p <= std::min(last + 1, count - 1); ++p)
        projected[p] = Project(view, points[p]);
    // Two vertices a point at most: on the stack, as a bolt draws every frame.
    std::array<EffectScreenVertex, 2 * kMaxBeamPoints> strip;
    std::uint32_t used = 0;
    const auto push = [&](const EffectScreenVertex& vertex) { strip[used++] = vertex; };
    // Ends the current strip. A lone point gives two vertices and no area, so anything under four
    // is dropped. With point 3 of 0..5 behind the camera, points 0..2 and 4..5 become strips of 6
    // and 4 vertices.
    const auto flush = [&] {
        if (used >= 4) draw(strip.data(), used);
        used = 0;
    };
    for (std::int32_t p = first; p <= last; ++p) {
        const strip_point_t& at = projected[p];
        if (at.behind) {
            flush();
            continue;
        }
        const strip_style_t look = style(p, at);
        // Inverting rhw gives back the clip w, which is the view depth under a perspective
        // projection.
        const std::uint32_t fog = FogSpecular(view.Fog, 1.0f / at.rhw);
        // Both vertices coincide, so the strip narrows to a point. Two are still pushed to keep
        // the left-right alternation, with u halfway between the edges.
        if (look.tip) {
            const float u = (u0 + u1) * 0.5f;
            push({at.x, at.y, at.z, at.rhw, look.colour, fog, u, look.v});
            push({at.x, at.y, at.z, at.rhw, look.colour, fog, u, look.v});
            continue;
        }
        // The direction runs from the previous point to the next; at the ends of the array the
        // point itself replaces the absent neighbour. Neighbours outside first..last count too, so
        // a partly drawn bolt keeps the edges of the whole one.
        const strip_point_t& ahead = projected[std::min(p + 1, count - 1)];
        const strip_point_t& behind = projected[std::max(p - 1, 0)];
        float dx = ahead.x - behind.x, dy = ahead.y - behind.y;
        const float length = std::sqrt(dx * dx + dy * dy + (ahead.z - behind.z) * (ahead.z - behind.z));
        // Points that coincide on screen have no direction; a horizontal one is assumed so that no
        // division by zero reaches the vertices.
        if (length > 0.0f && std::isfinite(length)) {
            dx /= length;
            dy /= length;
        } else {
            dx = 1.0f;
            dy = 0.0f;
        }
        const float h = look.halfWidth;
        // The two vertices sit on the perpendicular (-dy, dx). For a strip running right,
        // direction (1, 0), and h 3 they lie at y + 3 with u0 and y - 3 with u1.
        push({at.x - h * dy, at.y + h * dx, at.z, at.rhw, look.colour, fog, u0, look.v});
        push({at.x + h * dy, at.y - h * dx, at.z, at.rhw, look.colour, fog, u1, look.v});
    }
    flush();
}

// Draws a strip on the device at once.
struct draw_strip_t {
    IDirect3DDevice9* device;
    void operator()(const EffectScreenVertex* vertices, std::uint32_t count) const
    {
        // A strip of 6 vertices holds 4 triangles. The count is at least 4 here because flush
        // drops shorter strips. The vertices may live on the caller's stack, as the call does not
        // keep the pointer.
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, count - 2, vertices, sizeof(EffectScreenVertex));
    }
};

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha) { return (colour & 0x00FFFFFFu) | alpha << 24; }

}  // namespace

// --- CEffectThunder -------------------------------------------------------------------------------

CEffectThunder::CEffectThunder(const D3DXVECTOR3& start, const D3DXVECTOR3& middle, const D3DXVECTOR3& end,
                               float width, float jitter, float interval)
    : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Start(start),
      Middle(middle),
      End(end),
      Width(width),
      Jitter(jitter),
      Interval(interval)
{
}

CEffectThunder::~CEffectThunder()
{
    if (Texture != nullptr) Texture->Release();
}

// Makes a new random shape in Bolt from the smooth Curve. The curve is cached by segment count
// alone: moving Start, Middle or End does not rebuild it while Segments equals CachedSegments.
bool CEffectThunder::Generate()
{
    Segments = std::clamp(Segments, 1, kMaxBoltSegments);
    const std::int32_t n = Segments;
    if (n != CachedSegments) {
        CachedSegments = n;
        // The curve is two quadratic Bezier halves meeting at Middle. Their control points lie on
        // either side of Middle along End - Start, so the halves join without a kink.
        const D3DXVECTOR3 bend = (End - Start) * 0.25f;
        for (std::int32_t i = 0; i <= n; ++i) {
            // f runs over the whole bolt, t over one half. With 8 segments, point 2 has f 0.25 and
            // t 0.5, giving 0.25 p0 + 0.5 p1 + 0.25 p2; point 4 has t 0 in the second half and is
            // exactly Middle.
            const float f = static_cast<float>(i) / static_cast<float>(n);
            const bool first = f < 0.5f;
            const D3DXVECTOR3 p0 = first ? Start : Middle;
            const D3DXVECTOR3 p2 = first ? Middle : End;
            const D3DXVECTOR3 p1 = first ? Middle - bend : Middle + bend;
            const float t = first ? 2.0f * f : 2.0f * f - 1.0f;
            Curve[i] = p0 + (p1 - p0) * (2.0f * t) + (p0 - p1 * 2.0f + p2) * (t * t);
        }
    }
    // Offsets start from Curve, not from the previous Bolt, so repeated calls do not let the shape
    // drift. The end points are left out and pinned below.
    for (std::int32_t i = 1; i < n; ++i) {
        const float a = random_float_in_range(UniformFloat01Range);
        const float b = random_float_in_range(UniformFloat01Range);
        const D3DXVECTOR3 direction = DirectionFromAngles(kTwoPi * a, kTwoPi * b);
        const float c = random_float_in_range({0.0f, 1.0f});
        Bolt[i] = Curve[i] + direction * (c * Jitter);
    }
    Bolt[0] = Start;
    Bolt[n] = End;
    // Both v values move by the same amount: the texture jumps along the bolt, but its step per
    // segment stays the same.
    const float d = random_float_in_range({0.0f, 1.0f});
    VStart += d;
    VNext += d;
    return true;
}

void CEffectThunder::RegenerateOnInterval(double dt)
{
    if (Interval == 0.0) return;
    // Elapsed already includes dt, so this asks whether the frame crossed an interval boundary.
    // With interval 0.03, elapsed 0.07 and dt 0.02 the floors are 2 and 1, and a new shape is
    // made. A long frame that crosses several boundaries still makes just one.
    if (std::floor(Elapsed / Interval) != std::floor(std::max(0.0, Elapsed - dt) / Interval)) Generate();
}

bool CEffectThunder::Update(double dt)
{
    RegenerateOnInterval(dt);
    return true;
}

// Zero for jitter or segments means derive it from the length, at one segment per five widths.
// Length 20 and width 0.5 give jitter 1 and 8 segments. The whole bolt is made drawable and
// generated at once, so Draw finds a curve matching Segments.
void CEffectThunder::FitToLength(float jitter, std::int32_t segments)
{
    const float length = Distance(Start, Middle) + Distance(End, Middle);
    Jitter = jitter != 0.0f ? jitter : length * Width / 10.0f;
    if (segments != 0) {
        Segments = segments;
    } else {
        // A bolt without width (or of no finite length) is one segment.
        const float fitted = Width > 0.0f ? length / Width / 5.0f : 1.0f;
        Segments = std::isfinite(fitted) ? static_cast<std::int32_t>(std::clamp(fitted, 1.0f, 32.0f)) : 1;
    }
    Segments = std::clamp(Segments, 1, kMaxBoltSegments);
    LastDrawn = Segments;
    Generate();
}

bool CEffectThunder::Draw()
{
    const std::int32_t n = Segments;
    // Segments changed without a Generate would read points that were not computed for that count.
    if (n != CachedSegments || n < 1) return false;
    // Both limits are brought into 0..n with first not above last, and the corrected values are
    // kept in the fields. An empty range is a successful draw of nothing.
    FirstDrawn = std::max(0, std::min(FirstDrawn, LastDrawn));
    LastDrawn = std::max(std::min(n, LastDrawn), FirstDrawn);
    if (FirstDrawn >= LastDrawn) return true;
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return false;
    // Half width in pixels at depth 1; multiplying by rhw shrinks it with distance. Pixel scale
    // 600 and width 0.2 give 120, or 12 pixels to each side at w 10.
    const float scale = EffectView::Instance().PixelScale * Width;
    const float vStep = VNext - VStart;
    const auto style = [&](std::int32_t p, const strip_point_t& at) -> strip_style_t {
        // v counts from the first drawn point, not from point 0, so the texture travels with a
        // moving range.
        const float v = VStart + vStep * static_cast<float>(p - FirstDrawn);
        const bool tip = Taper && (p == FirstDrawn || p == LastDrawn);
        return {tip ? TipColor : Color, at.rhw * scale, v, tip};
    };
    // While the strip batch is handling this task, the strips are queued with their texture and
    // depth setting, and no device state is touched here.
    if (StripBatchTask() == this) {
        QueueBolt({Texture, DepthTest});
        MakeStrips(Bolt.data(), n + 1, FirstDrawn, LastDrawn, EdgeU0, EdgeU1, style, QueueStrip);
        return true;
    }
    BindEffectTexture(Texture);
    device->SetFVF(kEffectScreenFvf);
    rothmel::device_state::render_state_guard_t zEnable(D3DRS_ZENABLE, DepthTest ? 1u : 0u,
                                                        rothmel::device_state::set_when::read);
    MakeStrips(Bolt.data(), n + 1, FirstDrawn, LastDrawn, EdgeU0, EdgeU1, style, draw_strip_t{device});
    return true;
}

// --- CLightningVolt and CLightningRun -------------------------------------------------------------

CLightningVolt::CLightningVolt(const D3DXVECTOR3& start, const D3DXVECTOR3& middle, const D3DXVECTOR3& end,
                               float width, float jitter, std::int32_t segments, double lifetime)
    : CEffectThunder(start, middle, end, width, 0.0f, static_cast<float>(kVoltInterval)), Lifetime(lifetime)
{
    FitToLength(jitter, segments);
}

bool CLightningVolt::Update(double dt)
{
    RegenerateOnInterval(dt);
    if (Elapsed > Lifetime) return false;
    // Loaded at the first update, so a texture the creator has set takes precedence and the layer
    // may still be changed after construction.
    if (Texture == nullptr) LoadEffectTexture(Texture, Layer == 6 ? u"thunder_10" : u"thunder_00");
    // Opacity falls linearly to zero: halfway through the lifetime alpha is 127. A lifetime of
    // zero counts as fully elapsed, which avoids the division.
    const double f = Lifetime > 0.0 ? Elapsed / Lifetime : 1.0;
    const auto alpha = static_cast<std::uint32_t>(std::clamp((1.0 - f) * 255.0, 0.0, 255.0));
    Color = WithAlpha(Color, alpha);
    TipColor = WithAlpha(TipColor, alpha);
    // In the last fifth of its life the bolt keeps its last shape while it fades; a zero interval
    // turns regeneration off.
    if (f > 0.8) Interval = 0.0;
    return true;
}

CLightningRun::CLightningRun(const D3DXVECTOR3& start, const D3DXVECTOR3& middle, const D3DXVECTOR3& end,
                             float width, float jitter, std::int32_t segments, double lifetime, float tail)
    : CEffectThunder(start, middle, end, width, 0.0f, static_cast<float>(kVoltInterval)), Lifetime(lifetime), Tail(tail)
{
    FitToLength(jitter, segments);
}

bool CLightningRun::Update(double dt)
{
    if (Elapsed > Lifetime) return false;
    const float f = Lifetime > 0.0 ? static_cast<float>(Elapsed / Lifetime) : 1.0f;
    // Tail is a fraction of the bolt's length. The head runs to 1 + Tail so that the tail also
    // leaves the far end. With tail 0.5, 10 segments and f 0.5 the head is 0.75 and segments 2 to
    // 7 are drawn; at f 1 both limits are 10 and nothing is.
    const float head = f * (1.0f + Tail);
    const auto n = static_cast<float>(Segments);
    // A broken tail or lifetime (NaN) draws nothing rather than an undefined segment.
    const auto segment = [n](float at) { return at != at ? 0 : static_cast<std::int32_t>(std::clamp(at, 0.0f, n)); };
    FirstDrawn = segment((head - Tail) * n);
    LastDrawn = segment(head * n);
    RegenerateOnInterval(dt);
    return true;
}

CLightningRun* NewLightningRun(std::u16string_view texture, const D3DXVECTOR3& start, float tail,
                               const D3DXVECTOR3& middle, const D3DXVECTOR3& end, float width, float jitter,
                               std::int32_t segments, double lifetime)
{
    // The constructor already registers the run; the texture and taper follow before the
    // single-threaded task loop can draw it.
    auto* run = new CLightningRun(start, middle, end, width, jitter, segments, lifetime, tail);
    LoadEffectTexture(run->Texture, texture);
    run->Taper = true;
    return run;
}

// --- CEffectBeam ----------------------------------------------------------------------------------

CEffectBeam::CEffectBeam(std::uint32_t colour, bool fade, double pointLifetime, float width, float vScroll)
    : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Color(colour),
      Width(width),
      PointLifetime(pointLifetime),
      VScroll(vScroll),
      Fade(fade)
{
}

// Whoever shares Link reads null once the beam is gone.
CEffectBeam::~CEffectBeam()
{
    *Link = nullptr;
    if (Texture != nullptr) Texture->Release();
}

// Width is half the ribbon, so 2 * Width spans U0 to U1 and v advances at the same scale, which
// keeps the texture undistorted. With U 0 to 1, width 0.5 and points 2 apart, v grows by 2.
float CEffectBeam::VStep(const D3DXVECTOR3& from, const D3DXVECTOR3& to) const
{
    // A beam without width keeps its texture still along the ribbon.
    return Width > 0.0f ? Distance(from, to) * (U1 - U0) / (2.0f * Width) : 0.0f;
}

void CEffectBeam::AddPoint(const D3DXVECTOR3& point)
{
    if (Newest < 0) {
        Newest = 0;
        // The first point starts at full age, so with a positive lifetime it is drawn with no
        // alpha or no width and the ribbon begins from nothing. It also counts as expired: a beam
        // left with this point alone and no children ends at its next update.
        Ages[0] = PointLifetime;
        Points[0] = point;
        V[0] = 0.0f;
        Finished = false;
        return;
    }
    // When full, the oldest point is dropped and the three arrays shift together, as they share
    // one index. Newest stays on the last slot.
    if (Newest == kMaxBeamPoints - 1) {
        std::move(Ages.begin() + 1, Ages.end(), Ages.begin());
        std::move(Points.begin() + 1, Points.end(), Points.begin());
        std::move(V.begin() + 1, V.end(), V.begin());
    } else {
        ++Newest;
    }
    Ages[Newest] = 0.0;
    Points[Newest] = point;
    V[Newest] = V[Newest - 1] + VStep(Points[Newest - 1], point);
}

// Drags the newest point without adding one. Its age stays, while v is recomputed so that the
// texture does not stretch. Before the first AddPoint this does nothing.
void CEffectBeam::MoveHead(const D3DXVECTOR3& point)
{
    if (Newest < 0) return;
    Points[Newest] = point;
    if (Newest >= 1) V[Newest] = V[Newest - 1] + VStep(Points[Newest - 1], point);
}

void CEffectBeam::AddChild(CBillboard* particle)
{
    if (particle != nullptr) Children.emplace_back(particle);
}

bool CEffectBeam::Update(double dt)
{
    if (Newest >= 0) {
        std::int32_t expired = 0;
        for (std::int32_t p = 0; p <= Newest; ++p) {
            // Expired points stay in the arrays but no longer age or scroll. The beam counts as
            // finished only when they have all expired, and new points put that off.
            if (Ages[p] >= PointLifetime) {
                ++expired;
            } else {
                Ages[p] += dt;
                V[p] += VScroll * static_cast<float>(dt);
            }
        }
        Finished = expired == Newest + 1;
    }
    for (auto& child : Children) {
        if (child == nullptr) continue;
        // Children run on the beam's clock, so one added late starts partway through its
        // animation.
        child->Elapsed = Elapsed;
        if (!child->Update(dt)) child.reset();
    }
    // Ended children leave null entries until the last one is gone, which is why the loops test
    // for null.
    if (std::all_of(Children.begin(), Children.end(), [](const auto& c) { return c == nullptr; })) Children.clear();
    return !(Finished && Children.empty());
}

bool CEffectBeam::Draw()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return false;
    using namespace rothmel::device_state;
    if (Newest >= 1) {
        BindEffectTexture(Texture);
        device->SetFVF(kEffectScreenFvf);
        render_state_guard_t zEnable(D3DRS_ZENABLE, DepthTest ? 1u : 0u, set_when::read);
        const float scale = EffectView::Instance().PixelScale * Width;
        const auto style = [&](std::int32_t p, const strip_point_t& at) -> strip_style_t {
            const double a = Ages[p], t = PointLifetime, e = Elapsed;
            std::uint32_t colour = Color;
            float h = at.rhw * scale;
            if (Fade) {
                // While the beam is younger than a point's lifetime, its own age limits the fade.
                // With lifetime 1, elapsed 0.4 and age 0.1, k is 0.3 and the alpha share 0.6.
                // Later k is 1 - a / t, so points stay fully opaque until half their lifetime. A
                // lifetime of zero gives 0 without dividing.
                const double k = e < t ? (e - a) / t : t > a ? 1.0 - a / t : 0.0;
                const double share = std::clamp(2.0 * k, 0.0, 1.0);
                colour = WithAlpha(Color, static_cast<std::uint32_t>((Color >> 24) * share));
            } else if (t > 0.0) {
                // Without fading the ribbon narrows instead: a point at half its lifetime has half
                // the width.
                h *= static_cast<float>(std::max(0.0, 1.0 - a / t));
            }
            return {colour, h, V[p], false};
        };
        MakeStrips(Points.data(), Newest + 1, 0, Newest, U0, U1, style, draw_strip_t{device});
    }
    // Children need only a head position, so they are drawn even when a single point makes no
    // ribbon.
    if (Newest < 0 || Children.empty()) return true;
    render_state_guard_t zEnable(D3DRS_ZENABLE, DepthTest ? 1u : 0u, set_when::read);
    for (auto& child : Children) {
        if (child == nullptr) continue;
        child->Position = Points[Newest];
        child->Draw();
        // Set after the first draw, so only the second, at three quarters of the size, gets the
        // fourfold modulation and forms a bright core. The sizes are put back afterwards, or the
        // child would shrink every frame.
        stage_state_guard_t core({0, D3DTSS_COLOROP}, D3DTOP_MODULATE4X, set_when::read);
        const float size[2] = {child->Size[0], child->Size[1]};
        child->Size[0] *= 0.75f;
        child->Size[1] *= 0.75f;
        child->Draw();
        child->Size[0] = size[0];
        child->Size[1] = size[1];
    }
    return true;
}

// --- CThunderBall ---------------------------------------------------------------------------------

namespace {

constexpr double kThunderBallStep = 0.015;
constexpr double kVoltLifetime = static_cast<double>(0.7f);

}  // namespace

// Widths, jitter and spark sizes are given for radius 18, where Scale is 1; a radius of 9 halves
// them.
CThunderBall::CThunderBall(const D3DXVECTOR3& position, float radius, float widthFactor, bool blue, double duration)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Duration(duration),
      Position(position),
      Radius(radius),
      WidthFactor(widthFactor),
      Scale(radius / 18.0f),
      Blue(blue)
{
}

bool CThunderBall::Update(double dt)
{
    // Counts the whole steps crossed in this frame, so the spawn rate does not depend on the frame
    // rate. Elapsed 0.05 with dt 0.03 gives 3 - 1 = 2 steps.
    const double before = std::max(0.0, Elapsed - dt);
    const auto steps = static_cast<std::uint32_t>(static_cast<std::uint64_t>(Elapsed / kThunderBallStep) -
                                                  static_cast<std::uint64_t>(before / kThunderBallStep));
    // A ball of no finite duration would throw bolts to nowhere: it ends at once.
    if (!std::isfinite(Duration)) return false;
    // The ball ends by volt count, not by time. Duration 2 allows 70 volts, reached after about
    // 1.05 seconds at one per 0.015. The test follows the throw, so even a limit of zero lets one
    // volt out.
    const double limit = std::trunc(std::clamp(Duration * 35.0, 0.0, 4.0e9));
    for (std::uint32_t i = 0; i < steps; ++i) {
        ThrowVolt(i, dt);
        if (Sparks != 0) {
            ThrowSpark();
            ThrowSpark();
        }
        ++BoltCount;
        if (BoltCount >= limit) return false;
    }
    return true;
}

void CThunderBall::ThrowVolt(std::uint32_t step, double dt)
{
    const float width = (random_float_in_range({0.0f, 1.0f}) * 0.39999998f + 0.6f) * Scale * WidthFactor;
    const float jitter = (random_float_in_range({0.0f, 1.0f}) * 0.40000009f + 1.8f) * Scale;
    // Gives 5 to 8 segments.
    const std::int32_t segments = 5 + RandomInt({0, 2147483647}) % 4;
    const double grown = (static_cast<double>(step) * 0.03 + (Elapsed - dt)) / (Duration * 0.5);
    // A ball of no duration reaches its full radius at once.
    const auto growth = std::isfinite(grown) ? static_cast<float>(std::pow(std::max(0.0, grown), 0.25)) : 1.0f;
    const D3DXVECTOR3 end = Position + RandomDirection() * (Radius * Scale * growth);
    // Middle is the midpoint, so the base curve is straight and only the jitter makes it ragged.
    // The volt registers itself, so no pointer is kept. For a blue ball the texture stays null
    // here and the volt picks its own at its first update.
    auto* volt = new CLightningVolt(Position, (Position + end) * 0.5f, end, width, jitter, segments, kVoltLifetime);
    volt->Taper = true;
    volt->DepthTest = false;
    if (!Blue) LoadEffectTexture(volt->Texture, u"thunder_04");
}

// Each spark starts at the ball's centre, lives 0.5 to 0.8 seconds and gets a target 1 to 17 units
// away, times Scale.
void CThunderBall::ThrowSpark() const
{
    const double lifetime = Random01() * 0.3 + 0.5;
    const float size = (random_float_in_range({0.0f, 1.0f}) * 1.6000001f + 0.8f) * Scale;
    const float distance = (random_float_in_range({0.0f, 1.0f}) * 16.0f + 1.0f) * Scale;
    const std::uint32_t colour = Blue ? 0xFF6464C8u : 0xFFC86432u;
    auto* spark = RegisterTexturedPrimitive(
        u"ball_02", new CBillboard(PrimitiveDesc(Position, D3DXVECTOR2(size, size), colour), lifetime, 5));
    if (spark == nullptr) return;
    spark->DepthTest = false;
    const D3DXVECTOR3 to = Position + RandomDirection() * distance;
    spark->SetChannel(kChannelPosition, AnimLerp3, EaseSqrt, {to.x, to.y, to.z});
    spark->SetChannel(kChannelAlpha, AnimEnvelope1, EaseRandomBlink, {0.0f}, {1.0f});
}

// The ball takes a task slot in its constructor, so it runs even if the caller drops the pointer.
CThunderBall* NewThunderBall(const D3DXVECTOR3& position, float radius, float widthFactor, bool blue, double duration)
{
    return new CThunderBall(position, radius, widthFactor, blue, duration);
}
