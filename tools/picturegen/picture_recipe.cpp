/*
 * Turns a JSON recipe into a picture of 32-bit ARGB pixels. PaintRecipe checks the size, starts
 * from a fully transparent picture and hands the layers in order to PaintLayer, which picks one
 * painter by the key it finds, so later layers lie over earlier ones. Fill, gradient, normal map
 * and cube replace the pixels, while the others mix their colour in through Blend. A sheet calls
 * PaintLayer again for each of its cells, so layers can nest. Malformed values throw, and since
 * the picture is returned only at the end, a caller never receives a half-painted one.
 */
#include "tools/picturegen/picture_recipe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/picturegen/font_text.h"

namespace picturegen {
namespace {

// The shifts are 24 for alpha, 16 for red, 8 for green and 0 for blue.
std::uint32_t ColourChannel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

std::uint32_t Colour(const picojson::value& value)
{
    if (!value.is<std::string>())
        throw RecipeError("a colour must be a text \"#AARRGGBB\"");
    const std::string& text = value.get<std::string>();
    // The length and digit checks come before stoul, which would otherwise accept a sign or
    // leading blanks and stop quietly at a wrong character. Eight hexadecimal digits always fit 32
    // bits, so it cannot overflow either.
    if (text.size() != 9 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw RecipeError("colour \"" + text + "\" is not #AARRGGBB");
    return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

// Lays colour over pixel, with coverage (0 to 1) scaling the colour's alpha. Colours are stored
// unmultiplied, so each channel is weighted by alpha and divided by the resulting alpha again.
// Opaque white at coverage 0.5 gives 0xFF808080 over opaque black, but 0x80FFFFFF over a
// transparent pixel: the white stays pure and only the alpha is halved.
void Blend(std::uint32_t& pixel, std::uint32_t colour, double coverage)
{
    const double alpha = ColourChannel(colour, 24) / 255.0 * coverage;
    const double below = ColourChannel(pixel, 24) / 255.0;
    const double outAlpha = alpha + below * (1.0 - alpha);
    std::uint32_t out = static_cast<std::uint32_t>(std::lround(outAlpha * 255.0)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        // When both colours are fully transparent the resulting alpha is zero; the channels become
        // zero then, instead of dividing by it.
        const double value =
            outAlpha <= 0.0 ? 0.0
                            : (ColourChannel(colour, shift) * alpha + ColourChannel(pixel, shift) * below * (1.0 - alpha)) / outAlpha;
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))) << shift;
    }
    pixel = out;
}

namespace {

using Object = picojson::object;
using Array = picojson::array;

// At this size a picture holds 16,777,216 pixels, 64 MiB, and the painters' 32-bit index y * width
// + x cannot overflow.
constexpr std::uint32_t kMaxSide = 4096;


// Refusing NaN here matters to the range checks of the callers, which are written as value < 1 ||
// value > limit and would let it through.
double Number(const picojson::value& value)
{
    if (!value.is<double>())
        throw RecipeError("expected a number");
    const double number = value.get<double>();
    if (!std::isfinite(number))
        throw RecipeError("expected a finite number");
    return number;
}

// The exact count is required, so callers index the result without checking its size again.
std::vector<double> Numbers(const picojson::value& value, std::size_t count)
{
    if (!value.is<Array>() || value.get<Array>().size() != count)
        throw RecipeError("expected " + std::to_string(count) + " numbers");
    std::vector<double> numbers;
    for (const auto& item : value.get<Array>())
        numbers.push_back(Number(item));
    return numbers;
}

// Goes from one colour to the other as t runs from 0 to 1, alpha included. The difference is taken
// in double because it may be negative, which unsigned arithmetic would wrap: a channel going from
// 200 to 100 at t = 0.25 gives 175.
std::uint32_t Mix(std::uint32_t from, std::uint32_t to, double t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double value = ColourChannel(from, shift) + (static_cast<double>(ColourChannel(to, shift)) - ColourChannel(from, shift)) * t;
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))) << shift;
    }
    return out;
}


