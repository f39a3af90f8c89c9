/*
 * Turns a JSON model source into the text of a .x file. WriteModel hands the source to a new
 * writer_t, which appends to one stream and returns the whole text at the end, so an input that
 * throws yields no partial result. Materials are written first and remembered by position, because
 * mesh parts select them by number. Bind then computes the rest placement of all frames before
 * WriteFrame and WriteMesh write the tree, since a part may name a bone that comes later.
 * Animation sets come last and use the same frame table.
 */
#include "tools/meshtool/model_writer.h"

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "graphics/model/allocate_hierarchy.h"
#include "tools/meshtool/mesh_primitives.h"

namespace meshtool {
namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// Factor from degrees to radians: 90 × kDegree is about 1.570796.
constexpr float kDegree = 0.017453292f;

const object& AsObject(const value& v, const char* what)
{
    if (!v.is<object>()) {
        throw std::runtime_error(std::string(what) + " is not an object");
    }
    return v.get<object>();
}

// An absent key counts as an empty list, so callers can loop without a test; another type throws.
// The static array gives the returned reference something lasting to refer to in that case.
const array& ListOf(const object& o, const char* key)
{
    static const array empty;
    const auto found = o.find(key);
    if (found == o.end()) {
        return empty;
    }
    if (!found->second.is<array>()) {
        throw std::runtime_error(std::string("'") + key + "' is not a list");
    }
    return found->second.get<array>();
}

std::string Text(const object& o, const char* key, const std::string& fallback = "")
{
    const auto found = o.find(key);
    if (found == o.end()) {
        return fallback;
    }
    if (!found->second.is<std::string>()) {
        throw std::runtime_error(std::string("'") + key + "' is not a string");
    }
    return found->second.get<std::string>();
}

double Number(const value& v, const char* what)
{
    if (!v.is<double>()) {
        throw std::runtime_error(std::string(what) + " is not a number");
    }
    return v.get<double>();
}

// The fallback also sets the required length: {1, 1, 1, 1} means that a given list must have
// exactly four numbers.
std::vector<float> Floats(const object& o, const char* key, std::vector<float> fallback)
{
    const auto found = o.find(key);
    if (found == o.end()) {
        return fallback;
    }
    // A value that is not a list becomes an empty array and so fails the length check below with
    // the same message. The conditional produces a temporary, which the const reference keeps
    // alive to the end of the function.
    const array& items = found->second.is<array>() ? found->second.get<array>() : array();
    if (items.size() != fallback.size()) {
        throw std::runtime_error(std::string("'") + key + "' needs " + std::to_string(fallback.size()) + " numbers");
    }
    std::vector<float> out;
    for (const value& item : items) {
        out.push_back(static_cast<float>(Number(item, key)));
    }
    return out;
}

// Fixed notation with six decimals, never an exponent: 0.5 becomes 0.500000.
std::string F(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(v));
    return text;
}

std::string Matrix(const D3DXMATRIX& m)
{
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Written row by row. D3DX matrices keep the translation in the last row, so i = 13 is
        // m[3][1], the movement along y. The first closing semicolon ends the number array, the
        // second the matrix around it.
        out += F(m.m[i / 4][i % 4]) + (i < 15 ? "," : ";;");
    }
    return out;
}

// A quote inside the text would end the string early in the written file, so it is refused.
std::string Quoted(const std::string& text)
{
    if (text.find('"') != std::string::npos) {
        throw std::runtime_error("names cannot hold '\"'");
    }
    return "\"" + text + "\"";
}

// Rest placement of one frame. The rotation and translation are kept apart from `local` because
// WriteSet has to put a key's turn before the one and its lift into the other. `combined` places
// the frame in model space, with all its parents applied.
struct frame_info_t {
    D3DXMATRIX local;
    D3DXMATRIX bindRotation;
    D3DXVECTOR3 translation;
    D3DXMATRIX combined;
};

