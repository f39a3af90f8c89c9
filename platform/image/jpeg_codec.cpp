// JPEG through libjpeg(-turbo). The library reports fatal errors by a jump back to the entry
// points below, so these keep only plain data in their own frames.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/image/codecs.h"

namespace rothmel::image {
namespace {

// Our prefix and the library's message.
constexpr std::size_t kMessageSize = JMSG_LENGTH_MAX + 64;

// The library's error manager with our additions. `base` must stay the first member, because
// OnError gets a pointer to it and casts that to the whole struct.
struct jpeg_error_t {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Must not return, as the library does not expect to go on after a fatal error. The text is
// formatted before the jump, while the library's state still describes the failure.
void OnError(j_common_ptr info)
{
    auto* error = reinterpret_cast<jpeg_error_t*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Swallows warnings and trace output, so damage the library can work around neither prints
// anything nor stops the decoding.
void OnMessage(j_common_ptr, int) {}

// jpeg_std_error fills in every handler, so it has to run before the two replacements.
void Prepare(jpeg_error_t& error)
{
    jpeg_std_error(&error.base);
    error.base.error_exit = OnError;
    error.base.emit_message = OnMessage;
    error.message[0] = '\0';
}

// Header only (pixels null) or the whole picture as BGRA rows.
bool Read(const std::uint8_t* data, std::size_t size, image_info_t& info, std::vector<std::uint8_t>* pixels,
          char* message)
{
    jpeg_decompress_struct decoder;
    jpeg_error_t error;
    Prepare(error);
    decoder.err = &error.base;
    // Set before the first library call that can fail. Any later fatal error arrives here a second
    // time with a nonzero value. The message goes to the caller's character buffer, since a
    // std::string in this frame could be skipped by the jump.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&decoder);
        std::snprintf(message, kMessageSize, "broken JPEG: %s", error.message);
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, data, static_cast<unsigned long>(size));
    jpeg_read_header(&decoder, TRUE);
    info = image_info_t{decoder.image_width, decoder.image_height, 1, 1,
                        decoder.num_components == 1 ? D3DFMT_L8 : D3DFMT_X8R8G8B8, file_format::jpg};
    {
        std::string sizeError; // gone before the library can jump again
        // Checked before the pixel buffer is sized, so that the header alone cannot demand a huge
        // allocation.
        if (!SizeAllowed(info.width, info.height, sizeError)) {
            jpeg_destroy_decompress(&decoder);
            std::snprintf(message, kMessageSize, "%s", sizeError.c_str());
            return false;
        }
    }
    if (pixels != nullptr) {
        // jpeg_read_header sets a default output colour space, so this choice must follow it and
        // precede jpeg_start_decompress. Grey files are widened to four bytes per pixel too.
        decoder.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&decoder);
        pixels->resize(static_cast<std::size_t>(info.width) * info.height * 4);
        while (decoder.output_scanline < decoder.output_height) {
            // The library advances output_scanline itself, so each round aims at the next row. For
            // a width of 100, row 3 starts at byte 1200.
            JSAMPROW row = pixels->data() + static_cast<std::size_t>(decoder.output_scanline) * info.width * 4;
            jpeg_read_scanlines(&decoder, &row, 1);
        }
        jpeg_finish_decompress(&decoder);
    }
    jpeg_destroy_decompress(&decoder);
    return true;
}

// Compresses into memory that the library allocates. `*buffer` must be null on entry and belongs
// to the caller afterwards, who releases it with free.
bool Write(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
           unsigned char** buffer, unsigned long* size, char* message)
{
    jpeg_compress_struct encoder;
    jpeg_error_t error;
    Prepare(error);
    encoder.err = &error.base;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&encoder);
        std::snprintf(message, kMessageSize, "JPEG writing failed: %s", error.message);
        return false;
    }
    jpeg_create_compress(&encoder);
    jpeg_mem_dest(&encoder, buffer, size);
    encoder.image_width = width;
    encoder.image_height = height;
    encoder.input_components = 4;
    encoder.in_color_space = JCS_EXT_BGRA;
    // The defaults depend on in_color_space, so that comes first; they also set a quality, so ours
    // comes after.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 95, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        // The library takes non-const rows but only reads them. Rows are `pitch` bytes apart, so
        // padding is stepped over.
        auto* row = const_cast<JSAMPROW>(static_cast<const std::uint8_t*>(pixels) +
                                          static_cast<std::size_t>(encoder.next_scanline) * pitch);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    // Flushes the last bytes and stores the final address and length in `*buffer` and `*size`,
    // which are not meaningful before this.
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    return true;
}

} // namespace

bool IsJpeg(const std::uint8_t* data, std::size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

bool JpegInfo(const std::uint8_t* data, std::size_t size, image_info_t& info, std::string& error)
{
    char message[kMessageSize] = {};
    if (!Read(data, size, info, nullptr, message)) {
        error = message;
        return false;
    }
    return true;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, image_t& image, std::string& error)
{
    char message[kMessageSize] = {};
    // image.info keeps the file's own format, L8 or X8R8G8B8, while image.format below names that
    // of the decoded pixels.
    if (!Read(data, size, image.info, &image.data, message)) {
        error = message;
        // Decoding may break off after the buffer was sized and some rows were written.
        image.data.clear();
        return false;
    }
    image.format = D3DFMT_A8R8G8B8;
    return true;
}

bool EncodeJpeg(const void* pixels, std::uint32_t pitch, std::uint32_t width, std::uint32_t height,
                std::vector<std::uint8_t>& out, std::string& error)
{
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[kMessageSize] = {};
    const bool ok = Write(pixels, pitch, width, height, &buffer, &size, message);
    if (ok) {
        out.assign(buffer, buffer + size);
    } else {
        error = message;
    }
    std::free(buffer);
    return ok;
}

} // namespace rothmel::image
