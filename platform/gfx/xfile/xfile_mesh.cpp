/*
 * Turns parsed mesh objects of a .x file into device meshes with materials, adjacency and skin
 * data. mesh_reader_t first checks the raw bytes and fills a mesh_source_t; Build then splits
 * vertices by normal, cuts polygons into triangles and fills the mesh buffers from it. CheckMesh
 * stops after the reading step, while LoadMesh runs both. D3DXLoadMeshFromXInMemory parses a whole
 * file, gathers its meshes with their frame transforms, loads each and merges them into one. Build
 * does no range checks of its own on face, material and bone indices, so the reader must refuse
 * bad ones.
 */
#include "platform/gfx/xfile/xfile_mesh.h"

#include <cstring>
#include <map>

#include "platform/gfx/gfx_log.h"
#include "platform/gfx/xfile/xfile_lexer.h"

namespace rothmel::gfx::xfile {
namespace {

// One output vertex as a pair of indices into the source arrays. Colours and texture coordinates
// need no index of their own, as they go by position.
struct corner_t {
    std::uint32_t position;
    std::uint32_t normal; // 0xFFFFFFFF: none
};

// The mesh as the file describes it, before vertices are split or polygons cut. An optional array
// that is empty means the file has no such data, and Build leaves the matching element out of the
// vertex format.
struct mesh_source_t {
    std::vector<D3DXVECTOR3> positions;
    std::vector<std::vector<std::uint32_t>> polygons;
    std::vector<D3DXVECTOR3> normals;
    // Has the same shape as polygons: entry [f][c] is the normal of corner c of face f.
    // ReadNormals checks both the face count and each corner count, so Build can walk the two
    // together.
    std::vector<std::vector<std::uint32_t>> normalPolygons;
    std::vector<D3DXVECTOR2> texcoords;
    std::vector<D3DCOLOR> colours;
    std::vector<std::uint32_t> faceMaterials; // per polygon
    std::vector<D3DMATERIAL9> materials;
    std::vector<std::string> textureNames;
    struct bone_t {
        // Runs parallel to weights: vertices[i] is a file vertex number and weights[i] its share
        // for this bone.
        std::string name;
        std::vector<std::uint32_t> vertices;
        std::vector<float> weights;
        D3DXMATRIX offset;
    };
    std::vector<bone_t> bones;
    // Set by a skin header as well as by weights, so it can be true while bones is empty.
    bool hasSkin = false;
};

// Keeps a reference to the caller's error string and a view of the source name, so both must
// outlive the reader. After a failed read the output is partly filled and must not be built.
class mesh_reader_t {
public:
    mesh_reader_t(std::string_view source, std::string& error) : source_(source), error_(error) {}

    bool Read(const data_object_t& mesh, mesh_source_t& out, std::vector<const data_object_t*>& user)
    {
        // Fail puts place_ into its message, so it is set before each object is read. Problems in
        // a nested material are therefore reported at the material list.
        place_ = Place(mesh);
        // Comes before the children because their checks compare against the vertex and face
        // counts read here.
        if (!ReadVerticesAndFaces(mesh, out)) {
            return false;
        }
        for (const data_object_t* child : mesh.children) {
            place_ = Place(*child);
            const GUID& type = child->type->guid;
            bool ok = true;
            if (SameGuid(type, TID_D3DRMMeshNormals)) {
                ok = ReadNormals(*child, out);
            } else if (SameGuid(type, TID_D3DRMMeshTextureCoords)) {
                ok = ReadTexcoords(*child, out);
            } else if (SameGuid(type, TID_D3DRMMeshVertexColors)) {
                ok = ReadColours(*child, out);
            } else if (SameGuid(type, TID_D3DRMMeshMaterialList)) {
                ok = ReadMaterialList(*child, out);
            } else if (SameGuid(type, TID_D3DRMSkinWeights)) {
                ok = ReadSkinWeights(*child, out);
            } else if (SameGuid(type, TID_D3DRMXSkinMeshHeader)) {
                out.hasSkin = true;
            } else if (child->type->name != "VertexDuplicationIndices" && child->type->name != "MeshFaceWraps") {
                // Children of any other type are kept in file order for the caller. The two types
                // named in the condition are dropped without being read.
                user.push_back(child);
            }
            if (!ok) {
                return false;
            }
        }
        // Without a material list every face gets material 0, so Build can index faceMaterials by
        // face in all cases.
        if (out.faceMaterials.empty()) {
            out.faceMaterials.assign(out.polygons.size(), 0);
        }
        return true;
    }

private:
    // Always returns false, so a reader can report and leave in one statement.
    bool Fail(const std::string& message)
    {
        error_ = std::string(source_) + "(" + place_ + "): error: " + message;
        return false;
    }