// Serves for a single Write: the stream, materials and frame table are not cleared, so a second
// source would be appended to the first and its frame names could clash.
class writer_t {
public:
    std::string Write(const value& sourceValue)
    {
        const object& source = AsObject(sourceValue, "the model source");
        // The first line is the .x signature: format 3.3, text form, 32-bit floats.
        out_ << "xof 0303txt 0032\n" << kModelTemplates;
        const auto ticks = source.find("ticks_per_second");
        if (ticks != source.end()) {
            // The cast drops a fraction, as it does for the other whole numbers in the source.
            out_ << "AnimTicksPerSecond { " << static_cast<std::uint32_t>(Number(ticks->second, "ticks_per_second"))
                 << "; }\n";
        }
        if (source.count("base_transform") != 0) {
            const object& base = AsObject(source.at("base_transform"), "base_transform");
            const auto s = Floats(base, "scale", {1, 1, 1});
            const auto r = Floats(base, "rotation", {0, 0, 0});
            const auto t = Floats(base, "translation", {0, 0, 0});
            // The rotation is written with the numbers of the source, without the conversion to
            // radians that Bind applies to frame rotations.
            out_ << "BaseTransform { " << F(s[0]) << ";" << F(s[1]) << ";" << F(s[2]) << ";; " << F(r[0]) << ";"
                 << F(r[1]) << ";" << F(r[2]) << ";; " << F(t[0]) << ";" << F(t[1]) << ";" << F(t[2]) << ";; }\n";
        }
        for (const value& table : ListOf(source, "events")) {
            WriteEvents(AsObject(table, "an event table"));
        }
        for (const value& material : ListOf(source, "materials")) {
            WriteMaterial(AsObject(material, "a material"));
        }
        // Two passes over the same tree. WriteMesh looks up bones in frames_, and a bone may be a
        // child of the mesh's own frame or stand in a later tree, so the table must be complete
        // before the first mesh is written.
        for (const value& frame : ListOf(source, "frames")) {
            Bind(AsObject(frame, "a frame"), identity());
        }
        for (const value& frame : ListOf(source, "frames")) {
            WriteFrame(AsObject(frame, "a frame"), 0);
        }
        for (const value& set : ListOf(source, "animation_sets")) {
            WriteSet(AsObject(set, "an animation set"));
        }
        return out_.str();
    }

private:
    static D3DXMATRIX identity()
    {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        return m;
    }

    void WriteEvents(const object& table)
    {
        const array& events = ListOf(table, "events");
        out_ << "AnimationEvents { " << Quoted(Text(table, "set")) << "; "
             << (table.count("playback") != 0 ? static_cast<std::uint32_t>(Number(table.at("playback"), "playback")) : 0u)
             << "; " << events.size() << "; ";
        for (std::size_t i = 0; i < events.size(); ++i) {
            // An entry that is not a list is treated as an empty one, so the size check reports it
            // too.
            const array& e = events[i].is<array>() ? events[i].get<array>() : array();
            if (e.size() != 3) {
                throw std::runtime_error("an event is [tick, kind, value]");
            }
            out_ << static_cast<std::uint32_t>(Number(e[0], "tick")) << "," << static_cast<std::uint32_t>(Number(e[1], "kind"))
                 << "," << static_cast<std::uint32_t>(Number(e[2], "value")) << (i + 1 < events.size() ? ", " : "");
        }
        out_ << ";; }\n";
    }

    // The name is written bare, as an identifier, and WriteMesh refers to it by that name. Only
    // colour, alpha and texture come from the source; specular power, specular colour and emissive
    // colour are the same for each material.
    void WriteMaterial(const object& material)
    {
        const std::string name = Text(material, "name");
        if (name.empty()) {
            throw std::runtime_error("a material needs a name");
        }
        const auto d = Floats(material, "diffuse", {1, 1, 1, 1});
        out_ << "Material " << name << " { " << F(d[0]) << ";" << F(d[1]) << ";" << F(d[2]) << ";" << F(d[3])
             << ";; 8.000000; 0.1;0.1;0.1;; 0;0;0;;";
        const std::string texture = Text(material, "texture");
        if (!texture.empty()) {
            out_ << " TextureFilename { " << Quoted(texture) << "; }";
        }
        out_ << " }\n";
        // The position in this list is the number that a part's "material" refers to, so the order
        // of the source must be kept.
        materials_.push_back(name);
    }