// Repeatable pseudo-random numbers in [0, 1) from a seed.
class Random {
public:
    // The seed loses its fraction, so 1.2 and 1.9 give the same numbers. The added 1 gives seed 0
    // a state other than zero, on which the shifts in Next would stay stuck.
    explicit Random(double seed) : state_(static_cast<std::uint32_t>(seed) * 2654435761u + 1) {}
    double Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The divisor is 2 to the power 32, one more than the largest state, so the result stays
        // below 1.
        return state_ / 4294967296.0;
    }

private:
    std::uint32_t state_;
};

// Reads a whole number from 1 up to and including limit, with the fallback for a missing key. The
// range is tested before the fraction is dropped, so 6.7 gives 6 and 0.5 is an error.
std::uint32_t Count(const Object& layer, const char* key, double fallback, double limit)
{
    const double value = layer.count(key) != 0 ? Number(layer.at(key)) : fallback;
    if (value < 1 || value > limit)
        throw RecipeError(std::string("'") + key + "' must lie within 1 to " + std::to_string(static_cast<int>(limit)));
    return static_cast<std::uint32_t>(value);
}

// Stones: a grid of cells x cells jittered points; the colour darkens the seams between the
// regions nearest to each point.
void PaintStone(Picture& picture, const Object& layer)
{
    Random random(Number(layer.at("stone")));
    const std::uint32_t cells = Count(layer, "cells", 6, 64);
    std::vector<std::pair<double, double>> points;
    // Each grid cell gets one point at a random place inside it, in coordinates from 0 to 1 across
    // the picture. With 6 cells, point 8 lies in column 2 and row 1, so its x falls between 2/6
    // and 3/6.
    for (std::uint32_t i = 0; i < cells * cells; ++i)
        points.emplace_back((i % cells + random.Next()) / cells, (i / cells + random.Next()) / cells);
    const std::uint32_t colour = Colour(layer.at("colour"));
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const double u = (x + 0.5) / picture.width;
            const double v = (y + 0.5) / picture.height;
            // Larger than any distance that can occur, as wrapped distances stay below 0.71. With
            // a single cell no second point exists, second keeps this value and no seam is drawn.
            double nearest = 4.0;
            double second = 4.0;
            for (const auto& [px, py] : points) {
                // The picture tiles: distances wrap around its edges.
                const double dx = std::min(std::fabs(u - px), 1.0 - std::fabs(u - px));
                const double dy = std::min(std::fabs(v - py), 1.0 - std::fabs(v - py));
                const double d = std::sqrt(dx * dx + dy * dy);
                // The old nearest point becomes the second before it is replaced; otherwise the
                // runner-up would be lost.
                if (d < nearest) {
                    second = nearest;
                    nearest = d;
                } else if (d < second) {
                    second = d;
                }
            }
            // Full colour where both points are equally far, fading to nothing once the distances
            // differ by a quarter of a cell. With 6 cells that is 1/24 of the picture, so more
            // cells give finer seams.
            const double seam = std::clamp(1.0 - (second - nearest) * cells * 4.0, 0.0, 1.0);
            Blend(picture.argb[y * picture.width + x], colour, seam);
        }
    }
}

