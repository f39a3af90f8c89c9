// Writes sprite files (.spr) of every version from a plain description, for the demo data, the
// tests and the fuzz seeds. Sections are laid out in the reader's order; version 5 files get a
// section directory.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace spritetool {

struct SourceTexture {
    std::string name;
    std::int32_t blendMode = 0;
};

struct SourcePoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct SourceCell {
    std::uint16_t texture = 0;
    std::uint16_t frame = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t offsetX = 0;
    std::int16_t offsetY = 0;
};

struct SourceExtension {
    std::uint16_t frame = 0;
    std::uint16_t place = 0;  // counted from the first cell of the frame
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float scale[2] = {1.0f, 1.0f};
    float extra = 1.0f;
};

struct SourceAnimation {
    std::string name;
    std::string text;
};

struct SpriteSource {
    std::string version = "SPA5";  // SPA2-5, SPX0, SPX3-5
    std::vector<SourceTexture> textures;
    std::vector<std::vector<SourcePoint>> anchorLists;  // fixed form (SPA3/SPX3) holds at most 2
    std::vector<SourceCell> cells;
    bool extensionSection = false;  // version 5 only
    std::vector<SourceExtension> extensions;
    std::vector<SourceAnimation> animations;
};

class SpriteSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes; throws SpriteSourceError when the source does not fit the format.
std::vector<std::uint8_t> WriteSpriteFile(const SpriteSource& source);

} // namespace spritetool
