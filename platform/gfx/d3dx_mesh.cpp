/*
 * Creates, clones, sorts and draws indexed triangle meshes on a Direct3D 9 device, and derives
 * edge adjacency and vertex normals from them. D3DXCreateMesh checks the sizes and layout and
 * makes both buffers; cloning goes through it too. Sorting, cloning and adjacency work directly on
 * the bytes in the buffers' stores, and code that changes those bytes this way also raises the
 * store's version. Each face has an attribute id: SortByAttribute groups faces by id and records
 * the groups in a table, which DrawSubset follows when it is not empty. Adjacency and normals both
 * merge vertices with the same union-find helpers.
 */
#include "platform/gfx/d3dx_mesh.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "platform/gfx/vertex_layout.h"

using namespace rothmel::gfx;

namespace {

// Copies up to the end marker, whose stream is 0xFF, and leaves the marker out; the length limit
// stops the scan if none is met. The pointer must not be null, which callers check first.
std::vector<D3DVERTEXELEMENT9> ElementsOf(const D3DVERTEXELEMENT9* declaration)
{
    std::vector<D3DVERTEXELEMENT9> elements;
    for (std::uint32_t i = 0; i < MAXD3DDECLLENGTH && declaration[i].Stream != 0xFF; ++i) {
        elements.push_back(declaration[i]);
    }
    return elements;
}

// Order counts as well as content: the same elements in another sequence do not match. The Method
// field is not compared.
bool SameElements(const std::vector<D3DVERTEXELEMENT9>& a, const std::vector<D3DVERTEXELEMENT9>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.Stream == y.Stream && x.Offset == y.Offset && x.Type == y.Type && x.Usage == y.Usage &&
                      x.UsageIndex == y.UsageIndex;
           });
}

// Buffers stay readable on the CPU in either pool; only the system-memory request is kept.
D3DPOOL PoolFor(std::uint32_t options, std::uint32_t systemBit)
{
    // The caller passes the bit to test because vertex and index buffers have separate option
    // bits.
    return (options & systemBit) != 0 ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED;
}

// Translates the mesh option bits of one buffer into device usage flags; the two may combine.
std::uint32_t UsageFor(std::uint32_t options, std::uint32_t writeOnlyBit, std::uint32_t dynamicBit)
{
    return ((options & writeOnlyBit) != 0 ? D3DUSAGE_WRITEONLY : 0u) |
           ((options & dynamicBit) != 0 ? D3DUSAGE_DYNAMIC : 0u);
}

// Looks at stream 0 only, the one stream a mesh has a buffer for. The result points into the
// vector passed in, so it lasts only as long as that vector stays unchanged.
const D3DVERTEXELEMENT9* FindElement(const std::vector<D3DVERTEXELEMENT9>& elements, std::uint8_t usage,
                                     std::uint8_t index)
{
    for (const D3DVERTEXELEMENT9& element : elements) {
        if (element.Stream == 0 && element.Usage == usage && element.UsageIndex == index) {
            return &element;
        }
    }
    return nullptr;
}

