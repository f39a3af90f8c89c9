// Small .x models for the model tests, written into the scratch folder.
#pragma once
#include <string>

#include "graphics/graphics_test_support.h"
#include "graphics/model/allocate_hierarchy.h"
#include "platform/gfx/xfile/xfile_document.h"
#include "platform/gfx/xfile/xfile_mszip.h"
#include "platform/gfx/xfile/xfile_writer.h"

namespace rothmel::test {

inline std::u16string WriteModel(const std::string& name, const std::string& body)
{
    const std::string text = std::string("xof 0303txt 0032\n") + kModelTemplates + body;
    return WriteScratchFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

enum class model_form { binary, compressed, compressed_text };

// The model WriteModel writes, in another .x form as our own writer makes it.
inline std::u16string WriteModelAs(const std::string& name, const std::string& body, model_form form)
{
    namespace xf = gfx::xfile;
    const std::string text = std::string("xof 0303txt 0032\n") + kModelTemplates + body;
    std::string file;
    std::string error;
    if (form == model_form::compressed_text) {
        std::vector<char> packed;
        EXPECT_TRUE(xf::DeflateMszip(std::string_view(text).substr(16), packed, error)) << error;
        file = "xof 0303tzip0032" + std::string(packed.begin(), packed.end());
    } else {
        xf::document_t document;
        EXPECT_TRUE(xf::ParseDocument(text, xf::StandardTemplates(), name, document, error)) << error;
        const auto written = form == model_form::binary ? xf::file_form::binary : xf::file_form::compressed;
        EXPECT_TRUE(xf::WriteDocument(document, xf::write_options_t{written, false}, file, error)) << error;
    }
    return WriteScratchFile(name, std::vector<std::uint8_t>(file.begin(), file.end()));
}

// A triangle mesh named `name` with the given material list text.
inline std::string TriangleMesh(const std::string& name, const std::string& materials)
{
    return "Mesh " + name + " { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;;\n" + materials + "}\n";
}

inline std::string Material(const std::string& name, const std::string& texture)
{
    return "Material " + name + " { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;" +
           (texture.empty() ? std::string() : " TextureFilename { \"" + texture + "\"; }") + " }\n";
}

// One bone frame "bone" moved along x from 0 to 1 over one second (ticksPerSecond ticks), a
// skinned triangle fully bound to it, and the animation sets "walk" and "idle".
inline std::string AnimatedModel(const std::string& events, std::uint32_t ticksPerSecond = 30)
{
    const std::string end = std::to_string(ticksPerSecond);
    return "AnimTicksPerSecond { " + end + "; }\n" + events +
           "Frame root {\n"
           " Frame bone { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } }\n"
           " Frame body {\n"
           "  Mesh skin { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;;\n"
           "   MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n"
           "   XSkinMeshHeader { 1; 1; 1; }\n"
           "   SkinWeights { \"bone\"; 3; 0,1,2; 1.0,1.0,1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
           "  }\n"
           " }\n"
           "}\n"
           "AnimationSet walk { Animation { {bone} AnimationKey { 2; 2; 0;3;0,0,0;;, " + end +
           ";3;1,0,0;;; } } }\n"
           "AnimationSet idle { Animation { {bone} AnimationKey { 2; 2; 0;3;0,0,0;;, " + end +
           ";3;0,1,0;;; } } }\n";
}

} // namespace rothmel::test
