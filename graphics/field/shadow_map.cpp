/*
 * Renders a directional light's shadows in two passes: casters go into a depth texture seen from
 * the light, then receivers are drawn again from the camera and multiplied into the image.
 * BeginScene derives the light's matrices by clipping the view frustum to the receiver bounds,
 * extending that body toward the light and fitting a warped projection around it. The depth pass
 * and the receiving pass then run between BeginScene and EndScene, each closed by its own End
 * method. Each Begin method stores its matrices in the shared view, projection and viewProjection
 * members, from which SetObjectMatrices builds the per-object shader matrices, so the same call
 * serves both passes.
 */
#include "graphics/field/shadow_map.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/geometry.h"

using rothmel::gfx::SafeRelease;

namespace {

// The states the passes change, saved by BeginScene and put back by EndScene in this order.
constexpr D3DRENDERSTATETYPE kSavedStates[11] = {
    D3DRS_FOGENABLE,      D3DRS_SPECULARENABLE,  D3DRS_LIGHTING,         D3DRS_DITHERENABLE,
    D3DRS_ZENABLE,        D3DRS_ZWRITEENABLE,    D3DRS_ALPHATESTENABLE,  D3DRS_ALPHABLENDENABLE,
    D3DRS_SRCBLEND,       D3DRS_DESTBLEND,       D3DRS_CULLMODE,
};

// Below this the view looks along the light, and the warp has no depth to work with.
constexpr double kParallelSine = 1e-6;
// The warp's near plane distance at sinγ = 1.
constexpr double kWarpNear = 10.0;

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

void SetStates(IDirect3DDevice9* device, std::initializer_list<std::pair<D3DRENDERSTATETYPE, std::uint32_t>> states)
{
    for (const auto& [state, value] : states) {
        device->SetRenderState(state, value);
    }
}

struct box_t {
    D3DXVECTOR3 min{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 max{0.0f, 0.0f, 0.0f};
};

// The box of the points transformed by m; all zero for no points.
box_t TransformedBox(const std::vector<D3DXVECTOR3>& points, const D3DXMATRIX& m)
{
    box_t box;
    for (std::size_t i = 0; i < points.size(); ++i) {
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &points[i], &m);
        // The first point seeds both corners. Growing the zero box instead would pull the origin
        // in: points with x from 5 to 9 would give 0 to 9.
        if (i == 0) {
            box.min = box.max = p;
        } else {
            D3DXVec3Minimize(&box.min, &box.min, &p);
            D3DXVec3Maximize(&box.max, &box.max, &p);
        }
    }
    return box;
}

// The light-space perspective along y that spreads the near part of the view over more texels.
D3DXMATRIX WarpMatrix(double n, double f)
{
    D3DXMATRIX w = Identity();
    w._22 = static_cast<float>((f + n) / (f - n));
    w._24 = 1.0f;
    w._42 = static_cast<float>(-2.0 * f * n / (f - n));
    w._44 = 0.0f;
    return w;
}

// The first format the device takes for a render-target texture.
HRESULT ShadowFormat(D3DFORMAT& format)
{
    if (d3dApplication == nullptr || d3dApplication->d3d == nullptr) {
        return E_FAIL;
    }
    D3DDISPLAYMODE mode{};
    d3dApplication->d3d->GetAdapterDisplayMode(d3dApplication->adapter, &mode);
    HRESULT hr = E_FAIL;
    // The 16-bit format is tried first. If neither passes, the last check's failure is returned
    // and format keeps the caller's value.
    for (D3DFORMAT candidate : {D3DFMT_R16F, D3DFMT_R32F}) {
        hr = d3dApplication->d3d->CheckDeviceFormat(d3dApplication->adapter, d3dApplication->deviceType, mode.Format,
                                                    D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, candidate);
        if (SUCCEEDED(hr)) {
            format = candidate;
            return hr;
        }
    }
    return hr;
}

// Where a ray from p along dir leaves the box (slab method), when it meets it at all.
bool RayLeavesBox(const D3DXVECTOR3& p, const D3DXVECTOR3& dir, const D3DXVECTOR3& min, const D3DXVECTOR3& max,
                  D3DXVECTOR3& exit)
{
    // near and far bound the stretch of the ray inside all slabs handled so far. From x = 2 along
    // +1 through the slab 0 to 10, t1 is -2 and t2 is 8. A start inside the box therefore has a
    // negative near, and far is the way out.
    double near = -std::numeric_limits<double>::infinity();
    double far = std::numeric_limits<double>::infinity();
    for (int axis : {2, 1, 0}) {
        const double origin = (&p.x)[axis];
        const double d = (&dir.x)[axis];
        const double lo = (&min.x)[axis];
        const double hi = (&max.x)[axis];
        // A ray parallel to the slab never crosses its planes, so it only has to start between
        // them; dividing by zero here could produce NaN.
        if (d == 0.0) {
            if (origin < lo || origin > hi) return false;
            continue;
        }
        double t1 = (lo - origin) / d;
        double t2 = (hi - origin) / d;
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        // An empty stretch means the ray misses the box, and a negative far means the box lies
        // wholly behind the start.
        if (near > far || far < 0.0) return false;
    }
    exit = D3DXVECTOR3(static_cast<float>(p.x + dir.x * far), static_cast<float>(p.y + dir.y * far),
                       static_cast<float>(p.z + dir.z * far));
    return true;
}

// Two faces sharing an edge each compute its cut point, walking the edge in opposite directions,
// so rounding can make the results differ. The tolerance per axis is a thousandth of a's
// coordinate but at least 0.001: 0.5 at 500, and 0.001 at 0.2.
bool SamePoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    for (int axis = 0; axis < 3; ++axis) {
        const float u = (&a.x)[axis];
        const float v = (&b.x)[axis];
        if (std::fabs(u - v) > std::max(0.001f * std::fabs(u), 0.001f)) return false;
    }
    return true;
}

