#include "graphics/device/present_parameters.h"

#include "base/registry_settings.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/shell_graphics.h"
#include "platform/gfx/d3d_formats.h"

namespace {

// A DWORD of section "main"; the fallback when it is missing or unreadable.
std::uint32_t MainValue(const char16_t* name, std::uint32_t fallback)
{
    std::uint32_t value = 0;
    return ReadRegistryValue(u"main", name, &value, sizeof value, nullptr) ? value : fallback;
}

struct adapter_t {
    IDirect3D9Ex& d3d;
    std::uint32_t number;
};

// 32-bit colour when asked for and the adapter can show it full screen, else 16-bit; a window
// takes the desktop's format.
D3DFORMAT BackBufferFormat(const adapter_t& a, bool windowed)
{
    if (windowed) {
        D3DDISPLAYMODE desktop{};
        return SUCCEEDED(a.d3d.GetAdapterDisplayMode(a.number, &desktop)) ? desktop.Format : D3DFMT_X8R8G8B8;
    }
    const bool fullColour = MainValue(u"Fullcolor", 1) != 0;
    return fullColour && SUCCEEDED(a.d3d.CheckDeviceType(a.number, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                                         false))
               ? D3DFMT_X8R8G8B8
               : D3DFMT_R5G6B5;
}

// The display runs in the back buffer's format: the desktop's in a window, the chosen one full
// screen.
bool DepthAccepted(const adapter_t& a, D3DFORMAT backBuffer, D3DFORMAT depth)
{
    return rothmel::gfx::IsDepthFormat(depth) &&
           SUCCEEDED(a.d3d.CheckDeviceFormat(a.number, D3DDEVTYPE_HAL, backBuffer, D3DUSAGE_DEPTHSTENCIL,
                                             D3DRTYPE_SURFACE, depth)) &&
           SUCCEEDED(a.d3d.CheckDepthStencilMatch(a.number, D3DDEVTYPE_HAL, backBuffer, backBuffer, depth));
}

// The stored format when the device takes it with this back buffer (0 means automatic), else
// the deepest of the usual ones it takes.
D3DFORMAT DepthFormat(const adapter_t& a, D3DFORMAT backBuffer)
{
    const auto stored = static_cast<D3DFORMAT>(MainValue(u"DepthFormat", 0));
    if (stored != D3DFMT_UNKNOWN && DepthAccepted(a, backBuffer, stored)) {
        return stored;
    }
    for (D3DFORMAT format : {D3DFMT_D24S8, D3DFMT_D24X4S4}) {
        if (DepthAccepted(a, backBuffer, format)) {
            return format;
        }
    }
    return D3DFMT_D15S1;
}

// The setting is a switch (0 = off); a stored immediate interval also means off.
std::uint32_t PresentationInterval()
{
    const std::uint32_t vsync = MainValue(u"Vsync", 1);
    const bool off = vsync == 0 || (vsync & 0x8000000Fu) == D3DPRESENT_INTERVAL_IMMEDIATE;
    return off ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_DEFAULT;
}

bool MultiSampleSupported(const adapter_t& a, D3DFORMAT format, const D3DPRESENT_PARAMETERS& p)
{
    std::uint32_t levels = 0;
    return SUCCEEDED(a.d3d.CheckDeviceMultiSampleType(a.number, D3DDEVTYPE_HAL, format, p.Windowed != 0,
                                                      p.MultiSampleType, &levels)) &&
           p.MultiSampleQuality < levels;
}

// Multisampling needs the discard swap effect and support for both the back buffer and the
// depth buffer; anything else drops it.
void KeepSupportedMultiSampling(const adapter_t& a, D3DPRESENT_PARAMETERS& p)
{
    if (p.MultiSampleType == D3DMULTISAMPLE_NONE) {
        return;
    }
    const bool kept = p.SwapEffect == D3DSWAPEFFECT_DISCARD && MultiSampleSupported(a, p.BackBufferFormat, p) &&
                      (p.EnableAutoDepthStencil == 0 || MultiSampleSupported(a, p.AutoDepthStencilFormat, p));
    if (!kept) {
        p.MultiSampleType = D3DMULTISAMPLE_NONE;
        p.MultiSampleQuality = 0;
    }
}

} // namespace

void RefreshPresentParameters()
{
    if (d3dApplication == nullptr || d3dApplication->d3d == nullptr) {
        return;
    }
    const adapter_t a{*d3dApplication->d3d, d3dApplication->adapter};
    D3DPRESENT_PARAMETERS& p = presentParameters;
    const bool windowed = p.Windowed != 0;
    p.BackBufferFormat = BackBufferFormat(a, windowed);
    if (p.EnableAutoDepthStencil != 0) {
        p.AutoDepthStencilFormat = DepthFormat(a, p.BackBufferFormat);
    }
    p.FullScreen_RefreshRateInHz = windowed ? 0 : MainValue(u"RefreshRate", 0);
    p.PresentationInterval = PresentationInterval();
    KeepSupportedMultiSampling(a, p);
}
