// Formats read through gdk-pixbuf (the GTK 3 desktop's picture library): Targa, and bitmaps
// with run-length encoding. Each file goes to the loader of its own format only, never to one
// that sniffs the bytes.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/image/codecs.h"

namespace rothmel::image {
namespace {

std::string Message(const char* type, GError* error)
{
    std::string text = std::string("broken ") + type + " file: " + (error != nullptr ? error->message : "unreadable");
    g_clear_error(&error);
    return text;
}

// RGB or RGBA rows as A8R8G8B8 (blue, green, red, alpha in memory).
void CopyPixels(GdkPixbuf* pixbuf, image_t& image)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* rows = gdk_pixbuf_read_pixels(pixbuf);
    image.data.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* out = image.data.data();
    for (int y = 0; y < height; ++y) {
        const guchar* in = rows + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, in += channels, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = channels == 4 ? in[3] : 0xFF;
        }
    }
}

} // namespace

bool DecodeWithPixbuf(const char* type, const std::uint8_t* data, std::size_t size, image_t& image, std::string& error)
{
    GError* failure = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, &failure);
    if (loader == nullptr) {
        error = std::string("no reader for ") + type + " files: " + (failure != nullptr ? failure->message : "");
        g_clear_error(&failure);
        return false;
    }
    const bool written = gdk_pixbuf_loader_write(loader, data, size, &failure) != FALSE;
    // A loader is always closed; after a failed write its second error says nothing new.
    const bool closed = gdk_pixbuf_loader_close(loader, written ? &failure : nullptr) != FALSE;
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    const bool usable = pixbuf != nullptr && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
                        gdk_pixbuf_get_width(pixbuf) == static_cast<int>(image.info.width) &&
                        gdk_pixbuf_get_height(pixbuf) == static_cast<int>(image.info.height);
    if (usable) {
        image.format = D3DFMT_A8R8G8B8;
        CopyPixels(pixbuf, image);
    } else {
        error = Message(type, failure);
    }
    g_object_unref(loader);
    return usable;
}

} // namespace rothmel::image