// A normal map of round bumps: each pixel holds the surface normal as RGB (x, y, z mapped
// from -1..1 to 0..255), alpha opaque.
void PaintNormalMap(Picture& picture, const Object& layer)
{
    const auto& spec = layer.at("normal_map");
    if (!spec.is<Object>())
        throw RecipeError("'normal_map' is an object with seed and bumps");
    const Object& options = spec.get<Object>();
    Random random(options.count("seed") != 0 ? Number(options.at("seed")) : 1.0);
    const std::uint32_t bumps = Count(options, "bumps", 8, 256);
    struct Bump {
        double x, y, radius;
    };
    // Centres and radii are fractions of the picture, the radii from 0.05 to 0.15. The braces draw
    // x, y and radius in that order; another order would change the picture of every seed.
    std::vector<Bump> list;
    for (std::uint32_t i = 0; i < bumps; ++i)
        list.push_back({random.Next(), random.Next(), 0.05 + random.Next() * 0.1});
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            double gx = 0;
            double gy = 0;
            // Adds up the slopes of all bumps. Each is a bell of height 0.05 * exp(-d * d / r *
            // r), with r * r as the divisor, and the two lines are its derivatives in x and y.
            // Distances do not wrap here as they do in PaintStone, so a bump at the edge is cut
            // off.
            for (const Bump& b : list) {
                const double dx = (x + 0.5) / picture.width - b.x;
                const double dy = (y + 0.5) / picture.height - b.y;
                const double fall = std::exp(-(dx * dx + dy * dy) / (b.radius * b.radius));
                gx += -2.0 * dx / (b.radius * b.radius) * fall * 0.05;
                gy += -2.0 * dy / (b.radius * b.radius) * fall * 0.05;
            }
            // The normal is (-gx, -gy, 1) brought to length 1. Where the surface is flat it is (0,
            // 0, 1), which encodes to 0xFF8080FF.
            const double length = std::sqrt(gx * gx + gy * gy + 1.0);
            const auto encode = [](double n) { return static_cast<std::uint32_t>(std::lround((n * 0.5 + 0.5) * 255.0)); };
            picture.argb[y * picture.width + x] =
                0xFF000000u | encode(-gx / length) << 16 | encode(-gy / length) << 8 | encode(1.0 / length);
        }
    }
}

// A cube map laid out as six square faces side by side (+x, -x, +y, -y, +z, -z), each its
// colour shading darker towards the face's edges.
void PaintCube(Picture& picture, const Object& layer)
{
    const auto& faces = layer.at("cube");
    if (!faces.is<Array>() || faces.get<Array>().size() != 6)
        throw RecipeError("'cube' holds six colours");
    // Makes each face a square of side height and keeps x / side within 0 to 5, the valid indices
    // of the colour list. In a 384 x 64 picture, x = 130 lies on face 2.
    if (picture.width != picture.height * 6)
        throw RecipeError("a cube picture is six faces wide: width = 6 x height");
    const std::uint32_t side = picture.height;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::uint32_t face = x / side;
            // u and v run from -1 to 1 across the face, measured at pixel centres. The larger of
            // the two sets the shade, from about 1 in the middle down to about 0.65 at an edge, so
            // the shading forms nested squares.
            const double u = ((x % side) + 0.5) / side * 2.0 - 1.0;
            const double v = (y + 0.5) / side * 2.0 - 1.0;
            const double shade = 1.0 - 0.35 * std::max(std::fabs(u), std::fabs(v));
            picture.argb[y * picture.width + x] = Mix(0xFF000000u, Colour(faces.get<Array>()[face]), shade);
        }
    }
}

// The distance of (x, y) from the segment a-b.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // This is the squared length, which is what the projection below divides by. t is the nearest
    // point's place along the segment, held within 0 to 1 so that points past an end measure to
    // that end. A segment of no length is treated as the point a.
    const double length = dx * dx + dy * dy;
    const double t = length <= 0.0 ? 0.0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0);
    const double px = ax + t * dx - x, py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// Effect shapes, each a coverage of the pixel centre (x, y) from 0 to 1:
