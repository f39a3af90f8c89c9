/*
 * Reads the device's viewport on construction and sets it back in the destructor, provided that
 * the first read succeeded.
 */
#include "graphics/device/viewport_saver.h"

namespace rothmel {

ViewportSaver::ViewportSaver(IDirect3DDevice9* target) : device(target), viewport(std::make_shared<D3DVIEWPORT9>())
{
    saved = device != nullptr && SUCCEEDED(device->GetViewport(viewport.get()));
}

ViewportSaver::~ViewportSaver()
{
    if (saved) {
        device->SetViewport(viewport.get());
    }
}

} // namespace rothmel
