// The format choice of effect textures from untrusted bytes: any header, cut anywhere inside the
// 2048 bytes the choice reads, gives a format or "unknown" for every display format.
#include <algorithm>
#include <cstdlib>

#include "effects/framework/effect_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto head = static_cast<std::uint32_t>(std::min<std::size_t>(size, 2048));
    for (const D3DFORMAT display : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_UNKNOWN}) {
        const D3DFORMAT chosen = ChooseTextureFormatFromBytes(data, head, display);
        if (chosen != D3DFMT_UNKNOWN && ChooseTextureFormatFromBytes(data, head, display) != chosen) std::abort();
    }
    return 0;
}
