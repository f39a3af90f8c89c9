// The parsed content of a .x file (text, binary or compressed): templates (the standard ones,
// those registered by the caller and those the file declares) and the tree of data objects. A
// data object's values are laid out as one block of bytes: members in template order,
// little-endian, nested templates inline, STRING, LPSTR and CSTRING values inline and
// NUL-terminated, UNICODE values inline as UTF-16 with a 16-bit NUL (from UTF-8 in the file).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/d3d_types.h"

namespace rothmel::gfx::xfile {

enum class primitive : std::uint8_t {
    none, word, dword, sword, sdword, float32, float64, char8, uchar8, byte8, string, lpstr, cstring, unicode
};

// The name a template declaration gives the type ("DWORD", "CSTRING" ...).
const char* PrimitiveName(primitive type);
bool IsIntegerType(primitive type);
bool IsStringType(primitive type);

struct dimension_t {
    std::uint32_t fixed = 0;   // used when sizeMember is empty
    std::string sizeMember;    // an earlier integer member of the same template
};

struct member_t {
    primitive type = primitive::none;
    std::string typeName;      // the template of a non-primitive member
    std::string name;
    std::vector<dimension_t> dimensions; // empty for a single value
};

enum class restriction : std::uint8_t { closed, open, listed };

struct template_t {
    std::string name;
    GUID guid{};
    std::vector<member_t> members;
    restriction children = restriction::closed;
    std::vector<std::string> allowedNames;
};

// Templates by name and by GUID. Later declarations of a known name with the same GUID are
// ignored, as files commonly repeat the standard templates.
class template_set_t {
public:
    // Parses template declarations (a .x file of any form with nothing but templates); false with
    // a "path(line): error: ..." message.
    bool Register(std::string_view fileText, std::string_view sourceName, std::string& error);
    const template_t* FindName(std::string_view name) const;
    const template_t* FindGuid(const GUID& guid) const;
    // Adds a template; false with a message when the name is taken by another GUID.
    bool Add(template_t declared, std::string& message);

private:
    std::map<std::string, std::shared_ptr<const template_t>, std::less<>> byName_;
};

// The standard templates of .x files (frames, meshes, materials, animation, skinning).
const template_set_t& StandardTemplates();

struct data_object_t {
    const template_t* type = nullptr; // owned by the document's template set
    std::string name;
    GUID id{};
    bool hasId = false;
    std::uint32_t line = 0;     // in a binary file, the byte offset
    bool binary = false;        // read from a binary file
    std::vector<std::uint8_t> bytes;
    // Children in file order: owned objects, or references to objects defined before.
    std::vector<std::unique_ptr<data_object_t>> owned;
    std::vector<const data_object_t*> children;
    std::vector<bool> childIsReference;
};

// Where an object starts, as a message shows it: "12" (a line) or "byte 40".
std::string Place(const data_object_t& object);

struct document_t {
    template_set_t templates;
    std::vector<std::unique_ptr<data_object_t>> objects; // top-level data objects
};

// Limits that keep hostile files from exhausting memory or the stack. The depth counts the
// levels readers walk, through references as well as nesting.
inline constexpr std::uint32_t kMaxObjectDepth = 64;
inline constexpr std::uint32_t kMaxTemplateDepth = 16;
inline constexpr std::size_t kMaxObjects = 1u << 20;
// What a file may make its readers do beyond reading it once: every reference costs what it
// reaches again (one unit per data object and per 256 bytes of values), every template member
// that takes no value from the file costs one unit. A file may spend this much, and one unit
// more for every 64 tokens it holds, so that large files may reference large objects.
inline constexpr std::uint64_t kMaxExpansion = 1u << 16;
inline constexpr std::size_t kTokensPerExpansionUnit = 64;

// Parses a whole .x file (header included), text, binary ("bin ") or compressed ("bzip", "tzip"),
// with the given templates; the file's own templates are added to the document's copy. False
// with "path(line): error: ..." ("path(byte N): error: ..." in a binary file).
bool ParseDocument(std::string_view file, const template_set_t& templates, std::string_view sourceName,
                   document_t& document, std::string& error);

// GUIDs of the standard templates the loaders look for.
extern const GUID TID_D3DRMMesh;
extern const GUID TID_D3DRMFrame;
extern const GUID TID_D3DRMMaterial;
extern const GUID TID_D3DRMMeshMaterialList;
extern const GUID TID_D3DRMMeshNormals;
extern const GUID TID_D3DRMMeshTextureCoords;
extern const GUID TID_D3DRMMeshVertexColors;
extern const GUID TID_D3DRMFrameTransformMatrix;
extern const GUID TID_D3DRMTextureFilename;
extern const GUID TID_D3DRMAnimationSet;
extern const GUID TID_D3DRMAnimation;
extern const GUID TID_D3DRMAnimationKey;
extern const GUID TID_D3DRMAnimationOptions;
extern const GUID TID_D3DRMAnimTicksPerSecond;
extern const GUID TID_D3DRMSkinWeights;
extern const GUID TID_D3DRMXSkinMeshHeader;

} // namespace rothmel::gfx::xfile