//   glow [cx, cy, radius] with "power" (falloff exponent, 2 by default);
//   ring [cx, cy, radius, half thickness]; cross [cx, cy, length, half thickness] with "rays";
//   streak [cx, cy, half length, half thickness]; bolt [seed, half thickness] (a jagged line from
//   top to bottom); smoke [seed, blobs] (soft blobs inside the picture's inscribed circle).
// A shape reads its layer once: what does not change from pixel to pixel (the rays' directions,
// the bolt's segments, the smoke's blobs) is worked out before the first.
class shape_t {
public:
    // The first key found in this order decides the kind, and the others are ignored. Smoke is
    // what remains, so a layer must have passed IsShape before it comes here.
    shape_t(const Object& layer, double width, double height)
    {
        const auto has = [&](const char* key) { return layer.count(key) != 0; };
        if (has("glow")) {
            kind_ = kind_t::glow;
            n_ = Numbers(layer.at("glow"), 3);
            power_ = has("power") ? Number(layer.at("power")) : 2.0;
        } else if (has("ring")) {
            kind_ = kind_t::ring;
            n_ = Numbers(layer.at("ring"), 4);
        } else if (has("cross")) {
            kind_ = kind_t::cross;
            n_ = Numbers(layer.at("cross"), 4);
            ReadRays(has("rays") ? Number(layer.at("rays")) : 4.0);
        } else if (has("streak")) {
            kind_ = kind_t::streak;
            n_ = Numbers(layer.at("streak"), 4);
        } else if (has("bolt")) {
            kind_ = kind_t::bolt;
            n_ = Numbers(layer.at("bolt"), 2);
            ReadBolt(width, height);
        } else {
            kind_ = kind_t::smoke;
            n_ = Numbers(layer.at("smoke"), 2);
            ReadSmoke(width, height);
        }
    }

    double Coverage(double x, double y) const
    {
        switch (kind_) {
        case kind_t::glow: {
            // The tiny lower bound keeps a zero radius from dividing by zero. Positions at or
            // beyond the radius return early, since a negative base with a fractional power would
            // give NaN. With radius 10 and power 2, a point 5 away gets 0.25.
            const double d = std::hypot(x - n_[0], y - n_[1]) / std::max(n_[2], 1e-9);
            return d >= 1.0 ? 0.0 : std::pow(1.0 - d, power_);
        }
        case kind_t::ring:
            // Full on the circle itself and fading evenly to both sides. For radius 20 and half
            // thickness 4, a point 22 from the centre gets 1 - 2 / 4 = 0.5.
            return std::max(0.0, 1.0 - std::fabs(std::hypot(x - n_[0], y - n_[1]) - n_[2]) / std::max(n_[3], 1e-9));
        case kind_t::cross: {
            double best = 0.0;
            for (const ray_t& ray : rays_) {
                // Turns the pixel's offset into the ray's own directions, along it and across it.
                // The absolute values let one ray reach out on both sides of the centre.
                const double along = (x - n_[0]) * ray.cos + (y - n_[1]) * ray.sin;
                const double across = -(x - n_[0]) * ray.sin + (y - n_[1]) * ray.cos;
                const double fade = std::max(0.0, 1.0 - std::fabs(along) / std::max(n_[2], 1e-9));
                // The thickness is multiplied by fade, so a ray narrows to a point at its end as
                // well as growing fainter. The strongest ray wins; adding them would make the
                // centre too bright.
                best = std::max(best, fade * std::max(0.0, 1.0 - std::fabs(across) / std::max(n_[3] * fade, 1e-9)));
            }
            return best;
        }
        case kind_t::streak: {
            // Like a single level ray of a cross, but with the same thickness over its full
            // length.
            const double along = std::max(0.0, 1.0 - std::fabs(x - n_[0]) / std::max(n_[2], 1e-9));
            return along * std::max(0.0, 1.0 - std::fabs(y - n_[1]) / std::max(n_[3], 1e-9));
        }
        case kind_t::bolt: {
            // The nearest segment alone decides, so the joints of the bolt do not come out
            // brighter than the rest.
            double best = 1e9;
            for (const segment_t& s : segments_)
                best = std::min(best, SegmentDistance(x, y, s.ax, s.ay, s.bx, s.by));
            return std::max(0.0, 1.0 - best / std::max(n_[1], 1e-9));
        }
        // Smoke is worked out below the switch, which leaves every path with a return.
        case kind_t::smoke:
            break;
        }
        double sum = 0.0;
        for (const blob_t& b : blobs_) {
            // Each blob falls off with the square of the remaining distance, and overlapping blobs
            // add up to at most 1. Halfway out from two blobs, a pixel gets 0.25 + 0.25 = 0.5.
            const double d = std::hypot(x - b.x, y - b.y) / b.size;
            sum += d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d);
        }
        return std::min(1.0, sum);
    }