    bool ReadVector(byte_reader_t& in, D3DXVECTOR3& v) { return in.F32(v.x) && in.F32(v.y) && in.F32(v.z); }

    bool ReadPolygons(byte_reader_t& in, std::uint32_t count, std::uint32_t limit,
                      std::vector<std::vector<std::uint32_t>>& polygons)
    {
        for (std::uint32_t f = 0; f < count; ++f) {
            std::uint32_t corners = 0;
            // Each index takes 4 bytes, so comparing with the bytes left stops a huge count before
            // memory is reserved for it. It also means the index reads below cannot run out of
            // data, which is why their results are not tested.
            if (!in.U32(corners) || corners > in.left() / 4) {
                return Fail("invalid mesh data: truncated face list");
            }
            if (corners < 3) {
                return Fail("invalid mesh data: face " + std::to_string(f) + " has fewer than 3 vertices");
            }
            std::vector<std::uint32_t> polygon(corners);
            for (std::uint32_t& index : polygon) {
                in.U32(index);
                if (index >= limit) {
                    return Fail("invalid mesh data: face " + std::to_string(f) + " uses index " +
                                std::to_string(index) + " of " + std::to_string(limit));
                }
            }
            polygons.push_back(std::move(polygon));
        }
        return true;
    }

    bool ReadVerticesAndFaces(const data_object_t& mesh, mesh_source_t& out)
    {
        byte_reader_t in(mesh.bytes);
        std::uint32_t count = 0;
        // A position is three floats, 12 bytes. With 30 bytes left, at most 2 vertices are
        // accepted, so the resize is bounded by the real size of the data.
        if (!in.U32(count) || count > in.left() / 12) {
            return Fail("invalid mesh data: truncated vertex list");
        }
        out.positions.resize(count);
        for (D3DXVECTOR3& p : out.positions) {
            ReadVector(in, p);
        }
        std::uint32_t faces = 0;
        // Only a first bound: each face needs at least its 4-byte corner count. ReadPolygons
        // checks the corners themselves face by face.
        if (!in.U32(faces) || faces > in.left() / 4) {
            return Fail("invalid mesh data: truncated face list");
        }
        if (count == 0 || faces == 0) {
            return Fail("invalid mesh data: a mesh needs vertices and faces");
        }
        return ReadPolygons(in, faces, count, out.polygons);
    }

    bool ReadNormals(const data_object_t& object, mesh_source_t& out)
    {
        byte_reader_t in(object.bytes);
        std::uint32_t count = 0;
        if (!in.U32(count) || count > in.left() / 12) {
            return Fail("invalid mesh data: truncated normal list");
        }
        out.normals.resize(count);
        for (D3DXVECTOR3& n : out.normals) {
            ReadVector(in, n);
        }
        std::uint32_t faces = 0;
        if (!in.U32(faces) || faces > in.left() / 4) {
            return Fail("invalid mesh data: truncated face normals");
        }
        if (faces != out.polygons.size()) {
            return Fail("invalid mesh data: " + std::to_string(faces) + " face normals for " +
                        std::to_string(out.polygons.size()) + " faces");
        }
        if (!ReadPolygons(in, faces, count, out.normalPolygons)) {
            return false;
        }
        // Equal face counts are not enough: a triangle paired with a four-cornered normal face
        // would make Build read the wrong entries or run past the end.
        for (std::size_t f = 0; f < faces; ++f) {
            if (out.normalPolygons[f].size() != out.polygons[f].size()) {
                return Fail("invalid mesh data: face normal " + std::to_string(f) + " has another corner count");
            }
        }
        return true;
    }

    bool ReadTexcoords(const data_object_t& object, mesh_source_t& out)
    {
        byte_reader_t in(object.bytes);
        std::uint32_t count = 0;
        if (!in.U32(count) || count > in.left() / 8) {
            return Fail("invalid mesh data: truncated texture coordinates");
        }
        // Coordinates are stored per position, with no face indices of their own, so the counts
        // must match exactly.
        if (count != out.positions.size()) {
            return Fail("invalid mesh data: " + std::to_string(count) + " texture coordinates for " +
                        std::to_string(out.positions.size()) + " vertices");
        }
        out.texcoords.resize(count);
        for (D3DXVECTOR2& t : out.texcoords) {
            in.F32(t.x);
            in.F32(t.y);
        }
        return true;
    }