D3DXVECTOR3 ReadVector(const std::uint8_t* at)
{
    D3DXVECTOR3 v;
    // Copied bytewise because a vertex element is just an offset into a byte array, with no
    // D3DXVECTOR3 object there to refer to.
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Union-find over vertex indices.
std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t v)
{
    while (parent[v] != v) {
        // Points each visited entry at its grandparent, which shortens later walks. With the chain
        // 3, 2, 1, 0, a lookup of 3 relinks 3 to 1, moves to 1 and ends at 0.
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

void Join(std::vector<std::uint32_t>& parent, std::uint32_t a, std::uint32_t b)
{
    a = Root(parent, a);
    b = Root(parent, b);
    if (a != b) {
        // The smaller index becomes the root, so parents never exceed their children, no cycle can
        // form, and a group's representative is its lowest vertex whatever the order of joins.
        parent[std::max(a, b)] = std::min(a, b);
    }
}

} // namespace

HRESULT D3DXDeclaratorFromFVF(std::uint32_t fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    std::vector<D3DVERTEXELEMENT9> elements;
    // Using >= keeps one slot of the caller's array free for the end marker written below.
    if (declaration == nullptr || !ElementsFromFvf(fvf, elements) || elements.size() >= MAX_FVF_DECL_SIZE) {
        return D3DERR_INVALIDCALL;
    }
    std::copy(elements.begin(), elements.end(), declaration);
    declaration[elements.size()] = D3DDECL_END();
    return D3D_OK;
}

// Gathers the flags the elements suggest, expands them back into a declaration and accepts only an
// exact match. The flags cannot express offsets or order, so a normal placed before the position
// yields the same flags but fails the comparison. On failure *fvf is left untouched.
HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* declaration, std::uint32_t* fvf)
{
    if (declaration == nullptr || fvf == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const std::vector<D3DVERTEXELEMENT9> elements = ElementsOf(declaration);
    std::uint32_t candidate = 0;
    std::uint32_t texCount = 0;
    for (const D3DVERTEXELEMENT9& element : elements) {
        switch (element.Usage) {
        case D3DDECLUSAGE_POSITION: candidate |= D3DFVF_XYZ; break;
        case D3DDECLUSAGE_POSITIONT: candidate |= D3DFVF_XYZRHW; break;
        case D3DDECLUSAGE_NORMAL: candidate |= D3DFVF_NORMAL; break;
        case D3DDECLUSAGE_PSIZE: candidate |= D3DFVF_PSIZE; break;
        case D3DDECLUSAGE_COLOR: candidate |= element.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR; break;
        case D3DDECLUSAGE_TEXCOORD: {
            // Counts up to the highest set index, not the number of sets. With sets 0 and 2 the
            // count is 3, the expansion then contains a set 1 the declaration lacks, and the match
            // fails.
            texCount = std::max<std::uint32_t>(texCount, element.UsageIndex + 1u);
            // Size in units of four bytes. Two is the default size in the flags and needs no bits.
            // A packed colour used as a texture coordinate also gives 1 here, but its type differs
            // in the expansion and is refused there.
            const std::uint32_t size = DeclTypeSize(element.Type) / 4;
            if (size == 1) {
                candidate |= D3DFVF_TEXCOORDSIZE1(element.UsageIndex);
            } else if (size == 3) {
                candidate |= D3DFVF_TEXCOORDSIZE3(element.UsageIndex);
            } else if (size == 4) {
                candidate |= D3DFVF_TEXCOORDSIZE4(element.UsageIndex);
            }
            break;
        }
        // Usages without a case here, such as tangents, cannot be described by these flags.
        default: return D3DERR_INVALIDCALL;
        }
    }
    candidate |= std::min(texCount, 8u) << D3DFVF_TEXCOUNT_SHIFT;
    std::vector<D3DVERTEXELEMENT9> expanded;
    if (!ElementsFromFvf(candidate, expanded) || !SameElements(expanded, elements)) {
        return D3DERR_INVALIDCALL;
    }
    *fvf = candidate;
    return D3D_OK;
}

std::uint32_t D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* declaration, std::uint32_t stream)
{
    // A null declaration counts as zero bytes.
    return declaration == nullptr ? 0 : StreamVertexSize(ElementsOf(declaration), stream);
}

std::uint32_t D3DXGetDeclLength(const D3DVERTEXELEMENT9* declaration)
{
    // The end marker is not counted.
    return declaration == nullptr ? 0 : static_cast<std::uint32_t>(ElementsOf(declaration).size());
}