using segment_t = std::pair<D3DXVECTOR3, D3DXVECTOR3>;

// The cut segments chained end to end into the face that closes the cut.
std::vector<D3DXVECTOR3> ChainSegments(std::vector<segment_t> segments)
{
    std::vector<D3DXVECTOR3> face;
    // The list must not be empty; ClipPolyhedron passes at least three segments. A closed chain
    // ends on its starting point again, so three segments give four points.
    segment_t current = segments.back();
    segments.pop_back();
    face.push_back(current.first);
    face.push_back(current.second);
    while (!segments.empty()) {
        auto next = std::find_if(segments.begin(), segments.end(), [&](const segment_t& s) {
            return SamePoint(s.first, current.second) || SamePoint(s.second, current.second);
        });
        // With no segment touching the open end, the face is left as far as it got.
        if (next == segments.end()) break;
        // The segment is turned so that its second point is the new open end, and copied before
        // the erase invalidates next.
        current = SamePoint(next->first, current.second) ? *next : segment_t{next->second, next->first};
        segments.erase(next);
        face.push_back(current.second);
    }
    return face;
}

// The device's view frustum as its six faces.
polyhedron_t ViewFrustum()
{
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &d3dApplication->view, &d3dApplication->projection);
    D3DXMATRIX inverse;
    // A singular matrix gives no faces, which leaves the focus body empty and makes BeginScene
    // skip the warp.
    if (D3DXMatrixInverse(&inverse, nullptr, &viewProjection) == nullptr) return {};
    D3DXVECTOR3 c[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sides: i = 5 is x = 1, y = -1, z = 1. Direct3D clip depth runs
        // from 0 to 1, unlike x and y.
        const D3DXVECTOR3 clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : 0.0f);
        D3DXVec3TransformCoord(&c[i], &clip, &inverse);
    }
    // Corners are listed around each face's rim, hence 0, 1, 3, 2. Index order would cross the
    // quad, and the clipper would cut its diagonals instead of its edges.
    return {{c[0], c[1], c[3], c[2]}, {c[4], c[6], c[7], c[5]}, {c[0], c[2], c[6], c[4]},
            {c[1], c[5], c[7], c[3]}, {c[0], c[4], c[5], c[1]}, {c[2], c[3], c[7], c[6]}};
}

} // namespace