    void Bind(const object& frame, const D3DXMATRIX& parent)
    {
        const std::string name = Text(frame, "name");
        const auto t = Floats(frame, "translation", {0, 0, 0});
        const auto r = Floats(frame, "rotation", {0, 0, 0});
        frame_info_t info;
        // The source lists the angles about x, y and z, while D3DX takes yaw (y), pitch (x) and
        // roll (z), hence the order 1, 0, 2. The resulting matrix turns about z first, then x,
        // then y.
        D3DXMatrixRotationYawPitchRoll(&info.bindRotation, r[1] * kDegree, r[0] * kDegree, r[2] * kDegree);
        info.translation = D3DXVECTOR3(t[0], t[1], t[2]);
        D3DXMATRIX move;
        D3DXMatrixTranslation(&move, t[0], t[1], t[2]);
        // D3DX multiplies row vectors from the left, so the leftmost matrix acts first: rotate,
        // move, then apply the parent. An unrotated child at (0,2,0) under an unrotated parent at
        // (1,0,0) has its combined origin at (1,2,0).
        info.local = info.bindRotation * move;
        info.combined = info.local * parent;
        // Names must be unique in the whole model, not just among siblings, as bones and animation
        // tracks find frames by name alone. An empty name is turned away before it reaches the
        // table.
        if (name.empty() || !frames_.emplace(name, info).second) {
            throw std::runtime_error("frames need distinct names ('" + name + "')");
        }
        for (const value& child : ListOf(frame, "children")) {
            Bind(AsObject(child, "a frame"), info.combined);
        }
    }

    void WriteFrame(const object& frame, int depth)
    {
        const std::string name = Text(frame, "name");
        const std::string indent(static_cast<std::size_t>(depth), ' ');
        // The file gets the matrix relative to the parent, because the nesting already expresses
        // the parent's placement. The combined matrix goes to WriteMesh, which needs it for
        // skinning.
        out_ << indent << "Frame " << name << " {\n"
             << indent << " FrameTransformMatrix { " << Matrix(frames_.at(name).local) << " }\n";
        for (const value& mesh : ListOf(frame, "meshes")) {
            WriteMesh(AsObject(mesh, "a mesh"), frames_.at(name).combined);
        }
        for (const value& child : ListOf(frame, "children")) {
            WriteFrame(AsObject(child, "a frame"), depth + 1);
        }
        out_ << indent << "}\n";
    }