    bool ReadColours(const data_object_t& object, mesh_source_t& out)
    {
        byte_reader_t in(object.bytes);
        std::uint32_t count = 0;
        // Each entry is 20 bytes: a vertex index and four floats.
        if (!in.U32(count) || count > in.left() / 20) {
            return Fail("invalid mesh data: truncated vertex colours");
        }
        // Entries may name vertices in any order and leave some out. Those left out stay opaque
        // white, and if a vertex is named twice the last entry wins.
        out.colours.assign(out.positions.size(), 0xFFFFFFFFu);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t index = 0;
            D3DXCOLOR c;
            in.U32(index);
            in.F32(c.r);
            in.F32(c.g);
            in.F32(c.b);
            in.F32(c.a);
            if (index >= out.positions.size()) {
                return Fail("invalid mesh data: vertex colour for vertex " + std::to_string(index));
            }
            out.colours[index] = static_cast<D3DCOLOR>(c);
        }
        return true;
    }

    bool ReadMaterial(const data_object_t& object, mesh_source_t& out)
    {
        byte_reader_t in(object.bytes);
        D3DMATERIAL9 m{};
        in.F32(m.Diffuse.r);
        in.F32(m.Diffuse.g);
        in.F32(m.Diffuse.b);
        in.F32(m.Diffuse.a);
        in.F32(m.Power);
        in.F32(m.Specular.r);
        in.F32(m.Specular.g);
        in.F32(m.Specular.b);
        in.F32(m.Emissive.r);
        in.F32(m.Emissive.g);
        // Testing the last read covers all eleven: a failed read does not move the position, so
        // once fewer than 4 bytes are left each later read fails too.
        if (!in.F32(m.Emissive.b)) {
            return Fail("invalid mesh data: truncated material");
        }
        // The record holds no alpha for specular and emissive, so both are set to 1 here.
        m.Specular.a = 1.0f;
        m.Emissive.a = 1.0f;
        std::string texture;
        for (const data_object_t* child : object.children) {
            if (SameGuid(child->type->guid, TID_D3DRMTextureFilename)) {
                byte_reader_t name(child->bytes);
                // With several file name children the last readable one wins; with none the name
                // stays empty, which later becomes a null pointer.
                name.String(texture);
            }
        }
        // Both lists grow together, so index i always means the same material in each.
        out.materials.push_back(m);
        out.textureNames.push_back(std::move(texture));
        return true;
    }

    bool ReadMaterialList(const data_object_t& object, mesh_source_t& out)
    {
        byte_reader_t in(object.bytes);
        std::uint32_t materials = 0;
        std::uint32_t indexes = 0;
        // The index count is bounded by the data, but the material count is not. It only serves as
        // a limit and is checked against the materials really read further down.
        if (!in.U32(materials) || !in.U32(indexes) || indexes > in.left() / 4) {
            return Fail("invalid mesh data: truncated material list");
        }
        std::vector<std::uint32_t> faceMaterials(indexes);
        for (std::uint32_t& id : faceMaterials) {
            in.U32(id);
            if (id >= materials) {
                return Fail("invalid mesh data: material " + std::to_string(id) + " of " + std::to_string(materials));
            }
        }
        for (const data_object_t* child : object.children) {
            if (out.materials.size() < materials && !ReadMaterial(*child, out)) {
                return false;
            }
        }
        if (out.materials.size() < materials) {
            return Fail("invalid mesh data: " + std::to_string(out.materials.size()) + " materials of " +
                        std::to_string(materials));
        }
        // A short list repeats its last entry.
        out.faceMaterials.resize(out.polygons.size(), faceMaterials.empty() ? 0 : faceMaterials.back());
        // A list longer than the face count is cut by the min. For 4 faces, {0, 2} gives 0, 2, 2,
        // 2 and {0, 1, 1, 0, 2} gives 0, 1, 1, 0.
        std::copy_n(faceMaterials.begin(), std::min(faceMaterials.size(), out.faceMaterials.size()),
                    out.faceMaterials.begin());
        return true;
    }

    bool ReadSkinWeights(const data_object_t& object, mesh_source_t& out)
    {
        byte_reader_t in(object.bytes);
        mesh_source_t::bone_t bone;
        std::uint32_t count = 0;
        // Each influence takes 8 bytes, a vertex index and a weight. All indices come first and
        // all weights after them, hence the two loops.
        if (!in.String(bone.name) || !in.U32(count) || count > in.left() / 8) {
            return Fail("invalid mesh data: truncated skin weights");
        }
        bone.vertices.resize(count);
        bone.weights.resize(count);
        for (std::uint32_t& v : bone.vertices) {
            in.U32(v);
            if (v >= out.positions.size()) {
                return Fail("invalid mesh data: skin weight for vertex " + std::to_string(v));
            }
        }
        for (float& w : bone.weights) {
            in.F32(w);
        }
        for (int i = 0; i < 16; ++i) {
            // The count check above does not cover the 64 bytes of the matrix, so these reads are
            // tested one by one.
            if (!in.F32(bone.offset.m[i / 4][i % 4])) {
                return Fail("invalid mesh data: truncated skin weights");
            }
        }
        out.bones.push_back(std::move(bone));
        out.hasSkin = true;
        return true;
    }

