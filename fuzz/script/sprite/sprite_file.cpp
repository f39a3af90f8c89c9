// Sprite files from untrusted bytes: the reader and the animation compiler, with every sound
// name taken as loaded so that the sound items are compiled too.
#include <span>
#include <string>

#include "script/sprite/sprite_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sprite::SpriteFileContents contents;
    std::string error;
    if (!sprite::ReadSpriteFile(std::span(data, size), [](std::string_view) { return true; }, contents, error))
        return 0;
    volatile std::size_t sink = 0;
    for (const auto& entry : contents.animations)
        sink = sink + contents.code.at(entry.block) + entry.totalTimeMs;
    for (const auto& cell : contents.cells)
        sink = sink + contents.textures.at(cell.texture).name.size();
    return 0;
}