    // Merges all parts into one vertex and one face list, then writes the sections of the mesh
    // from these. Expects materials_ and frames_ to be filled.
    void WriteMesh(const object& mesh, const D3DXMATRIX& meshFrame)
    {
        shape_t all;
        std::vector<std::uint32_t> faceMaterials;
        std::map<std::string, std::vector<std::uint32_t>> boneVertices;
        std::vector<std::vector<float>> colours;
        bool coloured = false;
        for (const value& partValue : ListOf(mesh, "parts")) {
            const object& part = AsObject(partValue, "a part");
            const shape_t shape = MakeShape(part);
            // Each part counts its vertices from 0, so its faces are shifted by the number already
            // present: after a box with 24 vertices, face {0, 1, 2} of the next part becomes {24,
            // 25, 26}.
            const auto base = static_cast<std::uint32_t>(all.positions.size());
            coloured = coloured || part.count("vertex_colour") != 0;
            // Parts without a colour add white, so that the list still covers every vertex if
            // another part turns out to have one. Without any coloured part the list is not
            // written.
            colours.insert(colours.end(), shape.positions.size(), Floats(part, "vertex_colour", {1, 1, 1, 1}));
            all.positions.insert(all.positions.end(), shape.positions.begin(), shape.positions.end());
            all.normals.insert(all.normals.end(), shape.normals.begin(), shape.normals.end());
            all.uvs.insert(all.uvs.end(), shape.uvs.begin(), shape.uvs.end());
            const auto material =
                part.count("material") != 0 ? static_cast<std::uint32_t>(Number(part.at("material"), "material")) : 0u;
            // The default number 0 is checked as well, so a model with parts needs at least one
            // material.
            if (material >= materials_.size()) {
                throw std::runtime_error("part material " + std::to_string(material) + " does not exist");
            }
            for (const auto& f : shape.faces) {
                all.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
                faceMaterials.push_back(material);
            }
            const std::string bone = Text(part, "bone");
            if (!bone.empty()) {
                if (frames_.count(bone) == 0) {
                    throw std::runtime_error("bone '" + bone + "' is no frame");
                }
                // Assigns every vertex of the part to this one bone. Parts without a bone appear
                // in no SkinWeights block.
                for (std::uint32_t v = base; v < all.positions.size(); ++v) {
                    boneVertices[bone].push_back(v);
                }
            }
        }
        if (all.faces.empty()) {
            throw std::runtime_error("mesh '" + Text(mesh, "name") + "' has no parts");
        }
        out_ << "Mesh " << Text(mesh, "name") << " {\n " << all.positions.size() << ";\n";
        WriteVectors(all.positions);
        out_ << " " << all.faces.size() << ";\n";
        WriteFaces(all.faces);
        out_ << " MeshNormals {\n " << all.normals.size() << ";\n";
        WriteVectors(all.normals);
        out_ << " " << all.faces.size() << ";\n";
        // The face list is repeated unchanged because positions and normals are indexed alike.
        WriteFaces(all.faces);
        out_ << " }\n MeshTextureCoords {\n " << all.uvs.size() << ";\n";
        for (std::size_t i = 0; i < all.uvs.size(); ++i) {
            out_ << " " << F(all.uvs[i].x) << ";" << F(all.uvs[i].y) << ";" << (i + 1 < all.uvs.size() ? ",\n" : ";\n");
        }
        out_ << " }\n";
        if (coloured) {
            WriteVertexColours(colours);
        }
        // Each mesh refers to all materials of the model, in source order, so the numbers of the
        // parts can be written as face indices without remapping.
        out_ << " MeshMaterialList {\n " << materials_.size() << ";\n " << faceMaterials.size() << ";\n ";
        for (std::size_t i = 0; i < faceMaterials.size(); ++i) {
            out_ << faceMaterials[i] << (i + 1 < faceMaterials.size() ? "," : ";;\n");
        }
        for (const std::string& material : materials_) {
            out_ << " { " << material << " }\n";
        }
        out_ << " }\n";
        const array& names = ListOf(mesh, "material_names");
        if (!names.empty()) {
            out_ << " MeshMaterialName { " << names.size() << "; ";
            for (std::size_t i = 0; i < names.size(); ++i) {
                // An entry that is not a string is written as an empty name, which keeps the names
                // after it at their positions.
                out_ << Quoted(names[i].is<std::string>() ? names[i].get<std::string>() : "")
                     << (i + 1 < names.size() ? ", " : ";");
            }
            out_ << " }\n";
        }
        if (!boneVertices.empty()) {
            // The two ones are the most weights per vertex and per face. They hold because a part
            // has at most one bone and no face spans two parts.
            out_ << " XSkinMeshHeader { 1; 1; " << boneVertices.size() << "; }\n";
            for (const auto& [bone, vertices] : boneVertices) {
                // Rest pose: offset × bone = the mesh frame's placement.
                D3DXMATRIX inverse;
                D3DXMatrixInverse(&inverse, nullptr, &frames_.at(bone).combined);
                // Takes a vertex from the mesh's space to model space and on into the bone's own
                // space. With the mesh at the origin and an unrotated bone at (0,2,0), the offset
                // moves by -2 along y, and the bone's rest placement adds the 2 again.
                const D3DXMATRIX offset = meshFrame * inverse;
                out_ << " SkinWeights { " << Quoted(bone) << "; " << vertices.size() << "; ";
                for (std::size_t i = 0; i < vertices.size(); ++i) {
                    out_ << vertices[i] << (i + 1 < vertices.size() ? "," : "; ");
                }
                // The weights follow as a second list parallel to the vertex numbers; each is 1.0,
                // as no vertex is shared between bones.
                for (std::size_t i = 0; i < vertices.size(); ++i) {
                    out_ << "1.0" << (i + 1 < vertices.size() ? "," : "; ");
                }
                out_ << Matrix(offset) << " }\n";
            }
        }
        out_ << "}\n";
    }

