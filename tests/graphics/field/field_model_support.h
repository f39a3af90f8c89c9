// Field model tests: quad meshes written as .x files, a camera on the recording device, and
// draw callbacks that record which material drew in which pass.
#pragma once
#include <string>
#include <vector>

#include "graphics/field/definition_test_support.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/model.h"
#include "graphics/field/xfile_extend.h"
#include "graphics/model/model_files.h"

namespace rothmel::test {

// A unit quad facing the camera (which looks along +z) at a centre.
struct quad_t {
    float x, y, z;
};

// One mesh of quads; quad i uses material i, which is named materialNames[i] (with the
// texture file name "#name.png", so no texture is read).
inline std::string QuadMesh(const std::string& name, const std::vector<quad_t>& quads,
                            const std::vector<std::string>& textures = {})
{
    std::string vertices = std::to_string(quads.size() * 4) + ";";
    std::string faces = std::to_string(quads.size() * 2) + ";";
    std::string normals = std::to_string(quads.size() * 4) + ";";
    std::string normalFaces = faces;
    std::string ids;
    std::string materials;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const quad_t& q = quads[i];
        const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
        for (const auto& c : corners) {
            vertices += " " + std::to_string(q.x + c[0]) + ";" + std::to_string(q.y + c[1]) + ";" +
                        std::to_string(q.z) + ";,";
            normals += " 0;0;-1;,";
        }
        const std::size_t b = i * 4;
        const std::string first = " 3;" + std::to_string(b) + "," + std::to_string(b + 1) + "," + std::to_string(b + 2) + ";,";
        const std::string second = " 3;" + std::to_string(b) + "," + std::to_string(b + 2) + "," + std::to_string(b + 3) + ";,";
        faces += first + second;
        normalFaces += first + second;
        ids += std::string(i == 0 ? "" : ",") + std::to_string(i) + "," + std::to_string(i);
        const std::string texture = i < textures.size() ? textures[i] : "#m" + std::to_string(i) + ".png";
        materials += Material("", texture);
    }
    const auto close = [](std::string& list) {
        list.back() = ';';
        list += ";";
    };
    close(vertices);
    close(faces);
    close(normals);
    close(normalFaces);
    return "Mesh " + name + " { " + vertices + "\n" + faces + "\nMeshNormals { " + normals + "\n" + normalFaces +
           " }\nMeshMaterialList { " + std::to_string(quads.size()) + "; " + std::to_string(quads.size() * 2) + "; " +
           ids + ";;\n" + materials + "}\n}\n";
}

inline std::u16string WriteQuadModel(const std::string& file, const std::vector<quad_t>& quads,
                                     const std::vector<std::string>& textures = {})
{
    return WriteModel(file, "Frame f {\n" + QuadMesh("m", quads, textures) + "}\n");
}

// Definitions parsed from text; the test fails on a parse error.
class definitions_t : public captured_loader_t<CXFileExtend> {
public:
    explicit definitions_t(const std::string& text) { EXPECT_TRUE(ParseString(text)) << text; }
};

// One drawn material: its index, blend code and layer.
struct drawn_t {
    std::uint32_t material;
    std::int32_t blendCode;
    std::int32_t layer;
    bool operator==(const drawn_t&) const = default;
};

inline std::vector<drawn_t>& DrawnMaterials()
{
    static std::vector<drawn_t> drawn;
    return drawn;
}

inline std::int32_t RecordingDraw(CModel*, D3DFrame*, D3DMesh*, SModelMaterial* record, void*)
{
    DrawnMaterials().push_back({record->materialIndex, record->blendCode, record->layer});
    return 1;
}

// A camera at the origin looking along +z, 64 x 64 pixels.
inline void LookAlongZ()
{
    D3D_SetViewport({0, 0, 64, 64, 0.0f, 1.0f});
    D3D_SetPerspective(0.7853982f, 1.0f, 1.0f, 1000.0f);
    D3D_SetLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    D3D_UpdateViewMatrices();
}

} // namespace rothmel::test
