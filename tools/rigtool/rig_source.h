// A character source for `rigtool build`: a JSON description of parameters, parts, deformers,
// meshes drawn from simple shapes, glues and the companion files, checked as it is read.
//
// Positions are canvas pixels (y down). A warp covers "warp": [x, y, w, h] with "grid":
// [columns, rows] ("quad": true interpolates cells bilinearly, version 2 on); a rotation turns about "rotation": [x, y]; a mesh is an "ellipse": [cx, cy, rx,
// ry] or a "rect": [x, y, w, h] painted with "colour" (#AARRGGBB, "soft" fades it to its edge)
// and extra picturegen "layers" in canvas pixels. An object bound to parameters ("bind": [ids])
// has one form per combination of their keys, the first parameter varying fastest; a form
// changes the rest shape by "move" [dx, dy], "scale" [sx, sy] (meshes, about the shape's
// centre), "lean" dx (warps: the top row moves by dx, the bottom row stays), "angle" and
// "scale" (rotations), "opacity", "order" (meshes) and the colours "multiply" and "screen".
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/json.h"

namespace rigtool {

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Form {
    double moveX = 0, moveY = 0;
    double scaleX = 1, scaleY = 1;
    double lean = 0;
    double angle = 0;
    double opacity = 1;
    double order = 500;
    std::array<double, 3> multiply{1, 1, 1};
    std::array<double, 3> screen{0, 0, 0};
};

struct Binding {
    std::vector<int> parameters;  // indices into RigSource::parameters
    std::vector<Form> forms;      // one per key combination, the first parameter fastest
};

struct Parameter {
    std::string id;
    double minimum = 0, maximum = 0, defaultValue = 0;
    std::vector<double> keys;
    bool repeat = false;
    bool blendShape = false;  // a version-4 blend shape parameter
    int baseKey = 0;          // the blend shape key whose form adds nothing
};

struct Part {
    std::string id;
    int parent = -1;
    bool visible = true;
};

struct Deformer {
    std::string id;
    bool warp = true;
    std::array<double, 4> rect{};  // warp: x, y, w, h
    int columns = 1, rows = 1;
    bool quadSource = false;
    std::array<double, 2> origin{};  // rotation
    int part = -1;
    int parent = -1;
    Binding binding;
};

struct BlendShape {
    int parameter = -1;
    std::vector<Form> forms;  // one per key of the parameter
};

struct Shape {
    bool ellipse = true;
    std::array<double, 4> numbers{};
    int segments = 16;                // ellipse rim points
    std::array<int, 2> cells{1, 1};  // rect subdivision: columns, rows
};

struct Mesh {
    std::string id;
    int part = -1;
    int parent = -1;
    Shape shape;
    std::string colour;
    bool soft = false;
    picojson::array layers;
    std::vector<int> masks;
    std::uint8_t flags = 0;
    Binding binding;
    std::vector<BlendShape> blendShapes;
};

struct Glue {
    std::string id;
    int a = -1, b = -1;
    double reach = 4;
    double weight = 0.5;
    double intensity = 1;
};

struct RigSource {
    std::string name;
    double width = 0, height = 0, pixelsPerUnit = 0;
    int atlasSize = 1024;
    std::vector<Parameter> parameters;
    std::vector<Part> parts;
    std::vector<Deformer> deformers;
    std::vector<Mesh> meshes;
    std::vector<Glue> glues;
    picojson::object root;  // the whole source, for the companion files
};

// Throws SourceError naming the object and the fault.
RigSource ReadRigSource(const picojson::value& source);

// Index of the id in a list of named objects, -1 when absent.
template <class T>
int IndexOf(const std::vector<T>& list, const std::string& id)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace rigtool