    // One colour (red, green, blue, alpha from 0 to 1) per vertex.
    void WriteVertexColours(const std::vector<std::vector<float>>& colours)
    {
        out_ << " MeshVertexColors {\n " << colours.size() << ";\n";
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::vector<float>& c = colours[i];
            out_ << " " << i << ";" << F(c[0]) << ";" << F(c[1]) << ";" << F(c[2]) << ";" << F(c[3]) << ";"
                 << (i + 1 < colours.size() ? ",\n" : ";\n");
        }
        out_ << " }\n";
    }

    // Each vector ends with its own semicolon, then a comma leads to the next and a second
    // semicolon closes the list: "x;y;z;," and finally "x;y;z;;".
    void WriteVectors(const std::vector<D3DXVECTOR3>& vectors)
    {
        for (std::size_t i = 0; i < vectors.size(); ++i) {
            out_ << " " << F(vectors[i].x) << ";" << F(vectors[i].y) << ";" << F(vectors[i].z) << ";"
                 << (i + 1 < vectors.size() ? ",\n" : ";\n");
        }
    }

    void WriteFaces(const std::vector<std::array<std::uint32_t, 3>>& faces)
    {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            // The leading 3 is the number of corners in the face.
            out_ << " 3;" << faces[i][0] << "," << faces[i][1] << "," << faces[i][2] << ";"
                 << (i + 1 < faces.size() ? ",\n" : ";\n");
        }
    }

    void WriteSet(const object& set)
    {
        out_ << "AnimationSet " << Text(set, "name") << " {\n";
        for (const value& trackValue : ListOf(set, "tracks")) {
            const object& track = AsObject(trackValue, "a track");
            const std::string frame = Text(track, "frame");
            // Tracks may name only frames of this model, since each key is built on the frame's
            // rest placement.
            const auto found = frames_.find(frame);
            if (found == frames_.end()) {
                throw std::runtime_error("track frame '" + frame + "' does not exist");
            }
            const auto axis = Floats(track, "axis", {0, 1, 0});
            const D3DXVECTOR3 turn(axis[0], axis[1], axis[2]);
            const array& keys = ListOf(track, "keys");
            // Key type 4 means matrix keys: each key carries a tick, the value count 16 and a full
            // matrix.
            out_ << " Animation { { " << frame << " } AnimationKey { 4; " << keys.size() << ";\n";
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const array& key = keys[i].is<array>() ? keys[i].get<array>() : array();
                if (key.size() < 2 || key.size() > 3) {
                    throw std::runtime_error("a key is [tick, degrees] or [tick, degrees, lift]");
                }
                D3DXMATRIX rotate, move;
                D3DXMatrixRotationAxis(&rotate, &turn, static_cast<float>(Number(key[1], "degrees")) * kDegree);
                const float lift = key.size() == 3 ? static_cast<float>(Number(key[2], "lift")) : 0.0f;
                const D3DXVECTOR3& t = found->second.translation;
                D3DXMatrixTranslation(&move, t.x, t.y + lift, t.z);
                // A key replaces the frame's whole local matrix, so the rest rotation and
                // translation must be included. The turn acts first, about an axis in the frame's
                // own unrotated space. With translation (0,1,0), the key [10, 90, 0.5] turns by 90
                // degrees and puts the frame at y = 1.5; 0 degrees without lift gives the rest
                // pose.
                const D3DXMATRIX local = rotate * found->second.bindRotation * move;
                out_ << "  " << static_cast<std::uint32_t>(Number(key[0], "tick")) << "; 16; " << Matrix(local)
                     << (i + 1 < keys.size() ? ",\n" : ";\n");
            }
            out_ << " } }\n";
        }
        out_ << "}\n";
    }

    std::ostringstream out_;
    // Names in the order written; the index is the material number used by parts.
    std::vector<std::string> materials_;
    // Filled by Bind only and read by WriteFrame, WriteMesh and WriteSet.
    std::map<std::string, frame_info_t> frames_;
};

} // namespace

// Throws std::runtime_error when the writer finds the source malformed.
std::string WriteModel(const picojson::value& source)
{
    writer_t writer;
    return writer.Write(source);
}

} // namespace meshtool