    std::string_view source_;
    std::string& error_;
    std::string place_;
};

// Copies without checks. The elements come from the format Build chose, which includes only arrays
// that are filled, and the indices in corner must lie inside them.
void WriteVertex(std::uint8_t* at, const std::vector<D3DVERTEXELEMENT9>& elements, const mesh_source_t& source,
                 const corner_t& corner)
{
    for (const D3DVERTEXELEMENT9& element : elements) {
        std::uint8_t* to = at + element.Offset;
        switch (element.Usage) {
        case D3DDECLUSAGE_POSITION: std::memcpy(to, &source.positions[corner.position], 12); break;
        case D3DDECLUSAGE_NORMAL: std::memcpy(to, &source.normals[corner.normal], 12); break;
        case D3DDECLUSAGE_COLOR: std::memcpy(to, &source.colours[corner.position], 4); break;
        case D3DDECLUSAGE_TEXCOORD: std::memcpy(to, &source.texcoords[corner.position], 8); break;
        default: break;
        }
    }
}

// On failure hr holds the reason and out may already own a mesh, which its destructor releases.
bool Build(const mesh_source_t& source, std::uint32_t options, IDirect3DDevice9* device, loaded_mesh_t& out,
           HRESULT& hr)
{
    // One output vertex per distinct (position, normal) pair; positions keep their numbers.
    const bool normals = !source.normalPolygons.empty();
    std::vector<corner_t> vertices;
    std::vector<std::uint32_t> firstNormal(source.positions.size(), 0xFFFFFFFFu);
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> extra;
    // Puts one vertex per position first, so vertex p is position p even if no face uses it.
    // Vertices added for further normals come after these.
    for (std::uint32_t p = 0; p < source.positions.size(); ++p) {
        vertices.push_back({p, 0});
    }
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> attributes;
    for (std::size_t f = 0; f < source.polygons.size(); ++f) {
        const std::vector<std::uint32_t>& polygon = source.polygons[f];
        std::vector<std::uint32_t> mapped(polygon.size());
        for (std::size_t c = 0; c < polygon.size(); ++c) {
            const std::uint32_t p = polygon[c];
            if (!normals) {
                mapped[c] = p;
                continue;
            }
            const std::uint32_t n = source.normalPolygons[f][c];
            // The first normal seen at a position claims the original vertex, and corners with the
            // same normal share it. With 8 positions, corner (5, 2) sets vertex 5 to normal 2; a
            // later corner (5, 7) needs a vertex of its own.
            if (firstNormal[p] == 0xFFFFFFFFu || firstNormal[p] == n) {
                firstNormal[p] = n;
                vertices[p].normal = n;
                mapped[c] = p;
                continue;
            }
            // The candidate number is the current end of the list, so it is right only if the push
            // follows at once. In the example above (5, 7) becomes vertex 8, and the next corner
            // with that pair finds 8 again.
            const auto [found, added] = extra.try_emplace({p, n}, static_cast<std::uint32_t>(vertices.size()));
            if (added) {
                vertices.push_back({p, n});
            }
            mapped[c] = found->second;
        }
        // Cuts the polygon into a fan around its first corner: 0, 1, 2, 3 gives (0, 1, 2) and (0,
        // 2, 3). n corners make n - 2 triangles, and each takes over the material of its polygon,
        // so attributes ends with one entry per triangle.
        for (std::size_t c = 1; c + 1 < mapped.size(); ++c) {
            triangles.insert(triangles.end(), {mapped[0], mapped[c], mapped[c + 1]});
            attributes.push_back(source.faceMaterials[f]);
        }
    }
    if (normals) {
        for (corner_t& v : vertices) {
            // WriteVertex indexes the normals directly, so each vertex needs an index inside the
            // list. Positions that no face uses kept the 0 they started with.
            v.normal = v.normal < source.normals.size() ? v.normal : 0;
        }
    }
    std::uint32_t fvf = D3DFVF_XYZ;
    fvf |= normals ? D3DFVF_NORMAL : 0u;
    fvf |= source.colours.empty() ? 0u : D3DFVF_DIFFUSE;
    fvf |= source.texcoords.empty() ? 0u : D3DFVF_TEX1;
    const std::uint32_t faceCount = static_cast<std::uint32_t>(attributes.size());
    const std::uint32_t vertexCount = static_cast<std::uint32_t>(vertices.size());
    // Indices of 16 bits cannot address this many vertices, so the wide format is forced whatever
    // the caller asked for.
    if (vertexCount > 0xFFFF) {
        options |= D3DXMESH_32BIT;
    }
    hr = D3DXCreateMeshFVF(faceCount, vertexCount, options, fvf, device, &out.mesh);
    if (FAILED(hr)) {
        return false;
    }
    void* locked = nullptr;
    out.mesh->LockVertexBuffer(0, &locked);
    const std::uint32_t stride = out.mesh->GetNumBytesPerVertex();
    for (std::uint32_t v = 0; v < vertexCount; ++v) {
        WriteVertex(static_cast<std::uint8_t*>(locked) + v * stride, out.mesh->elements(), source, vertices[v]);
    }
    out.mesh->UnlockVertexBuffer();
    out.mesh->LockIndexBuffer(0, &locked);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // Asks the mesh for its index width instead of using vertexCount, since the caller's
        // options can request 32 bits for a small mesh too.
        if (out.mesh->Uses32BitIndices()) {
            static_cast<std::uint32_t*>(locked)[i] = triangles[i];
        } else {
            static_cast<std::uint16_t*>(locked)[i] = static_cast<std::uint16_t>(triangles[i]);
        }
    }
    out.mesh->UnlockIndexBuffer();
    std::uint32_t* ids = nullptr;
    out.mesh->LockAttributeBuffer(0, &ids);
    std::copy(attributes.begin(), attributes.end(), ids);
    out.mesh->UnlockAttributeBuffer();
    // Must run before the adjacency is made, which is stored by face number, three entries per
    // face. The skin code below still uses the vertex numbers from before the sort, so it relies
    // on the sort leaving them alone.
    out.mesh->SortByAttribute(nullptr);
    out.adjacency.resize(static_cast<std::size_t>(faceCount) * 3);
    out.mesh->GenerateAdjacency(0.0f, out.adjacency.data());
    out.materials.Set(source.materials, source.textureNames);
    if (!source.hasSkin) {
        return true;
    }
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    out.mesh->GetDeclaration(declaration);
    hr = D3DXCreateSkinInfo(vertexCount, declaration, static_cast<std::uint32_t>(source.bones.size()), &out.skin);
    if (FAILED(hr)) {
        return false;
    }
    // Weights name file vertices; every output vertex made from one takes its weights.
    std::vector<std::vector<std::uint32_t>> copies(source.positions.size());
    // Lists the output vertices made from each position. In the example of position 5 split into 5
    // and 8, copies[5] is {5, 8}; no list is empty, as each position has its original vertex.
    for (std::uint32_t v = 0; v < vertexCount; ++v) {
        copies[vertices[v].position].push_back(v);
    }
    for (std::uint32_t b = 0; b < source.bones.size(); ++b) {
        const mesh_source_t::bone_t& bone = source.bones[b];
        std::vector<std::uint32_t> influenced;
        std::vector<float> weights;
        for (std::size_t i = 0; i < bone.vertices.size(); ++i) {
            // Gives each copy the full weight, so a split vertex moves with its twin and the
            // surface does not tear. A weight of 0.3 for file vertex 5 is entered for both 5 and
            // 8.
            for (std::uint32_t v : copies[bone.vertices[i]]) {
                influenced.push_back(v);
                weights.push_back(bone.weights[i]);
            }
        }
        out.skin->SetBoneName(b, bone.name.c_str());
        out.skin->SetBoneOffsetMatrix(b, &bone.offset);
        out.skin->SetBoneInfluence(b, static_cast<std::uint32_t>(influenced.size()), influenced.data(), weights.data());
    }
    return true;
}

} // namespace

