// A scope guard over the device's viewport: the saving code reads it into the guard, the
// guard's end sets it back on the device (the application object's kept copy is left alone).
#pragma once
#include <memory>

#include "platform/gfx/device.h"

namespace rothmel {

class ViewportSaver {
public:
    // Reads the device's viewport; without a device or when the read fails nothing is restored.
    explicit ViewportSaver(IDirect3DDevice9* device);
    ViewportSaver(const ViewportSaver&) = delete;
    ViewportSaver& operator=(const ViewportSaver&) = delete;
    ~ViewportSaver();

    IDirect3DDevice9* device = nullptr;
    std::shared_ptr<D3DVIEWPORT9> viewport;
    bool saved = false;
};

} // namespace rothmel
