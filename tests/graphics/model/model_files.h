// Small .x models for the model tests, written into the scratch folder.
#pragma once
#include <string>

#include "graphics/graphics_test_support.h"
#include "graphics/model/allocate_hierarchy.h"

namespace rothmel::test {

inline std::u16string WriteModel(const std::string& name, const std::string& body)
{
    const std::string text = std::string("xof 0303txt 0032\n") + kModelTemplates + body;
    return WriteScratchFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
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
