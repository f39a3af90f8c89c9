/*
 * Turns one JSON part description into triangles with positions, normals and texture coordinates.
 * MakeShape picks a builder by the part's "shape" string; the builder reads its parameters through
 * small checked readers, where an absent key takes a default and a value of the wrong type throws.
 * Builders append vertices through AddVertex and join them by index through AddFace, so a vertex
 * must exist before a face uses it. AddFace settles the winding from an outward direction, which
 * lets builders list corners in either order. No state outlives a call.
 */
#include "tools/meshtool/mesh_primitives.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace meshtool {
namespace {

using picojson::array;
using picojson::object;

constexpr float kPi = 3.14159265f;
// Bounds the size of a shape: at 64 slices and 64 stacks a sphere has 65 × 65 = 4225 vertices.
constexpr std::uint32_t kMaxSegments = 64;

// Only an absent key gives the fallback; a key that is present with another type, null included,
// throws rather than being passed over.
float Number(const object& part, const char* key, float fallback)
{
    const auto found = part.find(key);
    if (found == part.end()) {
        return fallback;
    }
    if (!found->second.is<double>()) {
        throw std::runtime_error(std::string("'") + key + "' is not a number");
    }
    return static_cast<float>(found->second.get<double>());
}

// The count must match exactly, so callers can index the result up to count - 1 without a check of
// their own.
std::vector<float> Numbers(const picojson::value& value, std::size_t count, const char* what)
{
    if (!value.is<array>() || value.get<array>().size() != count) {
        throw std::runtime_error(std::string("'") + what + "' needs " + std::to_string(count) + " numbers");
    }
    std::vector<float> out;
    for (const auto& item : value.get<array>()) {
        if (!item.is<double>()) {
            throw std::runtime_error(std::string("'") + what + "' holds a value that is not a number");
        }
        out.push_back(static_cast<float>(item.get<double>()));
    }
    return out;
}

D3DXVECTOR3 Vector(const object& part, const char* key, D3DXVECTOR3 fallback)
{
    const auto found = part.find(key);
    if (found == part.end()) {
        return fallback;
    }
    const auto v = Numbers(found->second, 3, key);
    return D3DXVECTOR3(v[0], v[1], v[2]);
}

// Fractions are cut off after the range check: 12.7 gives 12, while 64.5 is refused.
std::uint32_t Segments(const object& part, const char* key, std::uint32_t fallback)
{
    const float value = Number(part, key, static_cast<float>(fallback));
    // Checked as a float, before the cast, because converting a negative float to an unsigned type
    // is undefined. Three is the least that works for the round walls: with two slices the normals
    // at both edges of a slice would be opposite, and their sum, used as the outward direction,
    // would vanish.
    if (value < 3 || value > kMaxSegments) {
        throw std::runtime_error(std::string("'") + key + "' must lie within 3 to 64");
    }
    return static_cast<std::uint32_t>(value);
}

// Adds a triangle, turned so that it faces along `outward`.
void AddFace(shape_t& shape, std::uint32_t a, std::uint32_t b, std::uint32_t c, const D3DXVECTOR3& outward)
{
    const D3DXVECTOR3 e1 = shape.positions[b] - shape.positions[a];
    const D3DXVECTOR3 e2 = shape.positions[c] - shape.positions[a];
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &e1, &e2);
    // Only the sign of the dot product counts, so `outward` need not have unit length. For a =
    // (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1); with outward (0,0,-1) the
    // dot is -1 and the face is stored as a, c, b.
    if (D3DXVec3Dot(&n, &outward) < 0) {
        std::swap(b, c);
    }
    shape.faces.push_back({a, b, c});
}

// Keeps the three vertex arrays equally long, so that one index selects position, normal and
// texture coordinate together. WriteMesh relies on this when it writes the same face list for
// positions and for normals.
std::uint32_t AddVertex(shape_t& shape, const D3DXVECTOR3& p, const D3DXVECTOR3& n, const D3DXVECTOR2& uv)
{
    shape.positions.push_back(p);
    shape.normals.push_back(n);
    shape.uvs.push_back(uv);
    return static_cast<std::uint32_t>(shape.positions.size() - 1);
}