// Keeps the part of a convex body where normal · p is at most d; points on the plane count as
// inside. Each face is clipped on its own, and the segments cut from the faces are joined into a
// new one that closes the hole. A body wholly outside ends up empty.
void ClipPolyhedron(polyhedron_t& body, const D3DXVECTOR3& normal, float d)
{
    std::vector<segment_t> cuts;
    polyhedron_t kept;
    for (const std::vector<D3DXVECTOR3>& face : body) {
        if (face.size() < 3) continue;
        std::vector<D3DXVECTOR3> out;
        std::vector<D3DXVECTOR3> cut;
        for (std::size_t i = 0; i < face.size(); ++i) {
            const D3DXVECTOR3& a = face[i];
            const D3DXVECTOR3& b = face[(i + 1) % face.size()];
            const bool aOut = D3DXVec3Dot(&normal, &a) - d > 0.0f;
            const bool bOut = D3DXVec3Dot(&normal, &b) - d > 0.0f;
            if (!aOut) out.push_back(a);
            if (aOut == bOut) continue;
            const D3DXVECTOR3 ab = b - a;
            const float denominator = D3DXVec3Dot(&normal, &ab);
            if (denominator == 0.0f) continue;
            // With normal (1, 0, 0), d = 4, a.x = 1 and b.x = 7, t is 3 / 6 = 0.5 and the new
            // point has x = 4.
            const float t = (d - D3DXVec3Dot(&normal, &a)) / denominator;
            if (t < 0.0f || t > 1.0f) continue;
            const D3DXVECTOR3 p = a + ab * t;
            out.push_back(p);
            cut.push_back(p);
        }
        // A plane crosses the rim of a convex face at two points, so a face adds at most one
        // segment.
        if (cut.size() >= 2) cuts.emplace_back(cut[0], cut[1]);
        if (!out.empty()) kept.push_back(std::move(out));
    }
    // Fewer than three segments cannot enclose an area, as when the plane misses the body, so no
    // closing face is added.
    if (cuts.size() >= 3) kept.push_back(ChainSegments(std::move(cuts)));
    body = std::move(kept);
}

// The returned points are only good for bounding: corners shared between faces appear more than
// once. An empty result means there is no application object or nothing of the frustum was left.
std::vector<D3DXVECTOR3> ComputeFocusBody(const D3DXVECTOR3& min, const D3DXVECTOR3& max, const D3DXVECTOR3& light)
{
    if (d3dApplication == nullptr) return {};
    polyhedron_t body = ViewFrustum();
    // Each plane is given by an outward normal and a distance. With min.y = -20 this one keeps -y
    // <= 20, that is y >= -20.
    ClipPolyhedron(body, D3DXVECTOR3(0.0f, -1.0f, 0.0f), std::fabs(min.y));
    ClipPolyhedron(body, D3DXVECTOR3(0.0f, 1.0f, 0.0f), std::fabs(max.y));
    ClipPolyhedron(body, D3DXVECTOR3(-1.0f, 0.0f, 0.0f), std::fabs(min.x));
    ClipPolyhedron(body, D3DXVECTOR3(1.0f, 0.0f, 0.0f), std::fabs(max.x));
    ClipPolyhedron(body, D3DXVECTOR3(0.0f, 0.0f, 1.0f), std::fabs(max.z));
    ClipPolyhedron(body, D3DXVECTOR3(0.0f, 0.0f, -1.0f), std::fabs(min.z));
    std::vector<D3DXVECTOR3> points;
    for (const std::vector<D3DXVECTOR3>& face : body) points.insert(points.end(), face.begin(), face.end());
    const D3DXVECTOR3 towardLight = -light;
    // The count is fixed before the loop appends to the list, so the added exit points are not
    // extended in turn. They bring in casters that stand between the visible body and the light,
    // even when the camera does not see them.
    const std::size_t corners = points.size();
    for (std::size_t i = 0; i < corners; ++i) {
        D3DXVECTOR3 exit;
        if (RayLeavesBox(points[i], towardLight, min, max, exit)) points.push_back(exit);
    }
    return points;
}

// Identity also stands for a stage whose texture transform is disabled, a failed read and a
// missing device, so the shader can multiply by the result in every case.
D3DXMATRIX StageTextureMatrix(std::uint32_t stage)
{
    D3DXMATRIX m = Identity();
    IDirect3DDevice9* device = D3D_Device();
    std::uint32_t flags = 0;
    if (device != nullptr && SUCCEEDED(device->GetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, &flags)) &&
        flags != 0) {
        device->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &m);
    }
    return m;
}

