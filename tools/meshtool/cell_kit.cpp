/*
 * Builds the wall models of a kit by assembling one JSON model source per wall shape and passing
 * it to WriteModel. WriteCellKit goes through the table in WallShapes; for each entry ShapeModel
 * puts the unturned block first and then the faces or corner the entry names, each turned by
 * TurnedPart. The kit itself is never changed, as turning works on copies. A bad source throws,
 * and then no models are returned at all.
 */
#include "tools/meshtool/cell_kit.h"

#include <cstdio>
#include <stdexcept>

#include "tools/meshtool/model_writer.h"

namespace meshtool {
namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// A piece of the kit turned about the vertical axis, a quarter turn taking the south (-z) to
// the west (-x).
struct turned_t {
    const char* piece;  // "face" or "corner"
    int quarters;
};

// One wall model: its number, which goes into the model's name, and the pieces added to the block.
struct wall_shape_t {
    int number;
    std::vector<turned_t> pieces;
};

const std::vector<wall_shape_t>& WallShapes()
{
    // Faces toward the floor to the S, W, N, E; outer corners toward the SE, SW, NW, NE.
    const turned_t s{"face", 0}, w{"face", 1}, n{"face", 2}, e{"face", 3};
    // The counts follow from the turn (x, z) -> (z, -x): a corner at the south-east (1, -1) goes
    // to (-1, -1) south-west, then (-1, 1) north-west, then (1, 1) north-east.
    const turned_t se{"corner", 0}, sw{"corner", 1}, nw{"corner", 2}, ne{"corner", 3};
    // The order here is the order of the returned models. 5 is left out, and 14 is the block
    // alone.
    static const std::vector<wall_shape_t> shapes = {
        {1, {se}},     {2, {s}},      {3, {sw}},     {4, {e}},      {6, {w}},  {7, {ne}}, {8, {n}},
        {9, {nw}},     {10, {s, e}},  {11, {s, w}},  {12, {n, e}},  {13, {n, w}}, {14, {}}};
    return shapes;
}

// An empty list is refused like a missing one. The reference points into the kit, which must
// outlive it.
const array& Parts(const object& kit, const char* key)
{
    const auto found = kit.find(key);
    if (found == kit.end() || !found->second.is<array>() || found->second.get<array>().empty()) {
        throw std::runtime_error(std::string("the kit needs '") + key + "', a list of parts");
    }
    return found->second.get<array>();
}

// A part turned by a quarter turn count about the vertical axis (x, z) -> (z, -x) each: boxes
// swap their width and depth, round parts only move.
value TurnedPart(const value& part, int quarters)
{
    if (!part.is<object>()) {
        throw std::runtime_error("a kit part is not an object");
    }
    object turned = part.get<object>();
    const auto shape = turned.find("shape");
    if (shape != turned.end() && shape->second.is<std::string>() && shape->second.get<std::string>() == "cells") {
        throw std::runtime_error("a kit part cannot be 'cells'");
    }
    // Replaces x and z of one member and keeps the height as it stands. A part without the member
    // is left alone; one that has it is checked even for 0 quarters.
    const auto turn = [&](const char* key, bool isSize) {
        const auto found = turned.find(key);
        if (found == turned.end()) {
            return;
        }
        // Anything but an array becomes an empty list here and so fails the size test below.
        const array& v = found->second.is<array>() ? found->second.get<array>() : array();
        if (v.size() != 3 || !v[0].is<double>() || !v[2].is<double>()) {
            throw std::runtime_error(std::string("'") + key + "' needs 3 numbers");
        }
        double x = v[0].get<double>(), z = v[2].get<double>();
        for (int q = 0; q < quarters; ++q) {
            // A size has no direction, so it swaps without the sign. One quarter takes a centre of
            // x 2, z -8 to x -8, z -2, and a size of 16 by 4 to 4 by 16.
            const double turnedZ = isSize ? x : -x;
            x = z;
            z = turnedZ;
        }
        found->second = value(array{value(x), v[1], value(z)});
    };
    turn("centre", false);
    turn("size", true);
    return value(turned);
}

void AddTurned(array& parts, const array& piece, int quarters)
{
    for (const value& part : piece) {
        parts.push_back(TurnedPart(part, quarters));
    }
}

value ShapeModel(const object& kit, const std::string& name, const wall_shape_t& shape)
{
    array parts;
    AddTurned(parts, Parts(kit, "block"), 0);
    for (const turned_t& turned : shape.pieces) {
        AddTurned(parts, Parts(kit, turned.piece), turned.quarters);
    }
    object mesh;
    mesh["name"] = value(std::string("rock"));
    mesh["parts"] = value(parts);
    object frame;
    frame["name"] = value(name);
    frame["meshes"] = value(array{value(mesh)});
    object model;
    // Materials are optional: without them the model gets an empty list.
    model["materials"] = kit.count("materials") != 0 ? kit.at("materials") : value(array());
    model["frames"] = value(array{value(frame)});
    return value(model);
}

} // namespace

std::vector<std::pair<std::string, std::string>> WriteCellKit(const picojson::value& source)
{
    if (!source.is<object>()) {
        throw std::runtime_error("the kit source is not an object");
    }
    const object& kit = source.get<object>();
    const auto name = kit.find("name");
    if (name == kit.end() || !name->second.is<std::string>() || name->second.get<std::string>().empty()) {
        throw std::runtime_error("the kit needs a 'name'");
    }
    std::vector<std::pair<std::string, std::string>> models;
    for (const wall_shape_t& shape : WallShapes()) {
        char suffix[8];
        // Two digits with a leading zero: shape 1 of "caves" becomes "caves_01a", shape 14
        // "caves_14a". The same string names the model's frame.
        std::snprintf(suffix, sizeof suffix, "_%02da", shape.number);
        const std::string model = name->second.get<std::string>() + suffix;
        models.emplace_back(model, WriteModel(ShapeModel(kit, model, shape)));
    }
    return models;
}

} // namespace meshtool