HRESULT D3DXCreateMesh(std::uint32_t faces, std::uint32_t vertices, std::uint32_t options,
                       const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device, ID3DXMesh** mesh)
{
    if (mesh == nullptr || device == nullptr || declaration == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *mesh = nullptr;
    const bool wide = (options & D3DXMESH_32BIT) != 0;
    // Without 32-bit indices at most 65,535 vertices are allowed, so the highest index is 65,534
    // and 0xFFFF never names a vertex.
    if (faces == 0 || vertices == 0 || faces > kMaxMeshElements || vertices > kMaxMeshElements ||
        (!wide && vertices > 0xFFFF)) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<D3DVERTEXELEMENT9> elements = ElementsOf(declaration);
    const std::uint32_t stride = StreamVertexSize(elements, 0);
    // The product is taken in 64 bits so that it cannot wrap before the test. The limit also keeps
    // the 32-bit vertex offsets used when cloning and computing normals from wrapping.
    if (stride == 0 || FindElement(elements, D3DDECLUSAGE_POSITION, 0) == nullptr ||
        static_cast<std::uint64_t>(stride) * vertices > 0xFFFFFFFFu) {
        return D3DERR_INVALIDCALL;
    }
    auto* made = new ID3DXMesh();
    made->device_ = device;
    // The mesh holds its own device reference, given back in the destructor.
    device->AddRef();
    made->elements_ = std::move(elements);
    made->faces_ = faces;
    made->vertices_ = vertices;
    made->options_ = options;
    made->stride_ = stride;
    // The result is ignored on purpose: a layout with no matching flags is still valid, and
    // DrawSubset uses the declaration when fvf_ is zero.
    D3DXFVFFromDeclarator(declaration, &made->fvf_);
    // All faces start with attribute id 0, so an unsorted new mesh draws completely as subset 0.
    made->attributes_.assign(faces, 0);
    HRESULT hr = device->CreateVertexBuffer(stride * vertices, UsageFor(options, D3DXMESH_VB_WRITEONLY, D3DXMESH_VB_DYNAMIC),
                                            made->fvf_, PoolFor(options, D3DXMESH_VB_SYSTEMMEM),
                                            &made->vertexBuffer_);
    if (SUCCEEDED(hr)) {
        // Three indices per face, of four or two bytes: 100 faces need 1,200 or 600 bytes.
        hr = device->CreateIndexBuffer(faces * 3 * (wide ? 4 : 2),
                                       UsageFor(options, D3DXMESH_IB_WRITEONLY, D3DXMESH_IB_DYNAMIC),
                                       wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                       PoolFor(options, D3DXMESH_IB_SYSTEMMEM),
                                       &made->indexBuffer_);
    }
    if (SUCCEEDED(hr)) {
        hr = device->CreateVertexDeclaration(declaration, &made->declaration_);
    }
    if (FAILED(hr)) {
        // Releasing the half-built mesh runs its destructor, which gives back the device and
        // whatever was created so far. The caller's pointer is still null.
        made->Release();
        return hr;
    }
    *mesh = made;
    return D3D_OK;
}

HRESULT D3DXCreateMeshFVF(std::uint32_t faces, std::uint32_t vertices, std::uint32_t options, std::uint32_t fvf,
                          IDirect3DDevice9* device, ID3DXMesh** mesh)
{
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const HRESULT hr = D3DXDeclaratorFromFVF(fvf, declaration);
    // The flags are expanded first, so both ways of creating a mesh share the checks in
    // D3DXCreateMesh.
    return FAILED(hr) ? hr : D3DXCreateMesh(faces, vertices, options, declaration, device, mesh);
}

ID3DXMesh::~ID3DXMesh()
{
    // The device goes last, after the objects that were created from it.
    SafeRelease(declaration_);
    SafeRelease(indexBuffer_);
    SafeRelease(vertexBuffer_);
    SafeRelease(device_);
}

// The caller's array must have room for the elements and the end marker after them.
HRESULT ID3DXMesh::GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) const
{
    if (declaration == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::copy(elements_.begin(), elements_.end(), declaration);
    declaration[elements_.size()] = D3DDECL_END();
    return D3D_OK;
}

HRESULT ID3DXMesh::GetDevice(IDirect3DDevice9** device) const
{
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The caller receives a reference of its own and has to release it; the buffer getters below
    // follow the same rule.
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT ID3DXMesh::GetVertexBuffer(IDirect3DVertexBuffer9** buffer) const
{
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    vertexBuffer_->AddRef();
    *buffer = vertexBuffer_;
    return D3D_OK;
}

HRESULT ID3DXMesh::GetIndexBuffer(IDirect3DIndexBuffer9** buffer) const
{
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    indexBuffer_->AddRef();
    *buffer = indexBuffer_;
    return D3D_OK;
}

// A zero offset and zero size lock the whole buffer.
HRESULT ID3DXMesh::LockVertexBuffer(std::uint32_t flags, void** data) { return vertexBuffer_->Lock(0, 0, data, flags); }
HRESULT ID3DXMesh::UnlockVertexBuffer() { return vertexBuffer_->Unlock(); }
HRESULT ID3DXMesh::LockIndexBuffer(std::uint32_t flags, void** data) { return indexBuffer_->Lock(0, 0, data, flags); }
HRESULT ID3DXMesh::UnlockIndexBuffer() { return indexBuffer_->Unlock(); }

// Hands out the id array itself, so writes take effect at once. The pointer goes stale when
// SortByAttribute replaces the array. Writing ids does not alter the table, so sort again before
// drawing from a mesh that already has one.
HRESULT ID3DXMesh::LockAttributeBuffer(std::uint32_t, std::uint32_t** data)
{
    if (data == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *data = attributes_.data();
    return D3D_OK;
}

// Nothing to copy back, since the lock gave direct access to the ids.
HRESULT ID3DXMesh::UnlockAttributeBuffer() { return D3D_OK; }

// Reads the index from the store without a lock, widened to 32 bits for either format. Face 5,
// corner 2 is index 17, at byte 34 with 16-bit indices or byte 68 with 32-bit ones. Neither face
// nor corner is range-checked.
std::uint32_t ID3DXMesh::Index(std::uint32_t face, std::uint32_t corner) const
{
    const std::vector<std::uint8_t>& bytes = indexBuffer_->store().bytes;
    const std::size_t at = static_cast<std::size_t>(face) * 3 + corner;
    if (Uses32BitIndices()) {
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + at * 4, 4);
        return value;
    }
    std::uint16_t value;
    std::memcpy(&value, bytes.data() + at * 2, 2);
    return value;
}

// On entry *size is the capacity of table, on return the full number of ranges. With three ranges
// and room for two, two are copied and 3 is reported; a null table just asks for the count.
HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, std::uint32_t* size) const
{
    if (size == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (table != nullptr) {
        std::copy_n(table_.begin(), std::min<std::size_t>(*size, table_.size()), table);
    }
    *size = static_cast<std::uint32_t>(table_.size());
    return D3D_OK;
}

HRESULT ID3DXMesh::SetAttributeTable(const D3DXATTRIBUTERANGE* table, std::uint32_t size)
{
    if (table == nullptr && size != 0) {
        return D3DERR_INVALIDCALL;
    }
    for (std::uint32_t i = 0; i < size; ++i) {
        // The sums are made in 64 bits so that a huge start plus a count cannot wrap round and
        // pass. All ranges are checked before any is stored, so a refused table leaves the old one
        // in place.
        if (static_cast<std::uint64_t>(table[i].FaceStart) + table[i].FaceCount > faces_ ||
            static_cast<std::uint64_t>(table[i].VertexStart) + table[i].VertexCount > vertices_) {
            return D3DERR_INVALIDCALL;
        }
    }
    // A null table with size 0 gets here and clears the table, which returns DrawSubset to
    // scanning the face ids.
    table_.assign(table, table + size);
    return D3D_OK;
}

// Reorders whole faces and leaves the vertices alone. Ids {2, 1, 2} give the order {1, 0, 2}, the
// ids {1, 2, 2}, and two ranges: id 1 from face 0 with one face, id 2 from face 1 with two.
HRESULT ID3DXMesh::SortByAttribute(std::vector<std::uint32_t>* faceRemap)
{
    std::vector<std::uint32_t> order(faces_);
    std::iota(order.begin(), order.end(), 0u);
    // A stable sort keeps faces with equal ids in their former order.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return attributes_[a] < attributes_[b]; });
    std::vector<std::uint8_t>& bytes = indexBuffer_->store().bytes;
    const std::size_t faceBytes = Uses32BitIndices() ? 12 : 6;
    std::vector<std::uint8_t> sorted(bytes.size());
    std::vector<std::uint32_t> attributes(faces_);
    for (std::uint32_t i = 0; i < faces_; ++i) {
        // The order array maps new position to old face, so it is read as the source here;
        // faceRemap receives the same mapping.
        std::memcpy(sorted.data() + i * faceBytes, bytes.data() + order[i] * faceBytes, faceBytes);
        attributes[i] = attributes_[order[i]];
    }
    // This must come before the table is built, because Index reads these bytes and the ranges
    // describe the new face order.
    bytes = std::move(sorted);
    ++indexBuffer_->store().version;
    attributes_ = std::move(attributes);
    table_.clear();
    for (std::uint32_t face = 0; face < faces_; ++face) {
        std::uint32_t low = Index(face, 0);
        std::uint32_t high = low;
        for (std::uint32_t corner = 1; corner < 3; ++corner) {
            low = std::min(low, Index(face, corner));
            high = std::max(high, Index(face, corner));
        }
        if (table_.empty() || table_.back().AttribId != attributes_[face]) {
            // A new range begins with no faces and no vertices; the lines below then extend it
            // with this very face.
            table_.push_back({attributes_[face], face, 0, low, 0});
        }
        D3DXATTRIBUTERANGE& range = table_.back();
        // The old end has to be taken before VertexStart moves. A range covering 4 to 6 that meets
        // a face using 2 to 5 keeps end 7, moves its start to 2 and gets a count of 5.
        const std::uint32_t end = std::max(range.VertexStart + range.VertexCount, high + 1);
        range.VertexStart = std::min(range.VertexStart, low);
        range.VertexCount = end - range.VertexStart;
        ++range.FaceCount;
    }
    if (faceRemap != nullptr) {
        *faceRemap = std::move(order);
    }
    return D3D_OK;
}

HRESULT ID3DXMesh::CloneMeshFVF(std::uint32_t options, std::uint32_t fvf, IDirect3DDevice9* device,
                                ID3DXMesh** clone) const
{
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const HRESULT hr = D3DXDeclaratorFromFVF(fvf, declaration);
    return FAILED(hr) ? hr : CloneMesh(options, declaration, device, clone);
}

HRESULT ID3DXMesh::CloneMesh(std::uint32_t options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                             ID3DXMesh** clone) const
{
    if (clone == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *clone = nullptr;
    ID3DXMesh* made = nullptr;
    // The clone has the same face and vertex counts. A null device means the one this mesh uses,
    // and a null declaration is refused by the callee.
    const HRESULT hr = D3DXCreateMesh(faces_, vertices_, options, declaration, device != nullptr ? device : device_, &made);
    if (FAILED(hr)) {
        return hr;
    }
    // Vertices: every element the clone shares with this mesh (same usage, index and type).
    const std::vector<std::uint8_t>& from = vertexBuffer_->store().bytes;
    std::vector<std::uint8_t>& to = made->vertexBuffer_->store().bytes;
    for (const D3DVERTEXELEMENT9& target : made->elements_) {
        const D3DVERTEXELEMENT9* source = FindElement(elements_, target.Usage, target.UsageIndex);
        // There is no conversion between types: an element that is absent here or stored as
        // another type is skipped, and its bytes in the clone are not written.
        if (source == nullptr || source->Type != target.Type) {
            continue;
        }
        const std::uint32_t size = DeclTypeSize(target.Type);
        for (std::uint32_t v = 0; v < vertices_; ++v) {
            // Strides and offsets are taken from each mesh separately, since the same element can
            // sit elsewhere in the clone's vertex.
            std::memcpy(to.data() + v * made->stride_ + target.Offset, from.data() + v * stride_ + source->Offset, size);
        }
    }
    ++made->vertexBuffer_->store().version;
    std::vector<std::uint8_t>& indices = made->indexBuffer_->store().bytes;
    for (std::uint32_t face = 0; face < faces_; ++face) {
        for (std::uint32_t corner = 0; corner < 3; ++corner) {
            // Goes through a 32-bit value so that either index width can be copied to the other.
            const std::uint32_t value = Index(face, corner);
            const std::size_t at = static_cast<std::size_t>(face) * 3 + corner;
            if (made->Uses32BitIndices()) {
                std::memcpy(indices.data() + at * 4, &value, 4);
            } else {
                // Nothing is lost for an index that names a real vertex, as D3DXCreateMesh refuses
                // a 16-bit mesh with more than 65,535 vertices.
                const std::uint16_t narrow = static_cast<std::uint16_t>(value);
                std::memcpy(indices.data() + at * 2, &narrow, 2);
            }
        }
    }
    made->attributes_ = attributes_;
    // Faces keep their order, so the ranges remain right for the clone and it needs no new sort.
    made->table_ = table_;
    *clone = made;
    return D3D_OK;
}

// Writes three entries per face, one per edge; edge n runs from corner n to the next corner.
// Vertices are merged by position first, so faces meet even where a seam has duplicated its
// vertices.
HRESULT ID3DXMesh::GenerateAdjacency(float epsilon, std::uint32_t* adjacency) const
{
    if (adjacency == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DVERTEXELEMENT9* position = FindElement(elements_, D3DDECLUSAGE_POSITION, 0);
    const std::vector<std::uint8_t>& bytes = vertexBuffer_->store().bytes;
    std::vector<D3DXVECTOR3> points(vertices_);
    for (std::uint32_t v = 0; v < vertices_; ++v) {
        points[v] = ReadVector(bytes.data() + v * stride_ + position->Offset);
    }
    // Vertices at one point (within epsilon) share a representative.
    std::vector<std::uint32_t> parent(vertices_);
    std::iota(parent.begin(), parent.end(), 0u);
    std::vector<std::uint32_t> byX(vertices_);
    std::iota(byX.begin(), byX.end(), 0u);
    // Sorting by x lets the inner loop stop at the first point more than epsilon away, instead of
    // testing every pair.
    std::sort(byX.begin(), byX.end(), [&](std::uint32_t a, std::uint32_t b) { return points[a].x < points[b].x; });
    for (std::size_t i = 0; i < byX.size(); ++i) {
        for (std::size_t j = i + 1; j < byX.size() && points[byX[j]].x - points[byX[i]].x <= epsilon; ++j) {
            const D3DXVECTOR3& a = points[byX[i]];
            const D3DXVECTOR3& b = points[byX[j]];
            if (std::abs(a.y - b.y) <= epsilon && std::abs(a.z - b.z) <= epsilon) {
                // Joins carry over: with epsilon 0.1, points at x = 0, 0.08 and 0.16 become one
                // group although the outer two are farther apart than epsilon.
                Join(parent, byX[i], byX[j]);
            }
        }
    }
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> open; // directed edge -> half-edges
    // 0xFFFFFFFF marks an edge with no neighbour and stays wherever no partner is found.
    std::fill(adjacency, adjacency + static_cast<std::size_t>(faces_) * 3, 0xFFFFFFFFu);
    for (std::uint32_t face = 0; face < faces_; ++face) {
        for (std::uint32_t edge = 0; edge < 3; ++edge) {
            const std::uint32_t a = Root(parent, Index(face, edge));
            const std::uint32_t b = Root(parent, Index(face, (edge + 1) % 3));
            // Both ends merged into one point, so there is no edge left to share.
            if (a == b) {
                continue;
            }
            // Neighbours with the same winding run along their shared edge in opposite directions,
            // so the partner is looked up reversed. For faces (0, 1, 2) and (2, 1, 3), edge 1 to 2
            // is stored as half-edge 1; the second face's first edge, 2 to 1, finds it, and entry
            // 3 becomes 0 while entry 1 becomes 1.
            const std::uint64_t reverse = (static_cast<std::uint64_t>(b) << 32) | a;
            auto found = open.find(reverse);
            if (found != open.end() && !found->second.empty()) {
                const std::uint32_t other = found->second.back();
                // Removing the half-edge means it is paired only once. Where more than two faces
                // meet at an edge, the latest one waiting is taken.
                found->second.pop_back();
                adjacency[face * 3 + edge] = other / 3;
                adjacency[other] = face;
                continue;
            }
            open[(static_cast<std::uint64_t>(a) << 32) | b].push_back(face * 3 + edge);
        }
    }
    return D3D_OK;
}

HRESULT ID3DXMesh::DrawSubset(std::uint32_t attribId)
{
    // Flags are preferred when the layout has them; zero means only the declaration describes it.
    HRESULT hr = fvf_ != 0 ? device_->SetFVF(fvf_) : device_->SetVertexDeclaration(declaration_);
    if (SUCCEEDED(hr)) {
        hr = device_->SetStreamSource(0, vertexBuffer_, 0, stride_);
    }
    if (SUCCEEDED(hr)) {
        hr = device_->SetIndices(indexBuffer_);
    }
    if (FAILED(hr)) {
        return hr;
    }
    if (!table_.empty()) {
        for (const D3DXATTRIBUTERANGE& range : table_) {
            // The loop goes on after a hit because a table that was set by the caller may list one
            // id several times. An id with no range draws nothing and still succeeds.
            if (range.AttribId == attribId && range.FaceCount > 0) {
                hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.VertexStart, range.VertexCount,
                                                   range.FaceStart * 3, range.FaceCount);
                if (FAILED(hr)) {
                    return hr;
                }
            }
        }
        return D3D_OK;
    }
    // Without a table, neighbouring faces with the same id are drawn as one run. Ids {1, 1, 0, 1}
    // and subset 1 give two calls: faces 0 and 1 from index 0, then face 3 from index 9.
    for (std::uint32_t face = 0; face < faces_;) {
        if (attributes_[face] != attribId) {
            ++face;
            continue;
        }
        std::uint32_t end = face;
        while (end < faces_ && attributes_[end] == attribId) {
            ++end;
        }
        // The vertices a run uses are not known here, so the whole vertex range is declared.
        hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices_, face * 3, end - face);
        if (FAILED(hr)) {
            return hr;
        }
        face = end;
    }
    return D3D_OK;
}

// Writes a smooth normal to every vertex. Adjacency may be null, in which case only faces that use
// the same vertex index are smoothed together; otherwise it holds three entries per face, as
// GenerateAdjacency writes them.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const std::uint32_t* adjacency)
{
    if (mesh == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DVERTEXELEMENT9* position = FindElement(mesh->elements(), D3DDECLUSAGE_POSITION, 0);
    const D3DVERTEXELEMENT9* normal = FindElement(mesh->elements(), D3DDECLUSAGE_NORMAL, 0);
    // Positions and normals are copied as three raw floats, so other element types are refused.
    if (position == nullptr || normal == nullptr || position->Type != D3DDECLTYPE_FLOAT3 ||
        normal->Type != D3DDECLTYPE_FLOAT3) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint32_t faces = mesh->GetNumFaces();
    const std::uint32_t vertices = mesh->GetNumVertices();
    const std::uint32_t stride = mesh->GetNumBytesPerVertex();
    void* locked = nullptr;
    HRESULT hr = mesh->LockVertexBuffer(0, &locked);
    if (FAILED(hr)) {
        return hr;
    }
    auto* bytes = static_cast<std::uint8_t*>(locked);
    // Corners joined across adjacent edges share one normal.
    std::vector<std::uint32_t> parent(vertices);
    std::iota(parent.begin(), parent.end(), 0u);
    for (std::uint32_t face = 0; adjacency != nullptr && face < faces; ++face) {
        for (std::uint32_t edge = 0; edge < 3; ++edge) {
            const std::uint32_t other = adjacency[face * 3 + edge];
            // This also skips the no-neighbour value 0xFFFFFFFF.
            if (other >= faces) {
                continue;
            }
            for (std::uint32_t back = 0; back < 3; ++back) {
                if (adjacency[other * 3 + back] == face) {
                    // The shared edge runs the opposite way in the other face, so this face's
                    // start corner meets the other's end corner, and the next line joins the
                    // remaining pair.
                    Join(parent, mesh->Index(face, edge), mesh->Index(other, (back + 1) % 3));
                    Join(parent, mesh->Index(face, (edge + 1) % 3), mesh->Index(other, back));
                    break;
                }
            }
        }
    }
    std::vector<D3DXVECTOR3> sums(vertices);
    for (std::uint32_t face = 0; face < faces; ++face) {
        const std::uint32_t i0 = mesh->Index(face, 0);
        const std::uint32_t i1 = mesh->Index(face, 1);
        const std::uint32_t i2 = mesh->Index(face, 2);
        if (i0 >= vertices || i1 >= vertices || i2 >= vertices) {
            // A face with an index beyond the vertices is left out, as its positions and sums
            // would lie outside the arrays.
            continue;
        }
        const D3DXVECTOR3 p0 = ReadVector(bytes + i0 * stride + position->Offset);
        const D3DXVECTOR3 e1 = ReadVector(bytes + i1 * stride + position->Offset) - p0;
        const D3DXVECTOR3 e2 = ReadVector(bytes + i2 * stride + position->Offset) - p0;
        D3DXVECTOR3 cross;
        // Left unnormalised so that larger faces weigh more: the length is twice the area, so a
        // face of area 2 counts four times as much as one of area 0.5.
        D3DXVec3Cross(&cross, &e1, &e2);
        for (std::uint32_t v : {i0, i1, i2}) {
            // Adds to the group's representative, so every corner of a joined group feeds one sum.
            sums[Root(parent, v)] += cross;
        }
    }
    for (std::uint32_t v = 0; v < vertices; ++v) {
        // Takes a copy, because other vertices of the group still need the raw sum. A vertex used
        // by no counted face has a zero sum and gets a zero normal.
        D3DXVECTOR3 n = sums[Root(parent, v)];
        D3DXVec3Normalize(&n, &n);
        std::memcpy(bytes + v * stride + normal->Offset, &n, sizeof n);
    }
    hr = mesh->UnlockVertexBuffer();
    return hr;
}