SShadowMap::SShadowMap()
    : lightProjection(Identity()), lightView(Identity()), view(Identity()), projection(Identity()),
      viewProjection(Identity())
{
}

SShadowMap::~SShadowMap()
{
    ReleaseSavedTargets();
    // An effect still active has to be ended before its reference is dropped.
    if (effect != nullptr && D3D_ActiveShader() == effect) effect->End();
    ReleaseTextureRef(texture);
    if (depthSurface != nullptr) depthSurface->Release();
    if (effect != nullptr) effect->Release();
}

// Returns the references that GetRenderTarget and GetDepthStencilSurface took in BeginDepthPass.
void SShadowMap::ReleaseSavedTargets()
{
    SafeRelease(savedTarget_);
    SafeRelease(savedDepth_);
}

HRESULT SShadowMap::Create(std::uint32_t width, std::uint32_t height)
{
    D3DFORMAT format = D3DFMT_UNKNOWN;
    HRESULT hr = ShadowFormat(format);
    // The format is settled before anything is released, so a device that takes neither format
    // leaves the present texture in place.
    if (FAILED(hr)) return hr;
    ReleaseTextureRef(texture);
    hr = D3D_CreateTexture(&texture, width, height, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
    if (FAILED(hr)) return hr;
    D3D_SetName(texture, u"SHADOWMAP");
    if (depthSurface != nullptr) {
        depthSurface->Release();
        depthSurface = nullptr;
    }
    if (D3D_Device() == nullptr) return E_FAIL;
    depthSurface = new D3DSurface();
    // The depth surface gets the texture's size because both are bound together in the depth pass.
    hr = depthSurface->CreateDepthStencilSurface(width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, true);
    if (FAILED(hr)) {
        rothmel::graphics::LogResult("D3DSurface::CreateDepthStencilSurface", hr);
        depthSurface->Release();
        depthSurface = nullptr;
        return hr;
    }
    depthSurface->name = u"SHADOWDEPTH";
    return hr;
}

HRESULT SShadowMap::BeginScene()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr || effect == nullptr || effect->effect == nullptr) return E_FAIL;
    // Saved before either pass changes a state; EndScene depends on this having run.
    for (std::size_t i = 0; i < savedStates_.size(); ++i) device->GetRenderState(kSavedStates[i], &savedStates_[i]);
    effect->effect->SetTechnique(kShadowTechnique);

    const D3DXVECTOR3 eye = d3dApplication->eye;
    D3DXVECTOR3 v = d3dApplication->lookAt - eye;
    D3DXVec3Normalize(&v, &v);
    D3DXVECTOR3 l;
    D3DXVec3Normalize(&l, reinterpret_cast<const D3DXVECTOR3*>(&light.Direction));
    // The stored bounds themselves are widened to hold the eye and stay so after the call.
    D3DXVec3Minimize(&receiverMin, &receiverMin, &eye);
    D3DXVec3Maximize(&receiverMax, &receiverMax, &eye);
    const std::vector<D3DXVECTOR3> body = ComputeFocusBody(receiverMin, receiverMax, l);

    D3DXVECTOR3 side;
    D3DXVECTOR3 up;
    // The two cross products leave the part of v square to l, so light-space y follows the view
    // direction across the light. For l = (0, -1, 0) and v = (0.6, -0.8, 0) up is (0.6, 0, 0). Its
    // length is the sine of the angle between them, which vanishes when both are parallel.
    D3DXVec3Cross(&side, &l, &v);
    D3DXVec3Cross(&up, &side, &l);
    if (D3DXVec3Length(&up) < kParallelSine) {
        // Along the light the view gives no up: the camera's own, made square to the light.
        PerpendicularDirection(&up, l, d3dApplication->up);
    }
    D3DXVec3Normalize(&up, &up);
    D3DXVECTOR3 at = eye + l;
    D3DXMatrixLookAtLH(&lightView, &eye, &at, &up);

    // This first box, taken without the warp, supplies the body's extent along y, from which the
    // warp's planes are computed.
    box_t box = TransformedBox(body, lightView);
    D3DXMATRIX warp = Identity();
    const double cosine = D3DXVec3Dot(&v, &l);
    const double sine = std::sqrt(std::max(0.0, 1.0 - cosine * cosine));
    // Looking along the light the warp has nothing to spread: the plain fit stays.
    if (!body.empty() && sine > kParallelSine) {
        const double zn = kWarpNear / sine;
        const double depth = std::fabs(static_cast<double>(box.max.y) - box.min.y);
        // With sine = 1 and depth = 80, zn is 10 and n is (sqrt(90 * 10) + 10) / 1 = 40, so f is
        // 120. A smaller sine raises n, which brings n and f closer in ratio and weakens the warp.
        const double n = (std::sqrt((depth * sine + zn) * zn) + zn) / sine;
        const double f = n + depth;
        // The light's view moves back along up by n - 10, 30 units in that example, which puts the
        // plane y = n 10 units ahead of the eye.
        const D3DXVECTOR3 back = eye - up * static_cast<float>(n - kWarpNear);
        at = back + l;
        D3DXMatrixLookAtLH(&lightView, &back, &at, &up);
        warp = WarpMatrix(n, f);
        D3DXMATRIX warped;
        D3DXMatrixMultiply(&warped, &lightView, &warp);
        // Measured again because both the view position and the warp changed; the fit must enclose
        // the points after the perspective divide.
        box = TransformedBox(body, warped);
    }
    D3DXMATRIX fit;
    D3DXMatrixOrthoOffCenterLH(&fit, box.min.x, box.max.x, box.min.y, box.max.y, box.min.z, box.max.z);
    // Warp first, then fit. The light's view stays separate, and users multiply by lightView
    // before lightProjection.
    D3DXMatrixMultiply(&lightProjection, &warp, &fit);
    return effect->Begin();
}