private:
    enum class kind_t { glow, ring, cross, streak, bolt, smoke };
    struct ray_t {
        double cos, sin;
    };
    struct segment_t {
        double ax, ay, bx, by;
    };
    struct blob_t {
        double x, y, size;
    };
    // Beyond these a recipe asks for more work than any picture needs.
    static constexpr double kMostRays = 360;
    static constexpr double kMostBlobs = 4096;

    void ReadRays(double rays)
    {
        if (rays > kMostRays)
            throw RecipeError("a cross has at most 360 rays");
        // The angles cover only half a turn, because each ray runs both ways from the centre: 4
        // rays lie at 0, 45, 90 and 135 degrees and make eight arms. Zero or fewer rays leave the
        // list empty and the shape covers nothing.
        for (int i = 0; i < static_cast<int>(rays); ++i) {
            const double angle = 3.141592653589793 * i / rays;
            rays_.push_back({std::cos(angle), std::sin(angle)});
        }
    }
    void ReadBolt(double width, double height)
    {
        Random random(n_[0]);
        double px = width / 2.0, py = 0.0;
        // Eight pieces of equal height join the middle of the top edge to the middle of the bottom
        // edge. The seven joints between them fall at random within the middle half of the width.
        for (int i = 1; i <= 8; ++i) {
            const double nx = i == 8 ? width / 2.0 : width * (0.25 + 0.5 * random.Next());
            const double ny = height * i / 8.0;
            segments_.push_back({px, py, nx, ny});
            px = nx;
            py = ny;
        }
    }
    void ReadSmoke(double width, double height)
    {
        if (n_[1] > kMostBlobs)
            throw RecipeError("a smoke has at most 4096 blobs");
        Random random(n_[0]);
        for (int i = 0; i < static_cast<int>(n_[1]); ++i) {
            // Angle, reach and size are drawn in this order for each blob. Changing the order or
            // adding a draw would change the smoke of every seed already in use.
            const double angle = random.Next() * 6.283185307179586, reach = random.Next() * 0.3;
            const double bx = width * (0.5 + reach * std::cos(angle)), by = height * (0.5 + reach * std::sin(angle));
            blobs_.push_back({bx, by, std::min(width, height) * (0.15 + 0.1 * random.Next())});
        }
    }

    kind_t kind_ = kind_t::glow;
    // The layer's numbers as listed; their count and meaning depend on kind_, and the constructor
    // has checked the count.
    std::vector<double> n_;
    double power_ = 2.0;
    std::vector<ray_t> rays_;
    std::vector<segment_t> segments_;
    std::vector<blob_t> blobs_;
};

bool IsShape(const Object& layer)
{
    // Must name the same keys as the constructor of shape_t: one listed here but not handled there
    // would be read as smoke.
    for (const char* key : {"glow", "ring", "cross", "streak", "bolt", "smoke"})
        if (layer.count(key) != 0) return true;
    return false;
}

void PaintShape(Picture& picture, const Object& layer)
{
    const std::uint32_t colour = Colour(layer.at("colour"));
    // Built once for the layer, so that only Coverage runs for each pixel. The added halves below
    // sample at pixel centres, where shapes placed on whole coordinates stay symmetrical.
    const shape_t shape(layer, picture.width, picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x)
            Blend(picture.argb[y * picture.width + x], colour, shape.Coverage(x + 0.5, y + 0.5));
}

