/*
 * Turns shapes into points, triangles and UVs, and paints them into one square texture. CutShape
 * yields the geometry at rest and leaves the UVs empty; PaintAtlas boxes those points, packs the
 * boxes, has picturegen paint one picture per box, copies it in and fills the UVs. Geometries and
 * source.meshes are paired by index, so both must keep the same order and length. ApplyForm leaves
 * the rest geometry as it is and returns new points.
 */
#include "tools/rigtool/rig_atlas.h"

#include <algorithm>
#include <cmath>

#include "tools/picturegen/picture_recipe.h"

namespace rigtool {

namespace {

// Added on all four sides of a box, so the meshes of two neighbouring cells stay at least four
// pixels apart in the atlas.
constexpr int kPadding = 2;

struct Cell {
    int x0 = 0, y0 = 0, width = 0, height = 0;  // the shape's box in canvas pixels
    int atlasX = 0, atlasY = 0;
};

// Starts from points[0], so the geometry needs at least one point. Rounding goes outwards before
// the padding: x from 10.3 to 20.6 gives x0 = 10 - 2 = 8 and width = 21 + 2 - 8 = 15.
Cell BoxOf(const MeshGeometry& geometry)
{
    double left = geometry.points[0].x, top = geometry.points[0].y, right = left, bottom = top;
    for (const PixelPoint& p : geometry.points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    Cell cell;
    cell.x0 = static_cast<int>(std::floor(left)) - kPadding;
    cell.y0 = static_cast<int>(std::floor(top)) - kPadding;
    cell.width = static_cast<int>(std::ceil(right)) + kPadding - cell.x0;
    cell.height = static_cast<int>(std::ceil(bottom)) + kPadding - cell.y0;
    return cell;
}

// Rows of cells left to right; a cell that does not fit the row starts the next one.
void Place(std::vector<Cell>& cells, int size)
{
    // Cells are taken in mesh order, without sorting. In an atlas 100 wide, cells 60 and 50 wide
    // land in two rows, since 60 + 50 > 100; the second row starts below the tallest cell of the
    // first.
    int x = 0, y = 0, rowHeight = 0;
    for (Cell& cell : cells) {
        if (x + cell.width > size) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // Tested after the wrap, when x may already be 0: a cell wider than the atlas fits no row
        // at all.
        if (cell.width > size || y + cell.height > size)
            throw SourceError("atlas: the shapes do not fit " + std::to_string(size) + " x " + std::to_string(size)
                              + " pixels");
        cell.atlasX = x;
        cell.atlasY = y;
        x += cell.width;
        rowHeight = std::max(rowHeight, cell.height);
    }
}

// A layer given in canvas pixels, moved into the cell.
picojson::value Shifted(const picojson::value& layer, const Cell& cell)
{
    picojson::value out = layer;
    // What is not an object goes on unchanged and is left to PaintRecipe.
    if (!out.is<picojson::object>())
        return out;
    for (const char* key : {"rect", "ellipse"}) {
        auto found = out.get<picojson::object>().find(key);
        if (found == out.get<picojson::object>().end() || !found->second.is<picojson::array>())
            continue;
        auto& numbers = found->second.get<picojson::array>();
        // Only the first two numbers move with the cell's corner; the others are copied as they
        // are.
        if (numbers.size() >= 2 && numbers[0].is<double>() && numbers[1].is<double>()) {
            numbers[0] = picojson::value(numbers[0].get<double>() - cell.x0);
            numbers[1] = picojson::value(numbers[1].get<double>() - cell.y0);
        }
    }
    return out;
}

picojson::value CellRecipe(const Mesh& mesh, const Cell& cell)
{
    const auto& n = mesh.shape.numbers;
    picojson::object shapeLayer;
    // The recipe's origin is the cell's corner, hence the subtraction; the two extents keep their
    // values. The mesh's own shape comes first in the list and its extra layers follow in source
    // order.
    picojson::array numbers{picojson::value(n[0] - cell.x0), picojson::value(n[1] - cell.y0), picojson::value(n[2]),
                            picojson::value(n[3])};
    shapeLayer[mesh.shape.ellipse ? "ellipse" : "rect"] = picojson::value(numbers);
    shapeLayer["colour"] = picojson::value(mesh.colour);
    if (mesh.soft)
        shapeLayer["soft"] = picojson::value(true);
    picojson::array layers{picojson::value(shapeLayer)};
    for (const auto& layer : mesh.layers)
        layers.push_back(Shifted(layer, cell));
    picojson::object recipe;
    recipe["width"] = picojson::value(static_cast<double>(cell.width));
    recipe["height"] = picojson::value(static_cast<double>(cell.height));
    recipe["layers"] = picojson::value(layers);
    return picojson::value(recipe);
}

}  // namespace

MeshGeometry CutShape(const Shape& shape)
{
    MeshGeometry g;
    const auto& n = shape.numbers;
    if (shape.ellipse) {
        // The rim's chords touch the painted ellipse from outside, one pixel further out.
        const double stretch = 1.0 / std::cos(M_PI / shape.segments);
        // Dividing by the cosine brings the middle of each chord out to the painted radius: with 8
        // segments the factor is about 1.082. Below three segments this does not work, as cos(pi /
        // 2) is practically 0.
        g.centre = {n[0], n[1]};
        g.points.push_back(g.centre);
        for (int i = 0; i < shape.segments; ++i) {
            const double a = 2.0 * M_PI * i / shape.segments;
            g.points.push_back({n[0] + (n[2] * stretch + 1) * std::cos(a), n[1] + (n[3] * stretch + 1) * std::sin(a)});
            // Point 0 is the centre, so the rim starts at 1. The modulo closes the fan: with 8
            // segments, i = 7 gives 1 + 8 % 8 = 1.
            const auto next = static_cast<std::uint16_t>(1 + (i + 1) % shape.segments);
            g.triangles.insert(g.triangles.end(), {0, static_cast<std::uint16_t>(1 + i), next});
        }
        return g;
    }
    const int columns = shape.cells[0], rows = shape.cells[1];
    g.centre = {n[0] + n[2] / 2, n[1] + n[3] / 2};
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c)
            g.points.push_back({n[0] + n[2] * c / columns, n[1] + n[3] * r / rows});
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Points lie row by row with columns + 1 in each. With 2 columns, the cell r = 1, c =
            // 0 has p = 3 and below = 6, giving the triangles 3 4 6 and 4 7 6, both wound the same
            // way.
            const auto p = static_cast<std::uint16_t>(c + r * (columns + 1));
            const auto below = static_cast<std::uint16_t>(p + columns + 1);
            g.triangles.insert(g.triangles.end(), {p, static_cast<std::uint16_t>(p + 1), below});
            g.triangles.insert(g.triangles.end(), {static_cast<std::uint16_t>(p + 1),
                                                   static_cast<std::uint16_t>(below + 1), below});
        }
    }
    return g;
}