// The materials point into the strings in names, so names must not change while the materials are
// in use. It is therefore moved into place before any pointer is taken. textureNames needs at
// least as many entries as values; an empty name gives a null pointer.
void material_list_t::Set(std::vector<D3DMATERIAL9> values, std::vector<std::string> textureNames)
{
    names = std::move(textureNames);
    materials.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        materials[i].MatD3D = values[i];
        materials[i].pTextureFilename = names[i].empty() ? nullptr : names[i].data();
    }
}

// Gives up the references this object holds. Code that passes the mesh on must take its own with
// AddRef first.
loaded_mesh_t::~loaded_mesh_t()
{
    SafeRelease(skin);
    SafeRelease(mesh);
}

// On failure neither the value nor the position changes, which the other readers keep to as well.
// The copy goes through memcpy because values after a string can start at any offset.
bool byte_reader_t::U32(std::uint32_t& value)
{
    if (left() < 4) {
        return false;
    }
    std::memcpy(&value, bytes_.data() + at_, 4);
    at_ += 4;
    return true;
}

bool byte_reader_t::U16(std::uint16_t& value)
{
    if (left() < 2) {
        return false;
    }
    std::memcpy(&value, bytes_.data() + at_, 2);
    at_ += 2;
    return true;
}

bool byte_reader_t::F32(float& value)
{
    if (left() < 4) {
        return false;
    }
    std::memcpy(&value, bytes_.data() + at_, 4);
    at_ += 4;
    return true;
}