// Digits of three by five cells, rows top first, bit 2 the left cell.
constexpr std::uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                         {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                         {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Declared early because PaintSheet calls it and it calls PaintSheet.
void PaintLayer(Picture& picture, const Object& layer);

// A sprite sheet: "sheet": [columns, rows] with "cell" layers painted into every cell (their
// coordinates are the cell's own), and the cell's number written small in its top-left corner
// when "numbered" is true.
void PaintSheet(Picture& picture, const Object& layer)
{
    const auto grid = Numbers(layer.at("sheet"), 2);
    if (grid[0] < 1 || grid[1] < 1 || grid[0] > 64 || grid[1] > 64) throw RecipeError("a sheet has 1 to 64 columns and rows");
    const auto columns = static_cast<std::uint32_t>(grid[0]), rows = static_cast<std::uint32_t>(grid[1]);
    // Whole pixels only: a picture 100 wide with 3 columns has cells of 33, and its last column of
    // pixels is left as it was.
    const std::uint32_t cellWidth = picture.width / columns, cellHeight = picture.height / rows;
    if (cellWidth == 0 || cellHeight == 0 || !layer.count("cell") || !layer.at("cell").is<Array>())
        throw RecipeError("a sheet has cells of at least one pixel and a list of \"cell\" layers");
    const bool numbered = layer.count("numbered") != 0 && layer.at("numbered").evaluate_as_boolean();
    for (std::uint32_t cell = 0; cell < columns * rows; ++cell) {
        // Each cell starts transparent and acts as a picture of its own, so a bolt, for instance,
        // spans the cell and not the sheet. The same layers are painted from the same seeds, so
        // the cells differ only in their numbers.
        Picture part{cellWidth, cellHeight, std::vector<std::uint32_t>(std::size_t(cellWidth) * cellHeight, 0)};
        for (const auto& inner : layer.at("cell").get<Array>()) {
            if (!inner.is<Object>()) throw RecipeError("a layer is an object");
            PaintLayer(part, inner.get<Object>());
        }
        // Cells count from 0, row by row: with 4 columns, cell 6 lies in column 2 of row 1.
        const std::uint32_t left = (cell % columns) * cellWidth, top = (cell / columns) * cellHeight;
        const std::string number = std::to_string(cell);
        for (std::size_t d = 0; numbered && d < number.size(); ++d)
            for (std::uint32_t r = 0; r < 5; ++r)
                for (std::uint32_t c = 0; c < 3; ++c)
                    if ((kDigits[number[d] - '0'][r] >> (2 - c)) & 1) {
                        // One pixel of margin, then 4 pixels per digit, three for the cells and
                        // one for the gap. Parts that do not fit a small cell are left out.
                        const std::uint32_t x = 1 + static_cast<std::uint32_t>(d) * 4 + c, y = 1 + r;
                        if (x < cellWidth && y < cellHeight) part.argb[y * cellWidth + x] = 0xFFFFFFFFu;
                    }
        // Blended and not copied, so what earlier layers painted on the sheet shows through the
        // transparent parts of a cell.
        for (std::uint32_t y = 0; y < cellHeight; ++y)
            for (std::uint32_t x = 0; x < cellWidth; ++x)
                Blend(picture.argb[(top + y) * picture.width + left + x], part.argb[y * cellWidth + x], 1.0);
    }
}

// A 5 x 7 capital letter, digit or sign: rows top first, bit 4 the left column.
struct CaptionGlyph {
    char letter;
    std::uint8_t rows[7];
};
constexpr CaptionGlyph kCaptionGlyphs[] = {
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};

}  // namespace

// The result points into the constant table: it stays valid for the whole run and holds seven
// rows. Characters without an entry give null, among them the space and lower-case letters, and
// the caller must tell these apart.
const std::uint8_t* CaptionGlyphRows(char letter)
{
    for (const CaptionGlyph& glyph : kCaptionGlyphs)
        if (glyph.letter == letter) return glyph.rows;
    return nullptr;
}

namespace {



// {"caption": [x, y, pixel size], "text": "NEW GAME", "colour": ...}: capitals on a 6-cell advance.
void PaintCaption(Picture& picture, const Object& layer)
{
    const auto at = Numbers(layer.at("caption"), 3);
    if (at[2] < 1 || at[2] > 64) throw RecipeError("a caption's pixel size lies within 1 to 64");
    if (layer.count("text") == 0 || !layer.at("text").is<std::string>()) throw RecipeError("a caption has a text");
    const std::string& text = layer.at("text").get<std::string>();
    // The fraction is dropped. Signed 64-bit values are used from here on so that a caption may
    // start left of or above the picture without its coordinates wrapping.
    const auto size = static_cast<std::int64_t>(at[2]);
    const std::uint32_t colour = Colour(layer.at("colour"));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* glyph = CaptionGlyphRows(text[i]);
        if (glyph == nullptr) {
            // A space has no glyph but still takes its place, since the position below is worked
            // out from i.
            if (text[i] != ' ')
                throw RecipeError("a caption holds capitals, digits, spaces and \"?<>/%+\" only");
            continue;
        }
        // Walks the enlarged glyph, where each cell becomes a block of size x size pixels. At size
        // 3 a letter is 15 wide and 21 high, and r = 7 falls into row 2.
        for (std::int64_t r = 0; r < 7 * size; ++r)
            for (std::int64_t c = 0; c < 5 * size; ++c) {
                if (((glyph[r / size] >> (4 - c / size)) & 1) == 0) continue;
                // Five cells of letter and one of gap make the advance, so the third character at
                // size 3 starts 2 * 6 * 3 = 36 pixels after the first. Pixels outside the picture
                // are skipped.
                const std::int64_t x = static_cast<std::int64_t>(at[0]) + static_cast<std::int64_t>(i) * 6 * size + c;
                const std::int64_t y = static_cast<std::int64_t>(at[1]) + r;
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
                    Blend(picture.argb[static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)], colour, 1.0);
            }
    }
}

