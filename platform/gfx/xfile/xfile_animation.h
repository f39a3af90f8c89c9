// The animation sets of a .x file (AnimationSet, Animation and AnimationKey objects with
// rotation, scale, translation or matrix keys, AnimTicksPerSecond) as an animation controller
// whose outputs are the frames the sets animate.
#pragma once
#include <string_view>

#include "platform/gfx/d3dx_anim.h"
#include "platform/gfx/xfile/xfile_document.h"

namespace rothmel::gfx::xfile {

// A null controller when the file has no animation set; a failure is logged as
// "path(line): error: ...".
HRESULT LoadAnimationSets(const document_t& document, std::string_view sourceName, D3DXFRAME* root,
                          ID3DXAnimationController** controller);

} // namespace rothmel::gfx::xfile
