// Vertex input, draw calls and clears.
#include <algorithm>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/pixel_codec.h"
#include "platform/gfx/vertex_layout.h"

using namespace rothmel::gfx;

namespace {

// Turns a primitive count into the number of vertices, or of indices for indexed draws. A list
// repeats its corners and a strip or fan shares them, so 4 triangles take 12 entries as a list but
// 6 as a strip. The arithmetic is 64-bit, so a large 32-bit count times 3 does not wrap. An
// unknown type gives 0, which the draw calls refuse.
std::uint64_t VertexCount(D3DPRIMITIVETYPE type, std::uint64_t primitives)
{
    switch (type) {
    case D3DPT_POINTLIST:
        return primitives;
    case D3DPT_LINELIST:
        return primitives * 2;
    case D3DPT_LINESTRIP:
        return primitives + 1;
    case D3DPT_TRIANGLELIST:
        return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitives + 2;
    default:
        return 0;
    }
}

// Shrinks r in place to the part it shares with the other rectangle and reports whether anything
// is left. Right and bottom are exclusive, so rectangles that only touch do not overlap. For
// example {10,10,50,50} against {0,0,40,30} becomes {10,10,40,30}. On false, r holds an inverted
// or empty rectangle and must not be used.
bool Intersect(RECT& r, const RECT& with)
{
    r.left = std::max(r.left, with.left);
    r.top = std::max(r.top, with.top);
    r.right = std::min(r.right, with.right);
    r.bottom = std::min(r.bottom, with.bottom);
    return r.left < r.right && r.top < r.bottom;
}

// Largest of `count` indices; false for an index format that is not one.
bool MaxIndex(const void* indices, D3DFORMAT format, std::uint64_t count, std::uint32_t& max)
{
    max = 0;
    if (format == D3DFMT_INDEX16) {
        const auto* p = static_cast<const std::uint16_t*>(indices);
        for (std::uint64_t i = 0; i < count; ++i) {
            max = std::max<std::uint32_t>(max, p[i]);
        }
    } else if (format == D3DFMT_INDEX32) {
        const auto* p = static_cast<const std::uint32_t*>(indices);
        for (std::uint64_t i = 0; i < count; ++i) {
            max = std::max(max, p[i]);
        }
    } else {
        return false;
    }
    return true;
}

// Treats everything except the 32-bit format as 2 bytes wide. That holds for bound index buffers
// because CreateIndexBuffer accepts only the 16-bit and 32-bit formats.
std::uint32_t IndexSize(D3DFORMAT format) { return format == D3DFMT_INDEX32 ? 4 : 2; }

bool Pretransformed(const std::vector<D3DVERTEXELEMENT9>& elements)
{
    return std::any_of(elements.begin(), elements.end(),
                       [](const D3DVERTEXELEMENT9& e) { return e.Usage == D3DDECLUSAGE_POSITIONT; });
}

} // namespace