HRESULT SShadowMap::BeginDepthPass()
{
    IDirect3DDevice9* device = D3D_Device();
    if (texture == nullptr || device == nullptr || effect == nullptr || effect->effect == nullptr) return E_FAIL;
    // A saved depth surface marks a pass still open. It is closed first, or the shadow map itself
    // would be saved as the target to return to.
    if (savedDepth_ != nullptr) EndDepthPass();
    // Read before the target changes, because Direct3D 9 resets the viewport when render target 0
    // is set.
    device->GetViewport(&savedViewport_);
    HRESULT hr = device->GetRenderTarget(0, &savedTarget_);
    if (FAILED(hr)) return hr;
    hr = device->GetDepthStencilSurface(&savedDepth_);
    if (FAILED(hr)) {
        ReleaseSavedTargets();
        return hr;
    }
    D3D_SetRenderTarget(texture);
    device->SetDepthStencilSurface(depthSurface != nullptr ? depthSurface->surface : nullptr);
    D3D_SetViewport(D3DVIEWPORT9{0, 0, texture->surfaceWidth, texture->surfaceHeight, 0.0f, 1.0f});
    // Clear is confined to the viewport, so it follows the viewport change. Texels that no caster
    // covers keep 1.0, the far depth.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFFu, 1.0f, 0);
    // The depth program writes opaque texels (it discards the rest): blending would only read
    // back what it overwrites.
    SetStates(device, {{D3DRS_FOGENABLE, 0}, {D3DRS_SPECULARENABLE, 0}, {D3DRS_LIGHTING, 0},
                       {D3DRS_DITHERENABLE, 0}, {D3DRS_ZENABLE, 1}, {D3DRS_ZWRITEENABLE, 1},
                       {D3DRS_ALPHATESTENABLE, 0}, {D3DRS_ALPHABLENDENABLE, 0},
                       {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}});
    // From here to BeginReceive the shared matrices are the light's, so SetObjectMatrices places
    // objects as the light sees them.
    projection = lightProjection;
    effect->effect->SetMatrix("mP", &lightProjection);
    view = lightView;
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    return effect->effect->BeginPass(kShadowDepthPass);
}

HRESULT SShadowMap::EndDepthPass()
{
    IDirect3DDevice9* device = D3D_Device();
    if (savedDepth_ == nullptr || device == nullptr) return E_FAIL;
    device->SetRenderTarget(0, savedTarget_);
    device->SetDepthStencilSurface(savedDepth_);
    // Comes after the target for the same reason: setting the target would overwrite it. The
    // device is called directly here, so the application's own copy is updated by hand.
    device->SetViewport(&savedViewport_);
    d3dApplication->viewport = savedViewport_;
    ReleaseSavedTargets();
    return effect != nullptr && effect->effect != nullptr ? effect->effect->EndPass() : E_FAIL;
}