// Each side gets four vertices of its own, 24 in all, because a corner shared between sides could
// hold only one normal and the edges would look rounded.
shape_t Box(const object& part)
{
    const D3DXVECTOR3 centre = Vector(part, "centre", D3DXVECTOR3(0, 0, 0));
    const D3DXVECTOR3 size = Vector(part, "size", D3DXVECTOR3(1, 1, 1));
    const D3DXVECTOR3 half = size * 0.5f;
    shape_t shape;
    const D3DXVECTOR3 axes[3] = {D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const D3DXVECTOR3 n = axes[axis] * sign;
            const D3DXVECTOR3 u = axes[(axis + 1) % 3];
            const D3DXVECTOR3 v = axes[(axis + 2) % 3];
            // The offset has -1 or 1 in each component and is then scaled by the half size. For
            // the +x side with size (2,4,6), corner(-1, 1) has offset (1,-1,1) and lands at centre
            // + (1,-2,3).
            const auto corner = [&](float a, float b) {
                const D3DXVECTOR3 offset = n + u * a + v * b;
                return centre + D3DXVECTOR3(offset.x * half.x, offset.y * half.y, offset.z * half.z);
            };
            const std::uint32_t i0 = AddVertex(shape, corner(-1, -1), n, D3DXVECTOR2(0, 1));
            const std::uint32_t i1 = AddVertex(shape, corner(1, -1), n, D3DXVECTOR2(1, 1));
            const std::uint32_t i2 = AddVertex(shape, corner(1, 1), n, D3DXVECTOR2(1, 0));
            const std::uint32_t i3 = AddVertex(shape, corner(-1, 1), n, D3DXVECTOR2(0, 0));
            // The corner order winds one way for sign 1 and the other way for -1; AddFace evens
            // this out using the side's normal.
            AddFace(shape, i0, i1, i2, n);
            AddFace(shape, i0, i2, i3, n);
        }
    }
    return shape;
}

shape_t Sphere(const object& part)
{
    const D3DXVECTOR3 centre = Vector(part, "centre", D3DXVECTOR3(0, 0, 0));
    const float radius = Number(part, "radius", 0.5f);
    const std::uint32_t slices = Segments(part, "slices", 12);
    const std::uint32_t stacks = Segments(part, "stacks", 8);
    shape_t shape;
    for (std::uint32_t i = 0; i <= stacks; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        // Runs to j == slices inclusive: the last column repeats the position of the first but has
        // u = 1 instead of 0, so the texture does not run backwards across the last slice. The
        // defaults give 9 rows of 13 vertices.
        for (std::uint32_t j = 0; j <= slices; ++j) {
            const float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            const D3DXVECTOR3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            AddVertex(shape, centre + n * radius, n,
                      D3DXVECTOR2(static_cast<float>(j) / static_cast<float>(slices),
                                  static_cast<float>(i) / static_cast<float>(stacks)));
        }
    }
    const std::uint32_t row = slices + 1;
    for (std::uint32_t i = 0; i < stacks; ++i) {
        for (std::uint32_t j = 0; j < slices; ++j) {
            // a and a + 1 lie on row i, b and b + 1 on the next. With 12 slices, i = 1 and j = 2
            // give a = 15 and b = 28.
            const std::uint32_t a = i * row + j;
            const std::uint32_t b = a + row;
            const D3DXVECTOR3 out = shape.normals[a] + shape.normals[b + 1];
            // All vertices of row 0 sit at the top pole, so a and a + 1 coincide and this triangle
            // would have no area. The check below drops the other triangle at the bottom pole,
            // where b and b + 1 coincide.
            if (i != 0) {
                AddFace(shape, a, a + 1, b + 1, out);
            }
            if (i + 1 != stacks) {
                AddFace(shape, a, b + 1, b, out);
            }
        }
    }
    return shape;
}