// The plain layers read their recipe once, not once a pixel. A layer's colour is read where a
// pixel first takes it, so that a shape that covers no pixel asks nothing of its colour.
void PaintFill(Picture& picture, std::uint32_t colour) { std::fill(picture.argb.begin(), picture.argb.end(), colour); }

void PaintGradient(Picture& picture, const Object& layer)
{
    const auto& ends = layer.at("gradient");
    if (!ends.is<Array>() || ends.get<Array>().size() != 2)
        throw RecipeError("a gradient has two colours");
    // Any other direction, or none, runs from top to bottom.
    const bool right = layer.count("direction") != 0 && layer.at("direction").is<std::string>() &&
                       layer.at("direction").get<std::string>() == "right";
    const std::uint32_t from = Colour(ends.get<Array>()[0]);
    const std::uint32_t to = Colour(ends.get<Array>()[1]);
    // One less than the side, so that the last pixel takes the second colour exactly: a side of 5
    // gives t = 0, 0.25, 0.5, 0.75 and 1. A side of one pixel has no span and takes the first
    // colour.
    const double span = right ? picture.width - 1.0 : picture.height - 1.0;
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const double t = span <= 0.0 ? 0.0 : (right ? x : y) / span;
            picture.argb[y * picture.width + x] = Mix(from, to, t);
        }
}

class lazy_colour_t {
public:
    explicit lazy_colour_t(const Object& layer) : layer_(layer) {}
    std::uint32_t get()
    {
        // A separate flag is needed because every 32-bit value, zero included, is a valid colour.
        // A missing or malformed colour therefore throws on the first call.
        if (!read_) {
            colour_ = Colour(layer_.at("colour"));
            read_ = true;
        }
        return colour_;
    }

private:
    // A reference, so the layer must outlive this object; the painters keep it only for the length
    // of their own call.
    const Object& layer_;
    bool read_ = false;
    std::uint32_t colour_ = 0;
};