bool byte_reader_t::String(std::string& value)
{
    const auto* start = bytes_.data() + at_;
    // The search stops at the end of the data, so a string without its terminator is refused
    // instead of read past the end.
    const void* nul = std::memchr(start, 0, left());
    if (nul == nullptr) {
        return false;
    }
    value.assign(reinterpret_cast<const char*>(start), static_cast<const std::uint8_t*>(nul) - start);
    // Steps over the terminator too: reading "ab" moves the position by 3, and an empty string by
    // 1.
    at_ += value.size() + 1;
    return true;
}

bool byte_reader_t::Skip(std::size_t count)
{
    if (left() < count) {
        return false;
    }
    at_ += count;
    return true;
}

// Runs the same checks as loading but needs no device. What it reads is discarded; only the result
// and the message remain.
bool CheckMesh(const data_object_t& object, std::string_view sourceName, std::string& error)
{
    mesh_source_t source;
    std::vector<const data_object_t*> userChildren;
    return mesh_reader_t(sourceName, error).Read(object, source, userChildren);
}

bool LoadMesh(const data_object_t& object, std::uint32_t options, IDirect3DDevice9* device,
              std::string_view sourceName, loaded_mesh_t& out, std::string& error, HRESULT& hr)
{
    mesh_source_t source;
    mesh_reader_t reader(sourceName, error);
    // The user children are pointers into the parsed object, so that object must live as long as
    // out is used. The reader has filled error itself when this fails.
    if (!reader.Read(object, source, out.userChildren)) {
        hr = D3DXERR_INVALIDDATA;
        return false;
    }
    if (!Build(source, options, device, out, hr)) {
        error = std::string(sourceName) + "(" + Place(object) + "): error: cannot make the mesh (" +
                std::to_string(source.positions.size()) + " vertices)";
        return false;
    }
    return true;
}

} // namespace rothmel::gfx::xfile