// "centre" is the middle of the bottom cap, not of the body; the wall rises from there by
// "height".
shape_t Cylinder(const object& part)
{
    const D3DXVECTOR3 base = Vector(part, "centre", D3DXVECTOR3(0, 0, 0));
    const float radius = Number(part, "radius", 0.5f);
    const float height = Number(part, "height", 1.0f);
    const std::uint32_t slices = Segments(part, "slices", 12);
    shape_t shape;
    // Slices share no vertices: each adds four for the wall and three for each cap, so 12 slices
    // give 120 vertices and 48 faces. The wall still shades smoothly, as neighbouring slices use
    // matching normals at their common edge, and the texture repeats once per slice.
    for (std::uint32_t j = 0; j < slices; ++j) {
        const float a0 = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
        const float a1 = 2 * kPi * static_cast<float>(j + 1) / static_cast<float>(slices);
        const D3DXVECTOR3 n0(std::cos(a0), 0, std::sin(a0));
        const D3DXVECTOR3 n1(std::cos(a1), 0, std::sin(a1));
        const D3DXVECTOR3 up(0, height, 0);
        const std::uint32_t b0 = AddVertex(shape, base + n0 * radius, n0, D3DXVECTOR2(0, 1));
        const std::uint32_t b1 = AddVertex(shape, base + n1 * radius, n1, D3DXVECTOR2(1, 1));
        const std::uint32_t t0 = AddVertex(shape, base + n0 * radius + up, n0, D3DXVECTOR2(0, 0));
        const std::uint32_t t1 = AddVertex(shape, base + n1 * radius + up, n1, D3DXVECTOR2(1, 0));
        AddFace(shape, b0, b1, t1, n0 + n1);
        AddFace(shape, b0, t1, t0, n0 + n1);
        // Caps need their own rim vertices, since their normals point along y while those of the
        // wall point sideways.
        for (float y : {0.0f, height}) {
            const D3DXVECTOR3 n(0, y > 0 ? 1.0f : -1.0f, 0);
            const std::uint32_t c = AddVertex(shape, base + D3DXVECTOR3(0, y, 0), n, D3DXVECTOR2(0.5f, 0.5f));
            const std::uint32_t e0 = AddVertex(shape, base + n0 * radius + D3DXVECTOR3(0, y, 0), n, D3DXVECTOR2(0, 0));
            const std::uint32_t e1 = AddVertex(shape, base + n1 * radius + D3DXVECTOR3(0, y, 0), n, D3DXVECTOR2(1, 0));
            AddFace(shape, c, e0, e1, n);
        }
    }
    return shape;
}

// "funnel": an open cone wall from "radius_bottom" at the centre to "radius_top" at "height"
// above it, in rings of "stacks" so that per-vertex effects can vary along its height; every
// face is there on both sides, so its inside shows through the opening.
shape_t Funnel(const object& part)
{
    const D3DXVECTOR3 base = Vector(part, "centre", D3DXVECTOR3(0, 0, 0));
    const float bottom = Number(part, "radius_bottom", 0.5f);
    const float top = Number(part, "radius_top", 1.0f);
    const float height = Number(part, "height", 1.0f);
    const std::uint32_t slices = Segments(part, "slices", 16);
    const std::uint32_t stacks = Segments(part, "stacks", 8);
    shape_t shape;
    for (std::uint32_t i = 0; i <= stacks; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(stacks);
        // Linear from bottom to top: with the defaults, ring 4 of 8 has f = 0.5, radius 0.75 and
        // height 0.5.
        const float radius = bottom + (top - bottom) * f;
        for (std::uint32_t j = 0; j <= slices; ++j) {
            const float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            // The normal stays horizontal whatever the slope of the wall.
            const D3DXVECTOR3 n(std::cos(a), 0, std::sin(a));
            AddVertex(shape, base + n * radius + D3DXVECTOR3(0, height * f, 0), n,
                      D3DXVECTOR2(static_cast<float>(j) / static_cast<float>(slices), 1.0f - f));
        }
    }
    const std::uint32_t row = slices + 1;
    for (std::uint32_t i = 0; i < stacks; ++i) {
        for (std::uint32_t j = 0; j < slices; ++j) {
            const std::uint32_t a = i * row + j;
            const std::uint32_t b = a + row;
            const D3DXVECTOR3 out = shape.normals[a] + shape.normals[a + 1];
            // The second pass negates the direction, so AddFace stores the same triangles with
            // reversed winding. Both sides use the same vertices and therefore the same normals.
            for (const float side : {1.0f, -1.0f}) {
                AddFace(shape, a, a + 1, b + 1, out * side);
                AddFace(shape, a, b + 1, b, out * side);
            }
        }
    }
    return shape;
}