// Needs the depth texture filled and the light matrices from BeginScene, and draws into whatever
// target is bound, so the depth pass must have been closed.
HRESULT SShadowMap::BeginReceive()
{
    IDirect3DDevice9* device = D3D_Device();
    if (texture == nullptr || device == nullptr || effect == nullptr || effect->effect == nullptr) return E_FAIL;
    // Zero and source colour as blend factors multiply the image by the pass's output: 0.8 in the
    // image and 0.5 from the shader give 0.4, and an output of 1 changes nothing. Depth is tested
    // but not written, as the receivers are drawn over an existing image.
    SetStates(device, {{D3DRS_FOGENABLE, 0}, {D3DRS_SPECULARENABLE, 0}, {D3DRS_LIGHTING, 0},
                       {D3DRS_DITHERENABLE, 0}, {D3DRS_ZENABLE, 1}, {D3DRS_ZWRITEENABLE, 0},
                       {D3DRS_ALPHATESTENABLE, 0}, {D3DRS_ALPHABLENDENABLE, 1},
                       {D3DRS_SRCBLEND, D3DBLEND_ZERO}, {D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR}});
    ID3DXEffect* fx = effect->effect;
    fx->SetTexture("ShadowTex", texture->texture);
    fx->SetFloat("TexSize", static_cast<float>(texture->imageWidth));
    // The shared matrices switch back to the camera's, while the light's reach the shader through
    // mLVP.
    view = d3dApplication->view;
    D3DXMATRIX lightMatrix;
    D3DXMatrixMultiply(&lightMatrix, &lightView, &lightProjection);
    // This value holds no world matrix and suits world-space positions. SetObjectMatrices
    // overwrites it with one that includes the world matrix when useLightMatrix is set.
    fx->SetMatrix("mLVP", &lightMatrix);
    projection = d3dApplication->projection;
    fx->SetMatrix("mP", &projection);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    fx->SetFloat("Bias", bias);
    return fx->BeginPass(kShadowReceivePass);
}

// Ends only the effect's pass; the multiplying blend states stay on the device until EndScene.
HRESULT SShadowMap::EndReceive()
{
    return effect != nullptr && effect->effect != nullptr ? effect->effect->EndPass() : E_FAIL;
}

HRESULT SShadowMap::EndScene()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device != nullptr) {
        // The states go back even when there is no effect to end.
        for (std::size_t i = 0; i < savedStates_.size(); ++i) device->SetRenderState(kSavedStates[i], savedStates_[i]);
    }
    return effect != nullptr ? effect->End() : E_FAIL;
}

// Call it for each object after its world and stage 0 texture transforms are on the device, since
// both are read from there. Inside an open pass D3DX hands changed parameters to the device only
// at CommitChanges, which is not called here. The result is 0 in every case, including a missing
// effect or device.
std::int32_t SShadowMap::SetObjectMatrices(bool useViewProjection, bool useLightMatrix)
{
    IDirect3DDevice9* device = D3D_Device();
    if (effect == nullptr || effect->effect == nullptr || device == nullptr) return 0;
    ID3DXEffect* fx = effect->effect;
    D3DXMATRIX world;
    device->GetTransform(D3DTS_WORLD, &world);
    D3DXMATRIX m;
    if (useLightMatrix) {
        D3DXMatrixMultiply(&m, &world, &lightView);
        D3DXMatrixMultiply(&m, &m, &lightProjection);
        fx->SetMatrix("mLVP", &m);
    }
    // One of the two is set, never both: mWVP already contains the projection, while mWV leaves it
    // to mP, which the Begin methods set.
    if (useViewProjection) {
        D3DXMatrixMultiply(&m, &world, &viewProjection);
        fx->SetMatrix("mWVP", &m);
    } else {
        D3DXMatrixMultiply(&m, &world, &view);
        fx->SetMatrix("mWV", &m);
    }
    const D3DXMATRIX texture0 = StageTextureMatrix(0);
    fx->SetMatrix("mTex0", &texture0);
    return 0;
}