namespace {

using rothmel::gfx::xfile::data_object_t;
using rothmel::gfx::xfile::loaded_mesh_t;

// The object still belongs to the parsed document, which must stay alive until the mesh is loaded.
struct placed_mesh_t {
    const data_object_t* object;
    D3DXMATRIX transform;
};

// Walks the frames depth first, so meshes come out in file order. Only meshes and frames count;
// objects of other types are skipped with everything below them.
void CollectMeshes(const data_object_t& object, const D3DXMATRIX& parent, std::vector<placed_mesh_t>& out)
{
    using namespace rothmel::gfx::xfile;
    if (SameGuid(object.type->guid, TID_D3DRMMesh)) {
        out.push_back({&object, parent});
        return;
    }
    if (!SameGuid(object.type->guid, TID_D3DRMFrame)) {
        return;
    }
    D3DXMATRIX local;
    D3DXMatrixIdentity(&local);
    // Looks for the matrix in a pass of its own, since it may stand after the meshes it applies
    // to. A frame without one keeps the identity, and with several the last wins.
    for (const data_object_t* child : object.children) {
        if (SameGuid(child->type->guid, TID_D3DRMFrameTransformMatrix) && child->bytes.size() >= 64) {
            std::memcpy(&local.m[0][0], child->bytes.data(), 64);
        }
    }
    // Row vectors meet the left matrix first, so the frame's own transform applies before its
    // parent's. If the frame shifts x by 1 and the parent scales by 2, a point at x = 0 ends at 2.
    const D3DXMATRIX combined = local * parent;
    for (const data_object_t* child : object.children) {
        CollectMeshes(*child, combined, out);
    }
}

ID3DXBuffer* MaterialBuffer(const rothmel::gfx::xfile::material_list_t& list)
{
    // Everything goes into one block, the material array first and the names behind it, so
    // releasing the buffer frees both. The name pointers lead into the block itself and are valid
    // only as long as it lives.
    std::size_t size = list.materials.size() * sizeof(D3DXMATERIAL);
    for (const std::string& name : list.names) {
        size += name.size() + 1;
    }
    // With no materials the size would be 0; the buffer gets at least one byte.
    ID3DXBuffer* buffer = new ID3DXBuffer(std::vector<std::uint8_t>(std::max<std::size_t>(size, 1)));
    auto* materials = static_cast<D3DXMATERIAL*>(buffer->GetBufferPointer());
    char* names = reinterpret_cast<char*>(materials + list.materials.size());
    for (std::size_t i = 0; i < list.materials.size(); ++i) {
        materials[i].MatD3D = list.materials[i].MatD3D;
        materials[i].pTextureFilename = nullptr;
        if (!list.names[i].empty()) {
            // The extra byte copies the terminator. Empty names write nothing, so the byte counted
            // for each of them is left over at the end.
            std::memcpy(names, list.names[i].c_str(), list.names[i].size() + 1);
            materials[i].pTextureFilename = names;
            names += list.names[i].size() + 1;
        }
    }
    return buffer;
}

// Appends one placed mesh's vertices, faces and materials to the merged mesh.
void AppendPlaced(const loaded_mesh_t& part, const D3DXMATRIX& transform, ID3DXMesh& merged,
                  std::uint32_t vertexBase, std::uint32_t faceBase, std::uint32_t materialBase)
{
    // Whole vertices are copied with the merged stride, so both meshes must have the same vertex
    // format. The caller checks this before it merges.
    const std::uint32_t stride = merged.GetNumBytesPerVertex();
    void* from = nullptr;
    void* to = nullptr;
    part.mesh->LockVertexBuffer(D3DLOCK_READONLY, &from);
    merged.LockVertexBuffer(0, &to);
    auto* target = static_cast<std::uint8_t*>(to) + static_cast<std::size_t>(vertexBase) * stride;
    std::memcpy(target, from, static_cast<std::size_t>(part.mesh->GetNumVertices()) * stride);
    for (std::uint32_t v = 0; v < part.mesh->GetNumVertices(); ++v) {
        for (const D3DVERTEXELEMENT9& element : merged.elements()) {
            D3DXVECTOR3 value;
            std::uint8_t* at = target + v * stride + element.Offset;
            if (element.Usage == D3DDECLUSAGE_POSITION) {
                std::memcpy(&value, at, 12);
                D3DXVec3TransformCoord(&value, &value, &transform);
                std::memcpy(at, &value, 12);
            } else if (element.Usage == D3DDECLUSAGE_NORMAL) {
                std::memcpy(&value, at, 12);
                // The transform can scale, which changes the length of a normal, so it is brought
                // back to unit length. TransformNormal also leaves out the translation, which must
                // not affect a direction.
                D3DXVec3TransformNormal(&value, &value, &transform);
                D3DXVec3Normalize(&value, &value);
                std::memcpy(at, &value, 12);
            }
        }
    }
    merged.UnlockVertexBuffer();
    part.mesh->UnlockVertexBuffer();
    merged.LockIndexBuffer(0, &to);
    std::uint32_t* attributes = nullptr;
    std::uint32_t* partAttributes = nullptr;
    merged.LockAttributeBuffer(0, &attributes);
    part.mesh->LockAttributeBuffer(D3DLOCK_READONLY, &partAttributes);
    for (std::uint32_t f = 0; f < part.mesh->GetNumFaces(); ++f) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            // Part indices start at 0, so they are shifted past the vertices of earlier parts:
            // index 3 behind a part with 8 vertices becomes 11. Index hides the width of the
            // part's indices, which can differ from that of the merged mesh.
            const std::uint32_t index = part.mesh->Index(f, c) + vertexBase;
            const std::size_t at = static_cast<std::size_t>(faceBase + f) * 3 + c;
            if (merged.Uses32BitIndices()) {
                static_cast<std::uint32_t*>(to)[at] = index;
            } else {
                static_cast<std::uint16_t*>(to)[at] = static_cast<std::uint16_t>(index);
            }
        }
        // Shifts the ids in the same way: behind a part with 2 materials, id 0 becomes 2, its
        // place in the joined material list.
        attributes[faceBase + f] = partAttributes[f] + materialBase;
    }
    part.mesh->UnlockAttributeBuffer();
    merged.UnlockAttributeBuffer();
    merged.UnlockIndexBuffer();
}

} // namespace