std::vector<PixelPoint> ApplyForm(const MeshGeometry& geometry, const Form& form)
{
    std::vector<PixelPoint> points;
    for (const PixelPoint& p : geometry.points) {
        // The move is not scaled: centre 50, point 60, scale 2 and move 5 give 50 + 20 + 5 = 75.
        points.push_back({geometry.centre.x + (p.x - geometry.centre.x) * form.scaleX + form.moveX,
                          geometry.centre.y + (p.y - geometry.centre.y) * form.scaleY + form.moveY});
    }
    return points;
}

Atlas PaintAtlas(const RigSource& source, std::vector<MeshGeometry>& meshes)
{
    std::vector<Cell> cells;
    for (const MeshGeometry& geometry : meshes)
        cells.push_back(BoxOf(geometry));
    // Runs before any painting, so shapes that do not fit throw before a picture is made.
    Place(cells, source.atlasSize);
    Atlas atlas;
    atlas.size = source.atlasSize;
    // Pixels outside the cells stay 0, fully transparent.
    atlas.argb.assign(static_cast<std::size_t>(atlas.size) * atlas.size, 0);
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const Cell& cell = cells[m];
        picturegen::Picture picture;
        try {
            picture = picturegen::PaintRecipe(CellRecipe(source.meshes[m], cell));
        } catch (const picturegen::RecipeError& error) {
            throw SourceError("mesh \"" + source.meshes[m].id + "\": " + error.what());
        }
        for (int y = 0; y < cell.height; ++y) {
            // Relies on the picture having the cell's exact width and height; Place has made sure
            // that the target rows lie inside the atlas.
            std::copy_n(picture.argb.begin() + static_cast<std::ptrdiff_t>(y) * cell.width, cell.width,
                        atlas.argb.begin() + static_cast<std::ptrdiff_t>(cell.atlasY + y) * atlas.size + cell.atlasX);
        }
        meshes[m].uvs.clear();
        for (const PixelPoint& p : meshes[m].points) {
            // With atlasX = 100, x0 = 8 and size 1024, a point at x = 10 gets u = 102 / 1024,
            // about 0.0996.
            meshes[m].uvs.push_back({(cell.atlasX + p.x - cell.x0) / atlas.size,
                                     (cell.atlasY + p.y - cell.y0) / atlas.size});
        }
    }
    return atlas;
}

}  // namespace rigtool