// An FVF and a vertex declaration are two ways to describe the same input, and the last one set
// wins. CurrentElements looks at the declaration first, so the bound one has to be released here
// or the new FVF would have no effect.
HRESULT IDirect3DDevice9::SetFVF(std::uint32_t fvf)
{
    ROTHMEL_TRACE_CALL("SetFVF", {fvf});
    if (fvf != state_.fvf || state_.declaration != nullptr) {
        state_.fvf = fvf;
        SafeRelease(state_.declaration);
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(std::uint32_t* fvf)
{
    ROTHMEL_TRACE_CALL("GetFVF", {});
    if (fvf == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *fvf = state_.fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    ROTHMEL_TRACE_CALL("SetVertexDeclaration", {reinterpret_cast<std::uintptr_t>(declaration)});
    // Binding a declaration clears the FVF, so GetFVF then reports 0. Passing null while no
    // declaration is bound changes nothing and keeps the current FVF.
    if (declaration != state_.declaration) {
        if (declaration != nullptr) {
            declaration->AddRef();
        }
        SafeRelease(state_.declaration);
        state_.declaration = declaration;
        state_.fvf = 0;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration)
{
    if (declaration == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *declaration = state_.declaration;
    // The caller receives its own reference and has to release it. With no declaration bound the
    // call still succeeds and hands back null.
    if (*declaration != nullptr) {
        (*declaration)->AddRef();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer9* buffer,
                                          std::uint32_t offset, std::uint32_t stride)
{
    ROTHMEL_TRACE_CALL("SetStreamSource", {stream, reinterpret_cast<std::uintptr_t>(buffer), offset, stride});
    if (stream >= kStreamCount) {
        return D3DERR_INVALIDCALL;
    }
    stream_source_t& slot = state_.streams[stream];
    // A call that repeats the current binding is dropped without reporting a change. When only the
    // offset or stride differs, the old and new buffer are the same object, so the new reference
    // is taken before the old one is released; the reverse order could destroy the buffer while it
    // is being rebound.
    if (slot.buffer != buffer || slot.offset != offset || slot.stride != stride) {
        if (buffer != nullptr) {
            buffer->AddRef();
        }
        SafeRelease(slot.buffer);
        slot.buffer = buffer;
        slot.offset = offset;
        slot.stride = stride;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer9** buffer,
                                          std::uint32_t* offset, std::uint32_t* stride)
{
    ROTHMEL_TRACE_CALL("GetStreamSource", {stream});
    if (stream >= kStreamCount || buffer == nullptr || offset == nullptr || stride == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const stream_source_t& slot = state_.streams[stream];
    *buffer = slot.buffer;
    if (*buffer != nullptr) {
        (*buffer)->AddRef();
    }
    *offset = slot.offset;
    *stride = slot.stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSourceFreq(std::uint32_t stream, std::uint32_t divider)
{
    if (stream >= kStreamCount) {
        return D3DERR_INVALIDCALL;
    }
    state_.streams[stream].frequency = divider;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetStreamSourceFreq(std::uint32_t stream, std::uint32_t* divider)
{
    if (stream >= kStreamCount || divider == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *divider = state_.streams[stream].frequency;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* indices)
{
    ROTHMEL_TRACE_CALL("SetIndices", {reinterpret_cast<std::uintptr_t>(indices)});
    if (indices != state_.indices) {
        if (indices != nullptr) {
            indices->AddRef();
        }
        SafeRelease(state_.indices);
        state_.indices = indices;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetIndices(IDirect3DIndexBuffer9** indices)
{
    ROTHMEL_TRACE_CALL("GetIndices", {});
    if (indices == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *indices = state_.indices;
    if (*indices != nullptr) {
        (*indices)->AddRef();
    }
    return D3D_OK;
}

// Finds the vertex layout for the next draw: the bound declaration if there is one, otherwise the
// FVF expanded into elements. Null means that no usable layout is set, and the draw calls refuse
// it. The pointer refers to storage owned by the declaration or the device, so it must not be kept
// past a change of either.
const std::vector<D3DVERTEXELEMENT9>* IDirect3DDevice9::CurrentElements()
{
    if (state_.declaration != nullptr) {
        return &state_.declaration->elements();
    }
    if (state_.fvf == 0) {
        return nullptr;
    }
    // The expanded elements are kept together with the FVF they came from, so repeated draws with
    // one FVF convert it once. A failed conversion sets the key to 0, which can never match here
    // because an FVF of 0 has already returned.
    if (state_.fvf != elementsFvf_) {
        if (!ElementsFromFvf(state_.fvf, fvfElements_)) {
            elementsFvf_ = 0;
            return nullptr;
        }
        elementsFvf_ = state_.fvf;
    }
    return &fvfElements_;
}

// Checks that each stream used by the layout has a buffer, a stride that is large enough and
// enough bytes for the given vertex range. Streams that the layout does not read are skipped, so
// leftover bindings there do no harm.
HRESULT IDirect3DDevice9::CheckStreams(const std::vector<D3DVERTEXELEMENT9>& elements, std::uint64_t firstVertex,
                                       std::uint64_t vertexCount)
{
    for (std::uint32_t stream = 0; stream < kStreamCount; ++stream) {
        const std::uint32_t size = StreamVertexSize(elements, stream);
        if (size == 0) {
            continue;
        }
        const stream_source_t& source = state_.streams[stream];
        if (source.buffer == nullptr || source.stride < size) {
            return D3DERR_INVALIDCALL;
        }
        // The last vertex needs only the bytes the layout reads, not a whole stride. With offset
        // 16, stride 24, size 20, first vertex 2 and 3 vertices, the end is 16 + 4 * 24 + 20 =
        // 132. A vertex count of 0 makes the subtraction meaningless, so the test below refuses it
        // before looking at the end.
        const std::uint64_t end =
            source.offset + (firstVertex + vertexCount - 1) * source.stride + static_cast<std::uint64_t>(size);
        if (vertexCount == 0 || end > source.buffer->store().bytes.size()) {
            return D3DERR_INVALIDCALL;
        }
    }
    return D3D_OK;
}

void IDirect3DDevice9::UnbindUserStreams(bool indices)
{
    // Drawing from user memory unbinds stream 0 (and the indices), as the platform does.
    stream_source_t& first = state_.streams[0];
    // The state is reported as changed only if something was bound. Assigning a fresh slot resets
    // the stream's frequency along with its buffer, offset and stride.
    if (first.buffer != nullptr || first.offset != 0 || first.stride != 0) {
        SafeRelease(first.buffer);
        first = stream_source_t{};
        Changed();
    }
    if (indices && state_.indices != nullptr) {
        SafeRelease(state_.indices);
        Changed();
    }
}

// The common last step of the four draw calls. They must have filled in non-null elements and
// validated the ranges, since nothing is checked again here. It adds the active pass and whether
// positions are already transformed, then hands the call to the backend together with the device
// state.
HRESULT IDirect3DDevice9::SubmitDraw(draw_call_t& call)
{
    call.pass = activePass_;
    call.pretransformed = Pretransformed(*call.elements);
    const HRESULT hr = backend_->Draw(state_, call);
    // After a successful GPU draw the newest pixels exist only on the GPU, so the memory copies of
    // the targets are marked stale and a later CPU access has to download them. Without a GPU, or
    // after a failure, the flags stay as they were.
    if (SUCCEEDED(hr) && backend_->HasGpu()) {
        for (IDirect3DSurface9* target : state_.renderTargets) {
            if (target != nullptr) {
                subresource_t& s = target->store().Sub(target->sub());
                s.cpuValid = false;
                s.gpuValid = true;
                target->store().Touch();
            }
        }
        if (state_.depthStencil != nullptr && state_.render[D3DRS_ZENABLE] != 0) {
            subresource_t& s = state_.depthStencil->store().Sub(0);
            s.cpuValid = false;
            s.gpuValid = true;
        }
    }
    return hr;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t startVertex,
                                        std::uint32_t primitiveCount)
{
    ROTHMEL_TRACE_CALL("DrawPrimitive", {type, startVertex, primitiveCount});
    const std::uint64_t vertices = VertexCount(type, primitiveCount);
    const std::vector<D3DVERTEXELEMENT9>* elements = CurrentElements();
    if (vertices == 0 || elements == nullptr || FAILED(CheckStreams(*elements, startVertex, vertices))) {
        return D3DERR_INVALIDCALL;
    }
    draw_call_t call;
    call.primitive = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = static_cast<std::uint32_t>(vertices);
    call.startVertex = startVertex;
    call.elements = elements;
    return SubmitDraw(call);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::int32_t baseVertex,
                                               std::uint32_t minIndex, std::uint32_t numVertices,
                                               std::uint32_t startIndex, std::uint32_t primitiveCount)
{
    ROTHMEL_TRACE_CALL("DrawIndexedPrimitive",
                       {type, static_cast<std::uint64_t>(baseVertex), minIndex, numVertices, startIndex,
                        primitiveCount});
    // For an indexed draw this is the number of indices to read, not the number of distinct
    // vertices; call.vertexCount below carries the same meaning.
    const std::uint64_t indexCount = VertexCount(type, primitiveCount);
    const std::vector<D3DVERTEXELEMENT9>* elements = CurrentElements();
    if (indexCount == 0 || elements == nullptr || state_.indices == nullptr || baseVertex < 0) {
        return D3DERR_INVALIDCALL;
    }
    const std::vector<std::uint8_t>& indexBytes = state_.indices->store().bytes;
    const std::uint32_t indexSize = IndexSize(state_.indices->format());
    // The range is measured in bytes with 64-bit arithmetic. Two listed triangles starting at
    // index 6 in a 16-bit buffer need (6 + 6) * 2 = 24 bytes. This has to pass before MaxIndex
    // walks the indices, or the scan would run past the buffer.
    if ((static_cast<std::uint64_t>(startIndex) + indexCount) * indexSize > indexBytes.size()) {
        return D3DERR_INVALIDCALL;
    }
    std::uint32_t maxIndex = 0;
    // The result can be ignored because a bound index buffer always has one of the two formats
    // MaxIndex accepts.
    MaxIndex(indexBytes.data() + static_cast<std::size_t>(startIndex) * indexSize, state_.indices->format(),
             indexCount, maxIndex);
    // The real highest index decides how much vertex data is needed, not the caller's numVertices.
    // With a base of 100 and a highest index of 9, vertices 0 to 109 must fit, so 110 are checked.
    if (FAILED(CheckStreams(*elements, 0, static_cast<std::uint64_t>(baseVertex) + maxIndex + 1))) {
        return D3DERR_INVALIDCALL;
    }
    draw_call_t call;
    call.primitive = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = static_cast<std::uint32_t>(indexCount);
    call.indexed = true;
    // The base vertex travels in startVertex. Negative bases were refused above, so the cast keeps
    // the value.
    call.startVertex = static_cast<std::uint32_t>(baseVertex);
    call.startIndex = startIndex;
    call.minIndex = minIndex;
    // Raised when the caller's figure is too small for the indices actually used: a highest index
    // of 9 needs at least 10 vertices.
    call.numVertices = std::max(numVertices, maxIndex + 1);
    call.elements = elements;
    return SubmitDraw(call);
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                                          const void* vertices, std::uint32_t stride)
{
    ROTHMEL_TRACE_CALL("DrawPrimitiveUP", {type, primitiveCount, stride});
    const std::uint64_t count = VertexCount(type, primitiveCount);
    const std::vector<D3DVERTEXELEMENT9>* elements = CurrentElements();
    if (count == 0 || vertices == nullptr || elements == nullptr || stride < StreamVertexSize(*elements, 0) ||
        count * stride > 0x7FFFFFFF) {
        return D3DERR_INVALIDCALL;
    }
    draw_call_t call;
    call.primitive = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = static_cast<std::uint32_t>(count);
    call.userVertices = vertices;
    call.userStride = stride;
    call.elements = elements;
    // The draw has to come before the unbinding, because the backend receives the device state
    // along with the user pointers. Stream 0 is unbound even if the draw fails, but a call refused
    // by the checks above leaves the bindings alone.
    const HRESULT hr = SubmitDraw(call);
    UnbindUserStreams(false);
    return hr;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                                                 std::uint32_t numVertices, std::uint32_t primitiveCount,
                                                 const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                                 std::uint32_t stride)
{
    ROTHMEL_TRACE_CALL("DrawIndexedPrimitiveUP", {type, minIndex, numVertices, primitiveCount, indexFormat, stride});
    const std::uint64_t indexCount = VertexCount(type, primitiveCount);
    const std::vector<D3DVERTEXELEMENT9>* elements = CurrentElements();
    std::uint32_t maxIndex = 0;
    // The order of these tests matters: the pointers are checked before the layout is dereferenced
    // and before MaxIndex reads the indices, and MaxIndex also refuses unknown index formats. Each
    // index must lie below minIndex + numVertices, so with 4 and 10 an index of 13 passes and 14
    // is refused.
    if (indexCount == 0 || indices == nullptr || vertices == nullptr || elements == nullptr ||
        stride < StreamVertexSize(*elements, 0) || !MaxIndex(indices, indexFormat, indexCount, maxIndex) ||
        static_cast<std::uint64_t>(maxIndex) >= static_cast<std::uint64_t>(minIndex) + numVertices) {
        return D3DERR_INVALIDCALL;
    }
    draw_call_t call;
    call.primitive = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = static_cast<std::uint32_t>(indexCount);
    call.indexed = true;
    call.minIndex = minIndex;
    // Counted from vertex 0 of the user array rather than from minIndex, so a minIndex of 4 with
    // 10 vertices is passed on as 14.
    call.numVertices = minIndex + numVertices;
    call.userVertices = vertices;
    call.userStride = stride;
    call.userIndices = indices;
    call.userIndexFormat = indexFormat;
    call.elements = elements;
    const HRESULT hr = SubmitDraw(call);
    UnbindUserStreams(true);
    return hr;
}

// Clears the memory copies of the bound targets and the depth surface, for a device without a GPU.
// The rectangles come from Clear, already cut to the viewport, the first target and the scissor.
void IDirect3DDevice9::ClearInMemory(const std::vector<RECT>& rects, std::uint32_t flags, D3DCOLOR colour, float z)
{
    auto fill = [&](IDirect3DSurface9* surface, const rgba_t& value) {
        pixel_store_t& store = surface->store();
        const std::uint32_t sub = surface->sub();
        // The old contents are kept, because the rectangles may cover only part of the surface and
        // the whole of it is marked as written at the end.
        MakeCpuCurrent(store, sub, false);
        const RECT bounds{0, 0, static_cast<std::int32_t>(surface->width()),
                          static_cast<std::int32_t>(surface->height())};
        const format_info_t* info = FindFormatInfo(store.format());
        const std::uint32_t pitch = store.Pitch(surface->level());
        // Each rectangle is a copy and is cut again to this surface, since the list was only
        // fitted to the first target and the others may be smaller. Block-compressed surfaces are
        // left out because their pixels cannot be addressed one by one.
        for (RECT r : rects) {
            if (!Intersect(r, bounds) || IsCompressedFormat(store.format())) {
                continue;
            }
            // Every pixel of a clear is the same: encoded once, then copied along the rows.
            std::uint8_t pixel[16];
            if (!EncodePixels(store.format(), &value, 1, 1, pixel, info->blockBytes)) {
                continue;
            }
            std::uint8_t* first = store.Sub(sub).bytes.data() + static_cast<std::size_t>(r.top) * pitch +
                                  static_cast<std::size_t>(r.left) * info->blockBytes;
            // The first row is filled pixel by pixel and then serves as the source for the others.
            // For {2,1,5,4} with 4-byte pixels and a pitch of 64, the row starts at byte 72, is 12
            // bytes long, and is copied to bytes 136 and 200.
            const std::size_t rowBytes = static_cast<std::size_t>(r.right - r.left) * info->blockBytes;
            for (std::size_t at = 0; at < rowBytes; at += info->blockBytes) {
                std::memcpy(first + at, pixel, info->blockBytes);
            }
            for (std::int32_t y = r.top + 1; y < r.bottom; ++y) {
                std::memcpy(first + static_cast<std::size_t>(y - r.top) * pitch, first, rowBytes);
            }
        }
        MarkCpuWritten(store, sub);
    };
    if ((flags & D3DCLEAR_TARGET) != 0) {
        for (IDirect3DSurface9* target : state_.renderTargets) {
            if (target != nullptr && CanEncodeFormat(target->format())) {
                fill(target, ColorToRgba(colour));
            }
        }
    }
    if ((flags & D3DCLEAR_ZBUFFER) != 0 && state_.depthStencil != nullptr) {
        // The depth value travels in the first component of the colour, where the encoder for the
        // depth format is expected to find it.
        fill(state_.depthStencil, rgba_t{z, 0, 0, 1});
    }
}

HRESULT IDirect3DDevice9::Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR colour,
                                float z, std::uint32_t stencil)
{
    ROTHMEL_TRACE_CALL("Clear", {count, flags, colour, FloatState(z), stencil});
    const bool depthFlags = (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0;
    // Only the target, depth and stencil bits are accepted, and at least one must be set. The
    // depth value is tested in the negated form so that NaN, which fails both comparisons, is
    // refused too; it is checked even when depth is not being cleared.
    if (flags == 0 || (flags & ~7u) != 0 || (depthFlags && state_.depthStencil == nullptr) ||
        (count != 0 && rects == nullptr) || !(z >= 0.0f && z <= 1.0f)) {
        return D3DERR_INVALIDCALL;
    }
    IDirect3DSurface9* target = state_.renderTargets[0];
    RECT base{static_cast<std::int32_t>(state_.viewport.X), static_cast<std::int32_t>(state_.viewport.Y),
              static_cast<std::int32_t>(state_.viewport.X + state_.viewport.Width),
              static_cast<std::int32_t>(state_.viewport.Y + state_.viewport.Height)};
    // The clear area is the viewport cut to the first target and then, if enabled, to the scissor.
    // Nothing left is a success that does no work. The first target can be used without a null
    // test because SetRenderTarget refuses to empty slot 0.
    if (!Intersect(base, {0, 0, static_cast<std::int32_t>(target->width()),
                          static_cast<std::int32_t>(target->height())}) ||
        (state_.render[D3DRS_SCISSORTESTENABLE] != 0 && !Intersect(base, state_.scissor))) {
        return D3D_OK;
    }
    std::vector<RECT> list;
    if (count == 0) {
        list.push_back(base);
    }
    // With no rectangles given, the whole area is cleared. Otherwise each one is cut to it: an
    // area of {100,100,200,200} turns {150,50,300,150} into {150,100,200,150}. Those fully outside
    // are dropped, and if none remain the call succeeds without clearing.
    for (std::uint32_t i = 0; i < count; ++i) {
        RECT r{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2};
        if (Intersect(r, base)) {
            list.push_back(r);
        }
    }
    if (list.empty()) {
        return D3D_OK;
    }
    if (!backend_->HasGpu()) {
        ClearInMemory(list, flags, colour, z);
        return backend_->Clear(state_, list, flags, colour, z, stencil);
    }
    const HRESULT hr = backend_->Clear(state_, list, flags, colour, z, stencil);
    // The flags move to the GPU side only after the backend has succeeded, so a failed clear does
    // not make valid memory copies look stale.
    if (SUCCEEDED(hr)) {
        auto written = [](IDirect3DSurface9* surface) {
            subresource_t& s = surface->store().Sub(surface->sub());
            s.cpuValid = false;
            s.gpuValid = true;
            surface->store().Touch();
        };
        for (IDirect3DSurface9* rt : state_.renderTargets) {
            if (rt != nullptr && (flags & D3DCLEAR_TARGET) != 0) {
                written(rt);
            }
        }
        // A clear of either depth or stencil marks the shared surface. It cannot be null here,
        // since these flags were refused at the top when no depth surface is bound.
        if (depthFlags) {
            written(state_.depthStencil);
        }
    }
    return hr;
}