// "cells": [[x, z, h00, h01, h10, h11], ...]: unit squares with heights at (x, z), (x, z + 1),
// (x + 1, z) and (x + 1, z + 1); vertices at one point are shared, so the floor is one surface.
shape_t Cells(const object& part)
{
    const auto found = part.find("cells");
    if (found == part.end() || !found->second.is<array>()) {
        throw std::runtime_error("'cells' is a list of [x, z, h00, h01, h10, h11]");
    }
    const float size = Number(part, "cell", 1.0f);
    shape_t shape;
    // Keyed by grid position and height, compared exactly. Cells that meet at a corner with
    // different heights get separate vertices there, which leaves a step instead of a slope.
    std::map<std::tuple<float, float, float>, std::uint32_t> shared;
    const auto point = [&](float x, float y, float z) {
        // The index stored is the array size before the append, which is exactly where AddVertex
        // then puts the new vertex.
        const auto [at, added] = shared.try_emplace({x, y, z}, static_cast<std::uint32_t>(shape.positions.size()));
        if (added) {
            // "cell" scales x and z but not the height, and the texture repeats once per cell.
            // With "cell" 2, the last corner of [2, 5, 0, 0, 1, 1] is point(3, 1, 6), placed at
            // (6, 1, 12).
            AddVertex(shape, D3DXVECTOR3(x * size, y, z * size), D3DXVECTOR3(0, 1, 0), D3DXVECTOR2(x, z));
        }
        return at->second;
    };
    for (const auto& cell : found->second.get<array>()) {
        const auto c = Numbers(cell, 6, "cells");
        const std::uint32_t p00 = point(c[0], c[2], c[1]);
        const std::uint32_t p01 = point(c[0], c[3], c[1] + 1);
        const std::uint32_t p10 = point(c[0] + 1, c[4], c[1]);
        const std::uint32_t p11 = point(c[0] + 1, c[5], c[1] + 1);
        // Both triangles share the diagonal from p01 to p10, so a cell whose corners are not in
        // one plane folds along that line.
        AddFace(shape, p00, p01, p10, D3DXVECTOR3(0, 1, 0));
        AddFace(shape, p10, p01, p11, D3DXVECTOR3(0, 1, 0));
    }
    return shape;
}

} // namespace

// The builders look up only the keys they know, so a misspelt optional key goes unreported and its
// default applies.
shape_t MakeShape(const object& part)
{
    const auto kind = part.find("shape");
    if (kind == part.end() || !kind->second.is<std::string>()) {
        throw std::runtime_error("a part needs a 'shape'");
    }
    const std::string& name = kind->second.get<std::string>();
    if (name == "box") {
        return Box(part);
    }
    if (name == "sphere") {
        return Sphere(part);
    }
    if (name == "cylinder") {
        return Cylinder(part);
    }
    if (name == "funnel") {
        return Funnel(part);
    }
    if (name == "cells") {
        return Cells(part);
    }
    throw std::runtime_error("unknown shape '" + name + "'");
}

} // namespace meshtool
