/*
 * Parses a .x file and describes its content as indented JSON. DumpModel walks the top-level
 * objects once and sorts them by type into four lists; objects of other types are passed over.
 * Frames are visited twice, by Frame for the tree of names and by Meshes for a flat list of the
 * meshes inside. Each mesh goes through CheckedMesh, which has its content checked before Mesh
 * decodes the bytes. The first refusal ends the dump, and the output string is assigned only after
 * everything has succeeded.
 */
#include "tools/meshtool/model_dump.h"

#include <cstring>

#include "base/json.h"
#include "graphics/model/allocate_hierarchy.h"
#include "platform/gfx/xfile/xfile_lexer.h"
#include "platform/gfx/xfile/xfile_mesh.h"

namespace meshtool {
namespace {

using picojson::array;
using picojson::object;
using picojson::value;
using rothmel::gfx::xfile::byte_reader_t;
using rothmel::gfx::xfile::data_object_t;
using rothmel::gfx::xfile::SameGuid;
namespace xf = rothmel::gfx::xfile;

// Types are told apart by the GUID of their template, not by name.
bool Is(const data_object_t& object, const GUID& type) { return SameGuid(object.type->guid, type); }

// picojson keeps numbers as doubles, which hold every 32-bit count exactly.
value Count(double n) { return value(n); }

// Recurses through child frames only; the meshes in a frame are listed separately, where their
// "frame" entry points back here by name.
value Frame(const data_object_t& frame)
{
    object out;
    out["name"] = value(frame.name);
    array children;
    for (const data_object_t* child : frame.children) {
        if (Is(*child, xf::TID_D3DRMFrame)) {
            children.push_back(Frame(*child));
        }
    }
    out["children"] = value(children);
    return value(out);
}

// Call only after xf::CheckMesh has accepted the mesh: the results of the reads of both counts are
// not looked at here.
value Mesh(const data_object_t& mesh, const std::string& frame)
{
    object out;
    out["name"] = value(mesh.name);
    out["frame"] = value(frame);
    byte_reader_t in(mesh.bytes);
    std::uint32_t vertices = 0;
    std::uint32_t faces = 0;
    in.U32(vertices);
    // Steps over the positions, three 4-byte floats each, to reach the face count. The cast comes
    // first so that the product is formed in size_t and not in 32 bits.
    in.Skip(static_cast<std::size_t>(vertices) * 12);
    in.U32(faces);
    out["vertices"] = Count(vertices);
    out["faces"] = Count(faces);
    array materials;
    array names;
    for (const data_object_t* child : mesh.children) {
        if (Is(*child, xf::TID_D3DRMMeshMaterialList)) {
            // One entry per child of the list, in file order; a material without a texture file
            // gets an empty "texture".
            for (const data_object_t* material : child->children) {
                object entry;
                entry["name"] = value(material->name);
                std::string texture;
                for (const data_object_t* file : material->children) {
                    if (Is(*file, xf::TID_D3DRMTextureFilename)) {
                        byte_reader_t(file->bytes).String(texture);
                    }
                }
                entry["texture"] = value(texture);
                materials.push_back(value(entry));
            }
        } else if (Is(*child, DXFILEOBJ_MeshMaterialName)) {
            byte_reader_t text(child->bytes);
            std::uint32_t count = 0;
            text.U32(count);
            std::string name;
            // Ends at the stated count or at the first string that cannot be read, so a count
            // larger than the data does not keep the loop going.
            for (std::uint32_t i = 0; i < count && text.String(name); ++i) {
                names.push_back(value(name));
            }
        }
    }
    out["materials"] = value(materials);
    // Unlike "materials", this key appears only when there are names to show.
    if (!names.empty()) {
        out["material_names"] = value(names);
    }
    return value(out);
}

// A mesh the game's loader would refuse fails the dump with the loader's line.
bool CheckedMesh(const data_object_t& mesh, const std::string& frame, std::string_view path, array& out,
                 std::string& error)
{
    if (!xf::CheckMesh(mesh, path, error)) {
        return false;
    }
    out.push_back(Mesh(mesh, frame));
    return true;
}

// Goes depth first and passes each child frame's own name down, so a mesh is reported under the
// frame that directly holds it. Returns at the first refused mesh, leaving `error` as the check
// set it.
bool Meshes(const data_object_t& object, const std::string& frame, std::string_view path, array& out,
            std::string& error)
{
    for (const data_object_t* child : object.children) {
        bool ok = true;
        if (Is(*child, xf::TID_D3DRMMesh)) {
            ok = CheckedMesh(*child, frame, path, out, error);
        } else if (Is(*child, xf::TID_D3DRMFrame)) {
            ok = Meshes(*child, child->name, path, out, error);
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Lists one name for each frame found among an animation's children; an animation that has none
// adds nothing.
value AnimationSet(const data_object_t& set)
{
    object out;
    out["name"] = value(set.name);
    array animations;
    for (const data_object_t* animation : set.children) {
        for (const data_object_t* target : animation->children) {
            if (Is(*target, xf::TID_D3DRMFrame)) {
                animations.push_back(value(target->name));
            }
        }
    }
    out["animations"] = value(animations);
    return value(out);
}

value Events(const data_object_t& table)
{
    object out;
    byte_reader_t in(table.bytes);
    std::string set;
    std::uint32_t playback = 0;
    std::uint32_t count = 0;
    in.String(set);
    in.U32(playback);
    in.U32(count);
    out["set"] = value(set);
    out["playback"] = Count(playback);
    array events;
    // Each event takes 12 bytes. The check on the remaining bytes stops at the last complete
    // event: a count of 5 with 30 bytes left yields 2 events.
    for (std::uint32_t i = 0; i < count && in.left() >= 12; ++i) {
        std::uint32_t word[3];
        in.U32(word[0]);
        in.U32(word[1]);
        in.U32(word[2]);
        events.push_back(value(array{Count(word[0]), Count(word[1]), Count(word[2])}));
    }
    out["events"] = value(events);
    return value(out);
}

} // namespace

bool DumpModel(std::string_view fileBytes, std::string_view path, std::string& json, std::string& error)
{
    xf::document_t document;
    if (!xf::ParseDocument(fileBytes, xf::StandardTemplates(), path, document, error)) {
        return false;
    }
    array frames;
    array meshes;
    array sets;
    array events;
    for (const auto& top : document.objects) {
        if (Is(*top, xf::TID_D3DRMFrame)) {
            frames.push_back(Frame(*top));
            if (!Meshes(*top, top->name, path, meshes, error)) {
                return false;
            }
        } else if (Is(*top, xf::TID_D3DRMMesh)) {
            // A mesh outside any frame is listed with an empty frame name.
            if (!CheckedMesh(*top, "", path, meshes, error)) {
                return false;
            }
        } else if (Is(*top, xf::TID_D3DRMAnimationSet)) {
            sets.push_back(AnimationSet(*top));
        } else if (Is(*top, DXFILEOBJ_AnimationEvents)) {
            events.push_back(Events(*top));
        }
    }
    object out;
    // picojson objects are sorted maps, so the keys come out in alphabetical order, not in the
    // order of these lines.
    out["frames"] = value(frames);
    out["meshes"] = value(meshes);
    out["animation_sets"] = value(sets);
    out["events"] = value(events);
    json = value(out).serialize(true);
    return true;
}

} // namespace meshtool
