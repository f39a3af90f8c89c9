// picturegen RECIPE.json OUT.png: paints a procedural picture for the demo data.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/image/codecs.h"
#include "tools/picturegen/picture_recipe.h"

int main(int argc, char** argv)
{
    // Wrong usage exits with 2, a failure of any later step with 1 and the recipe's path in the
    // message.
    if (argc != 3) {
        std::fputs("usage: picturegen RECIPE.json OUT.png\n", stderr);
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw picturegen::RecipeError("cannot read the recipe");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        picojson::value recipe;
        // An empty text means the recipe parsed. Errors that arrive as text are rethrown, so that
        // they all leave through the one handler below.
        const std::string parseError = ParseJsonText(argv[1], text, recipe);
        if (!parseError.empty())
            throw picturegen::RecipeError(parseError);
        const picturegen::Picture picture = picturegen::PaintRecipe(recipe);
        std::vector<std::uint8_t> png;
        std::string error;
        // The second argument is the length of a row in bytes, four per pixel: 1024 for a width of
        // 256.
        if (!rothmel::image::EncodePng(picture.argb.data(), picture.width * 4, picture.width, picture.height, png, error))
            throw picturegen::RecipeError(error);
        // Reached only once the picture is painted and encoded, so a bad recipe leaves an existing
        // output file untouched.
        const std::filesystem::path target(argv[2]);
        // A bare file name has no parent, and there is no folder to create for it.
        if (target.has_parent_path())
            std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Forces the buffered bytes out, so a failed write is noticed before success is returned.
        if (!out.flush())
            throw picturegen::RecipeError("cannot write the picture");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picturegen: %s: error: %s\n", argv[1], error.what());
        return 1;
    }
}
