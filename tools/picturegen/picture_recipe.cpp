#include "tools/picturegen/picture_recipe.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace picturegen {
namespace {

using Object = picojson::object;
using Array = picojson::array;

constexpr std::uint32_t kMaxSide = 4096;

std::uint32_t Colour(const picojson::value& value)
{
    if (!value.is<std::string>())
        throw RecipeError("a colour must be a text \"#AARRGGBB\"");
    const std::string& text = value.get<std::string>();
    if (text.size() != 9 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw RecipeError("colour \"" + text + "\" is not #AARRGGBB");
    return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

double Number(const picojson::value& value)
{
    if (!value.is<double>())
        throw RecipeError("expected a number");
    const double number = value.get<double>();
    if (!std::isfinite(number))
        throw RecipeError("expected a finite number");
    return number;
}

std::vector<double> Numbers(const picojson::value& value, std::size_t count)
{
    if (!value.is<Array>() || value.get<Array>().size() != count)
        throw RecipeError("expected " + std::to_string(count) + " numbers");
    std::vector<double> numbers;
    for (const auto& item : value.get<Array>())
        numbers.push_back(Number(item));
    return numbers;
}

std::uint32_t Channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

std::uint32_t Mix(std::uint32_t from, std::uint32_t to, double t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double value = Channel(from, shift) + (static_cast<double>(Channel(to, shift)) - Channel(from, shift)) * t;
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))) << shift;
    }
    return out;
}

// Source over destination, with the source's alpha scaled by coverage.
void Blend(std::uint32_t& pixel, std::uint32_t colour, double coverage)
{
    const double alpha = Channel(colour, 24) / 255.0 * coverage;
    const double below = Channel(pixel, 24) / 255.0;
    const double outAlpha = alpha + below * (1.0 - alpha);
    std::uint32_t out = static_cast<std::uint32_t>(std::lround(outAlpha * 255.0)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const double value =
            outAlpha <= 0.0 ? 0.0
                            : (Channel(colour, shift) * alpha + Channel(pixel, shift) * below * (1.0 - alpha)) / outAlpha;
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))) << shift;
    }
    pixel = out;
}

void PaintLayer(Picture& picture, const Object& layer)
{
    const auto has = [&](const char* key) { return layer.count(key) != 0; };
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            std::uint32_t& pixel = picture.argb[y * picture.width + x];
            if (has("fill")) {
                pixel = Colour(layer.at("fill"));
            } else if (has("gradient")) {
                const auto& ends = layer.at("gradient");
                if (!ends.is<Array>() || ends.get<Array>().size() != 2)
                    throw RecipeError("a gradient has two colours");
                const bool right = has("direction") && layer.at("direction").is<std::string>() &&
                                   layer.at("direction").get<std::string>() == "right";
                const double span = right ? picture.width - 1.0 : picture.height - 1.0;
                const double t = span <= 0.0 ? 0.0 : (right ? x : y) / span;
                pixel = Mix(Colour(ends.get<Array>()[0]), Colour(ends.get<Array>()[1]), t);
            } else if (has("rect")) {
                const auto r = Numbers(layer.at("rect"), 4);
                if (x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3])
                    Blend(pixel, Colour(layer.at("colour")), 1.0);
            } else if (has("ellipse")) {
                const auto e = Numbers(layer.at("ellipse"), 4);
                if (e[2] <= 0.0 || e[3] <= 0.0)
                    throw RecipeError("an ellipse needs positive radii");
                const double dx = (x + 0.5 - e[0]) / e[2];
                const double dy = (y + 0.5 - e[1]) / e[3];
                const double d = std::sqrt(dx * dx + dy * dy);
                const bool soft = has("soft") && layer.at("soft").evaluate_as_boolean();
                if (d <= 1.0)
                    Blend(pixel, Colour(layer.at("colour")), soft ? 1.0 - d : 1.0);
            } else {
                throw RecipeError("a layer is fill, gradient, rect or ellipse");
            }
        }
    }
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
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw RecipeError("the size must lie within 1 to 4096");
    Picture picture;
    picture.width = static_cast<std::uint32_t>(width);
    picture.height = static_cast<std::uint32_t>(height);
    picture.argb.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    for (const auto& layer : root.at("layers").get<Array>()) {
        if (!layer.is<Object>())
            throw RecipeError("a layer is an object");
        PaintLayer(picture, layer.get<Object>());
    }
    return picture;
}

} // namespace picturegen
