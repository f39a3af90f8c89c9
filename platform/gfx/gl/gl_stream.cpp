/*
 * Appends each block to the current part at head_ and hands back its offset, so draws can read it
 * in place. When a block no longer fits, NextPart fences the part, steps round the ring and
 * writing starts again at offset 0. Mapping without synchronisation relies on this: within a round
 * no byte is written twice, and a part is refilled only once its fence has passed or with new
 * storage.
 */
#include "platform/gfx/gl/gl_stream.h"

#include <algorithm>
#include <cstring>

namespace rothmel::gfx::gl {
namespace {

constexpr GLsizeiptr kStreamPartSize = 4 << 20;
// A part comes round again after two others were filled: its draws are long done unless the
// driver is stuck, and then fresh storage serves instead of a wait without end.
constexpr GLuint64 kPartWaitNanoseconds = 2'000'000'000;

bool StreamPartDone(GLsync fence)
{
    // The flush bit sends queued commands off first; otherwise the fence could sit unsent while
    // this waits for it.
    const GLenum status = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kPartWaitNanoseconds);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

} // namespace

gl_stream_t::part_t& gl_stream_t::NextPart(GLsizeiptr size, GLenum target)
{
    if (parts_[current_].buffer != 0) {
        parts_[current_].fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        current_ = (current_ + 1) % parts_.size();
    }
    part_t& part = parts_[current_];
    bool fresh = part.buffer == 0 || part.capacity < size;
    if (part.fence != nullptr) {
        fresh = !StreamPartDone(part.fence) || fresh;
        glDeleteSync(part.fence);
        part.fence = nullptr;
    }
    if (part.buffer == 0) {
        glGenBuffers(1, &part.buffer);
    }
    glBindBuffer(target, part.buffer);
    if (fresh) {
        part.capacity = std::max(part.capacity, kStreamPartSize);
        // Doubling from the part size: a 10 MiB block takes a new part from 4 to 8 to 16 MiB.
        while (part.capacity < size) {
            part.capacity *= 2;
        }
        glBufferData(target, part.capacity, nullptr, GL_STREAM_DRAW);
    }
    return part;
}

GLintptr gl_stream_t::Write(const void* data, GLsizeiptr size, std::uint32_t align, GLenum target)
{
    const GLintptr step = std::max<GLintptr>(align, 1);
    // Rounds up to the next multiple: head_ 100 with step 64 gives 163 / 64 * 64 = 128.
    GLintptr offset = (head_ + step - 1) / step * step;
    part_t* part = &parts_[current_];
    if (part->buffer == 0 || offset + size > part->capacity) {
        part = &NextPart(size, target);
        offset = 0;
    } else {
        glBindBuffer(target, part->buffer);
    }
    void* mapped = glMapBufferRange(target, offset, size,
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (mapped != nullptr) {
        std::memcpy(mapped, data, static_cast<std::size_t>(size));
        glUnmapBuffer(target);
    } else {
        glBufferSubData(target, offset, size, data);
    }
    head_ = offset + size;
    return offset;
}

void gl_stream_t::Delete()
{
    for (part_t& part : parts_) {
        if (part.fence != nullptr) {
            glDeleteSync(part.fence);
        }
        if (part.buffer != 0) {
            glDeleteBuffers(1, &part.buffer);
        }
        part = part_t{};
    }
    current_ = 0;
    head_ = 0;
}

} // namespace rothmel::gfx::gl