// r is left, top, width and height. The left and top edges belong to the rectangle, the right and
// bottom ones do not: left 2 and width 3 cover x = 2, 3 and 4, and two such rectangles side by
// side do not overlap. A width or height of zero or less covers nothing.
void PaintRect(Picture& picture, const std::vector<double>& r, const Object& layer)
{
    lazy_colour_t colour(layer);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x)
            if (x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3])
                Blend(picture.argb[y * picture.width + x], colour.get(), 1.0);
}

// e is the centre and the two radii. Offsets are divided by the radii, which makes the edge lie at
// distance 1 in every direction; this is why the radii must be positive. A soft ellipse fades
// evenly from full colour at its centre to nothing at its edge.
void PaintEllipse(Picture& picture, const std::vector<double>& e, const Object& layer)
{
    if (e[2] <= 0.0 || e[3] <= 0.0)
        throw RecipeError("an ellipse needs positive radii");
    const bool soft = layer.count("soft") != 0 && layer.at("soft").evaluate_as_boolean();
    lazy_colour_t colour(layer);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const double dx = (x + 0.5 - e[0]) / e[2];
            const double dy = (y + 0.5 - e[1]) / e[3];
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d <= 1.0)
                Blend(picture.argb[y * picture.width + x], colour.get(), soft ? 1.0 - d : 1.0);
        }
}

// The order of these tests is the precedence when a layer holds several of the keys: one with both
// "glow" and "rect" is painted as a glow only. A new kind of layer needs its test here and its
// name in the message at the end.
void PaintLayer(Picture& picture, const Object& layer)
{
    const auto has = [&](const char* key) { return layer.count(key) != 0; };
    if (has("caption"))
        return PaintCaption(picture, layer);
    if (IsFontText(layer))
        return PaintFontText(picture, layer);
    if (IsShape(layer))
        return PaintShape(picture, layer);
    if (has("sheet"))
        return PaintSheet(picture, layer);
    if (has("stone"))
        return PaintStone(picture, layer);
    if (has("normal_map"))
        return PaintNormalMap(picture, layer);
    if (has("cube"))
        return PaintCube(picture, layer);
    if (has("fill"))
        return PaintFill(picture, Colour(layer.at("fill")));
    if (has("gradient"))
        return PaintGradient(picture, layer);
    if (has("rect"))
        return PaintRect(picture, Numbers(layer.at("rect"), 4), layer);
    if (has("ellipse"))
        return PaintEllipse(picture, Numbers(layer.at("ellipse"), 4), layer);
    throw RecipeError("a layer is fill, gradient, rect, ellipse, stone, normal_map, cube, glow, ring, cross, "
                      "streak, bolt, smoke, sheet, caption or font_text");
}

} // namespace

Picture PaintRecipe(const picojson::value& recipe)
{
    if (!recipe.is<Object>())
        throw RecipeError("a recipe is an object");
    const Object& root = recipe.get<Object>();
    if (root.count("width") == 0 || root.count("height") == 0 || root.count("layers") == 0 ||
        !root.at("layers").is<Array>())
        throw RecipeError("a recipe has width, height and layers");
    const double width = Number(root.at("width"));
    const double height = Number(root.at("height"));
    // Tested before the fractions are dropped, so each side is at least one pixel: 64.9 becomes 64
    // and 0.9 is refused.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw RecipeError("the size must lie within 1 to 4096");
    Picture picture;
    picture.width = static_cast<std::uint32_t>(width);
    picture.height = static_cast<std::uint32_t>(height);
    // Zero is fully transparent, so places that no layer covers stay transparent in the result.
    picture.argb.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    for (const auto& layer : root.at("layers").get<Array>()) {
        if (!layer.is<Object>())
            throw RecipeError("a layer is an object");
        PaintLayer(picture, layer.get<Object>());
    }
    return picture;
}

} // namespace picturegen
