// The bytes written for draws (uniform blocks, user vertices and indices) go into a few buffers
// in turn. A full one is fenced and the next is reused once the draws that read it are done, so a
// steady frame allocates nothing: giving each full buffer fresh storage made the driver allocate
// and fault in new memory all the time.
#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>

namespace rothmel::gfx::gl {

class gl_stream_t {
public:
    // Copies the bytes to an offset that is a multiple of `align` (from 1 up) and returns it;
    // `buffer()` then holds them and is bound to `target`.
    GLintptr Write(const void* data, GLsizeiptr size, std::uint32_t align, GLenum target);
    GLuint buffer() const { return parts_[current_].buffer; }
    void Delete();

private:
    struct part_t {
        GLuint buffer = 0;
        GLsizeiptr capacity = 0;
        GLsync fence = nullptr;
    };
    part_t& NextPart(GLsizeiptr size, GLenum target);

    std::array<part_t, 3> parts_{};
    std::size_t current_ = 0;
    GLintptr head_ = 0;
};

} // namespace rothmel::gfx::gl