HRESULT D3DXLoadMeshFromXInMemory(const void* data, std::uint32_t size, std::uint32_t options,
                                  IDirect3DDevice9* device, ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                                  ID3DXBuffer** effects, std::uint32_t* materialCount, ID3DXMesh** mesh,
                                  std::string_view sourceName)
{
    using namespace rothmel::gfx;
    using namespace rothmel::gfx::xfile;
    if (data == nullptr || device == nullptr || mesh == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *mesh = nullptr;
    const std::string_view text(static_cast<const char*>(data), size);
    document_t document;
    std::string error;
    if (!ParseDocument(text, StandardTemplates(), sourceName, document, error)) {
        LogLine("%s", error.c_str());
        return D3DXFERR_PARSEERROR;
    }
    std::vector<placed_mesh_t> placed;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The document owns the objects that placed points to, so it has to stay in scope through the
    // loading loop.
    for (const auto& object : document.objects) {
        CollectMeshes(*object, identity, placed);
    }
    if (placed.empty()) {
        LogLine("%.*s(1): error: the file holds no mesh", static_cast<int>(sourceName.size()), sourceName.data());
        return D3DXERR_LOADEDMESHASNODATA;
    }
    std::vector<std::unique_ptr<loaded_mesh_t>> parts;
    std::uint64_t vertices = 0;
    std::uint64_t faces = 0;
    std::vector<D3DMATERIAL9> mergedMaterials;
    std::vector<std::string> mergedNames;
    // Each item adds one part or ends the call, so parts[i] and placed[i] belong together in the
    // merge below. On an early return the parts already loaded release their meshes.
    for (const placed_mesh_t& item : placed) {
        auto part = std::make_unique<loaded_mesh_t>();
        HRESULT hr = E_FAIL;
        if (!LoadMesh(*item.object, options, device, sourceName, *part, error, hr)) {
            LogLine("%s", error.c_str());
            return hr;
        }
        // The merge copies raw vertices, so a part with normals cannot join one without. Comparing
        // with the first part is enough to make all formats equal.
        if (!parts.empty() && part->mesh->GetFVF() != parts.front()->mesh->GetFVF()) {
            LogLine("%.*s(%s): error: meshes of one file need one vertex format", static_cast<int>(sourceName.size()),
                    sourceName.data(), Place(*item.object).c_str());
            return D3DXERR_INVALIDDATA;
        }
        vertices += part->mesh->GetNumVertices();
        faces += part->mesh->GetNumFaces();
        for (std::size_t i = 0; i < part->materials.materials.size(); ++i) {
            // Materials are joined in part order, the same order in which materialBase counts them
            // later.
            mergedMaterials.push_back(part->materials.materials[i].MatD3D);
            mergedNames.push_back(part->materials.names[i]);
        }
        parts.push_back(std::move(part));
    }
    ID3DXMesh* merged = nullptr;
    // A single mesh that needs no transform is handed out as it is, without a copy. It takes a
    // reference of its own because parts releases its one on return.
    if (parts.size() == 1 && D3DXMatrixIsIdentity(&placed.front().transform)) {
        merged = parts.front()->mesh;
        merged->AddRef();
    } else {
        // The sums are kept in 64 bits and tested here, before they are narrowed for the create
        // call.
        if (vertices > kMaxMeshElements || faces > kMaxMeshElements) {
            return D3DXERR_INVALIDDATA;
        }
        // The index width depends on the total: parts of 40000 and 30000 vertices each fit 16
        // bits, but their 70000 together do not.
        const HRESULT hr = D3DXCreateMeshFVF(static_cast<std::uint32_t>(faces), static_cast<std::uint32_t>(vertices),
                                            options | (vertices > 0xFFFF ? D3DXMESH_32BIT : 0u),
                                            parts.front()->mesh->GetFVF(), device, &merged);
        if (FAILED(hr)) {
            return hr;
        }
        std::uint32_t vertexBase = 0;
        std::uint32_t faceBase = 0;
        std::uint32_t materialBase = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The bases hold the totals of the parts already written, so they are raised only
            // after the call.
            AppendPlaced(*parts[i], placed[i].transform, *merged, vertexBase, faceBase, materialBase);
            vertexBase += parts[i]->mesh->GetNumVertices();
            faceBase += parts[i]->mesh->GetNumFaces();
            materialBase += static_cast<std::uint32_t>(parts[i]->materials.materials.size());
        }
        // Appending leaves the faces grouped part by part, so the whole mesh is sorted again. This
        // has to come before the adjacency, which follows the final face order.
        merged->SortByAttribute(nullptr);
    }
    material_list_t list;
    list.Set(std::move(mergedMaterials), std::move(mergedNames));
    if (materials != nullptr) {
        *materials = MaterialBuffer(list);
    }
    if (materialCount != nullptr) {
        *materialCount = static_cast<std::uint32_t>(list.materials.size());
    }
    if (effects != nullptr) {
        *effects = nullptr;
    }
    if (adjacency != nullptr) {
        *adjacency = new ID3DXBuffer(std::vector<std::uint8_t>(static_cast<std::size_t>(merged->GetNumFaces()) * 12));
        // Computed from the finished mesh in both cases, three 32-bit entries per face. The
        // adjacency stored with the parts uses their own face numbers and would not fit a merged
        // mesh.
        merged->GenerateAdjacency(0.0f, static_cast<std::uint32_t*>((*adjacency)->GetBufferPointer()));
    }
    *mesh = merged;
    return D3D_OK;
}
