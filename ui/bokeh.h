// The blur behind menu panels: the part of the back buffer under a panel is copied into one
// shared render-target texture ("Bokeh") and drawn back over the same place nine times with small
// offsets and fixed colours, softened and darkened, before the panel draws itself on top. Every
// panel shares the texture; it grows on demand and is dropped at every device reset.
#pragma once
#include <cstdint>
#include <memory>

#include "app/process.h"
#include "graphics/device/texture.h"

namespace rothmel::menu2 {

class bokeh_t : public CVirtual, public CNonCopyable {
public:
    // The texture every blur shares; it lives while some blur object does.
    class shared_t : public CNonCopyable {
    public:
        shared_t();
        virtual ~shared_t();

        // Before and after every device reset alike: the texture is dropped and made again at
        // the next draw.
        static void on_device_reset(int phase, int success, void* context);

        std::shared_ptr<D3DTexture> texture;
        bool recreate = true;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    bokeh_t();

    // Blurs the screen rectangle (right and bottom exclusive) at the opacity; false when nothing
    // was drawn.
    bool draw(const RECT& rect, float opacity);

    shared_t& shared() const { return *shared_; }

private:
    bool ensure_texture(std::int32_t halfWidth, std::int32_t halfHeight);

    std::shared_ptr<shared_t> shared_;
};

// Draws the blur through the panel's slot, making the blur object in it on first use (or when the
// slot holds something else).
void draw_bokeh(std::shared_ptr<CVirtual>& slot, const RECT& rect, float opacity);

}  // namespace rothmel::menu2
