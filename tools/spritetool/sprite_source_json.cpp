/*
 * Converts between the JSON form of a sprite file and the structures that the sprite reader and
 * writer use. SourceFromJson walks the JSON through small checking helpers, which throw
 * SpriteSourceError at the first fault, so a returned source has passed every type and range check
 * made here. DumpToJson goes the other way from contents already read, using AnimationText to turn
 * each animation's code words back into command text. The dump uses the same keys as the source,
 * so the two directions must be changed together.
 */
#include "tools/spritetool/sprite_source_json.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "script/sprite/sprite_file.h"

namespace spritetool {
namespace {

using Object = picojson::object;
using Array = picojson::array;

// Looks up a required key. The result refers into the object, which must outlive it; optional keys
// are tested with count() by the caller instead.
const picojson::value& Field(const Object& object, const char* name)
{
    const auto found = object.find(name);
    if (found == object.end())
        throw SpriteSourceError(std::string("missing \"") + name + "\"");
    return found->second;
}

// Takes whole numbers as well as fractions, so a scale may be written as 1 or 1.0.
double Number(const picojson::value& value, const char* what)
{
    if (!value.is<double>() && !value.is<std::int64_t>())
        throw SpriteSourceError(std::string(what) + " must be a number");
    return value.get<double>();
}

// Both bounds are inclusive. A number written with a fraction, such as 12.0, is refused because it
// is not parsed as an integer.
std::int64_t Integer(const picojson::value& value, const char* what, std::int64_t low, std::int64_t high)
{
    if (!value.is<std::int64_t>())
        throw SpriteSourceError(std::string(what) + " must be an integer");
    const std::int64_t number = value.get<std::int64_t>();
    if (number < low || number > high)
        throw SpriteSourceError(std::string(what) + " out of range");
    return number;
}

// A size of 0 means that any length will do, an empty array included; any other size must match
// exactly, which lets callers index the elements without further checks.
const Array& ArrayOf(const picojson::value& value, const char* what, std::size_t size = 0)
{
    if (!value.is<Array>() || (size != 0 && value.get<Array>().size() != size))
        throw SpriteSourceError(std::string(what) + " must be an array" +
                                (size != 0 ? " of " + std::to_string(size) : std::string()));
    return value.get<Array>();
}

const Object& ObjectOf(const picojson::value& value, const char* what)
{
    if (!value.is<Object>())
        throw SpriteSourceError(std::string(what) + " must be an object");
    return value.get<Object>();
}

std::int16_t I16(const picojson::value& value, const char* what)
{
    // The range check comes before the cast, so 40000 is refused rather than wrapped to -25536.
    return static_cast<std::int16_t>(Integer(value, what, -32768, 32767));
}

std::uint16_t U16(const picojson::value& value, const char* what)
{
    return static_cast<std::uint16_t>(Integer(value, what, 0, 65535));
}

SourceCell CellFromJson(const Object& cell)
{
    const Array& source = ArrayOf(Field(cell, "source"), "cell source", 4);
    const Array& offset = ArrayOf(Field(cell, "offset"), "cell offset", 2);
    // The values fill SourceCell by position, so their order must follow its fields. The source
    // rectangle is given as x, y, width and height, not as two corners.
    return {U16(Field(cell, "texture"), "texture index"), U16(Field(cell, "frame"), "frame"),
            I16(source[0], "source x"), I16(source[1], "source y"), I16(source[2], "source width"),
            I16(source[3], "source height"), I16(offset[0], "offset x"), I16(offset[1], "offset y")};
}

// All five keys are required. "frame" and "place" together pick out the cell: DumpToJson writes as
// place the number of earlier cells with the same frame.
SourceExtension ExtensionFromJson(const Object& object)
{
    SourceExtension extension;
    extension.frame = U16(Field(object, "frame"), "frame");
    extension.place = U16(Field(object, "place"), "place");
    const Array& rotation = ArrayOf(Field(object, "rotation"), "rotation", 3);
    const Array& scale = ArrayOf(Field(object, "scale"), "scale", 2);
    for (int i = 0; i < 3; ++i)
        extension.rotation[i] = static_cast<float>(Number(rotation[static_cast<std::size_t>(i)], "rotation"));
    for (int i = 0; i < 2; ++i)
        extension.scale[i] = static_cast<float>(Number(scale[static_cast<std::size_t>(i)], "scale"));
    extension.extra = static_cast<float>(Number(Field(object, "extra"), "extra"));
    return extension;
}

picojson::value Num(double value) { return picojson::value(value); }
picojson::value Int(std::int64_t value) { return picojson::value(value); }

// Nine significant digits are enough to bring any float back to the same value: 0.1f becomes
// 0.100000001, while 1.5f stays 1.5.
std::string FormatFloat(float value)
{
    std::ostringstream text;
    text.precision(9);
    text << value;
    return text.str();
}

// Joins two code words into one float, low word first: 0x0000 followed by 0x3F80 gives the bits
// 0x3F800000, which is 1.0. The caller must make sure that at + 1 is still inside the code.
float FloatAt(const std::vector<std::uint16_t>& code, std::size_t at)
{
    const std::uint32_t bits = code[at] | static_cast<std::uint32_t>(code[at + 1]) << 16;
    float value = 0.0f;
    // Copying the bits avoids reading an integer through a float pointer, which the language does
    // not allow.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

SpriteSource SourceFromJson(const picojson::value& json)
{
    const Object& root = ObjectOf(json, "the source");
    SpriteSource source;
    if (!Field(root, "version").is<std::string>())
        throw SpriteSourceError("\"version\" must be a text");
    // Only the type is checked here; the text is passed on as it stands.
    source.version = Field(root, "version").get<std::string>();
    for (const auto& texture : ArrayOf(Field(root, "textures"), "textures")) {
        const Object& object = ObjectOf(texture, "texture");
        if (!Field(object, "name").is<std::string>())
            throw SpriteSourceError("texture name must be a text");
        source.textures.push_back({Field(object, "name").get<std::string>(),
                                   static_cast<std::int32_t>(Integer(Field(object, "blend"), "blend", INT32_MIN, INT32_MAX))});
    }
    // Anchors are optional, and a missing key gives the same empty list as an empty array.
    if (root.count("anchors") != 0) {
        for (const auto& list : ArrayOf(root.at("anchors"), "anchors")) {
            std::vector<SourcePoint> points;
            for (const auto& point : ArrayOf(list, "anchor list")) {
                const Array& xy = ArrayOf(point, "anchor point", 2);
                points.push_back({I16(xy[0], "anchor x"), I16(xy[1], "anchor y")});
            }
            source.anchorLists.push_back(std::move(points));
        }
    }
    for (const auto& cell : ArrayOf(Field(root, "cells"), "cells"))
        source.cells.push_back(CellFromJson(ObjectOf(cell, "cell")));
    if (root.count("extensions") != 0) {
        // Set even when the array is empty, so a section that is present without entries stays
        // distinct from a missing one.
        source.extensionSection = true;
        for (const auto& extension : ArrayOf(root.at("extensions"), "extensions"))
            source.extensions.push_back(ExtensionFromJson(ObjectOf(extension, "extension")));
    }
    for (const auto& animation : ArrayOf(Field(root, "animations"), "animations")) {
        const Object& object = ObjectOf(animation, "animation");
        if (!Field(object, "name").is<std::string>() || !Field(object, "text").is<std::string>())
            throw SpriteSourceError("animation name and text must be texts");
        // Only the name and text are taken. The "time_ms" and "steps" that a dump adds are
        // ignored, so they need not be removed or kept up to date.
        source.animations.push_back({Field(object, "name").get<std::string>(), Field(object, "text").get<std::string>()});
    }
    return source;
}

// Rebuilds the command text by stepping through the code words, with each branch consuming exactly
// its own operands. The code must be well formed, since the operands are read without bounds
// checks.
std::string AnimationText(const sprite::SpriteFileContents& contents, std::size_t animation)
{
    const auto& code = contents.code;
    const auto& entry = contents.animations.at(animation);
    // The first word of the block holds a length in bytes, halved here to count words, and the
    // block's last word is left out. With the block at 10 and a length of 24, end is 10 + 12 - 1 =
    // 21, so word 20 is the last one read.
    const std::size_t end = entry.block + code[entry.block] / 2 - 1;
    std::string text;
    for (std::size_t at = entry.start; at < end;) {
        const std::uint16_t word = code[at++];
        if (word == sprite::kCodeInterval) {
            // The post-increment steps over the operand, leaving at on the next command.
            text += "s" + std::to_string(code[at++]);
        } else if (word == sprite::kCodeMove && contents.version.floatMoves) {
            // The same command word has two layouts, so this case must be tested before the plain
            // one. Here three floats take two words each, six in all.
            text += "m" + FormatFloat(FloatAt(code, at)) + "," + FormatFloat(FloatAt(code, at + 2)) + "," +
                    FormatFloat(FloatAt(code, at + 4));
            at += 6;
        } else if (word == sprite::kCodeMove) {
            // Coordinates are stored as unsigned words but carry a sign: 0xFFFB is written as -5.
            text += "m" + std::to_string(static_cast<std::int16_t>(code[at])) + "," +
                    std::to_string(static_cast<std::int16_t>(code[at + 1]));
            at += 2;
        } else if (word == sprite::kCodeList) {
            text += "p";
            std::string separator;
            // The end marker is consumed too, so at ends up on the command after the list.
            for (std::uint16_t item = code[at++]; item != sprite::kCodeListEnd; item = code[at++]) {
                if (item == sprite::kCodeLabel)
                    text += static_cast<char>('a' + code[at++]);
                else if (item == sprite::kCodeSound)
                    text += "(" + contents.soundNames.at(code[at++]) + ")";
                else
                    text += separator + std::to_string(item);
                // A comma is written only between two neighbouring numbers: 3 and 4, both below
                // kFirstControlWord, give "3,4". A control word clears the separator, so a number
                // after it follows directly.
                separator = item < sprite::kFirstControlWord ? "," : "";
            }
        }
        text += " ";
    }
    // Drops the space after the last command. An animation without commands has no text, and
    // pop_back must not be called on an empty string.
    if (!text.empty())
        text.pop_back();
    return text;
}

picojson::value DumpToJson(const sprite::SpriteFileContents& contents)
{
    Object root;
    // The prefix follows the move format, so version 4 without float moves gives "SPA4".
    root["version"] = picojson::value(std::string(contents.version.floatMoves ? "SPX" : "SPA") +
                                      std::to_string(contents.version.number));
    Array textures;
    for (const auto& texture : contents.textures)
        textures.push_back(picojson::value(Object{{"name", picojson::value(texture.name)}, {"blend", Int(texture.blendMode)}}));
    root["textures"] = picojson::value(textures);
    // Below version 3 the key is left out altogether, which SourceFromJson accepts.
    if (contents.version.number >= 3) {
        Array lists;
        for (const auto& list : contents.anchorLists) {
            Array points;
            for (const auto& point : list)
                points.push_back(picojson::value(Array{Int(point.x), Int(point.y)}));
            lists.push_back(picojson::value(points));
        }
        root["anchors"] = picojson::value(lists);
    }
    Array cells;
    Array extensions;
    for (const auto& cell : contents.cells) {
        // Cells hold their edges, while the source form wants a size: left 10 and right 42 give a
        // width of 32.
        cells.push_back(picojson::value(Object{
            {"texture", Int(cell.texture)},
            {"frame", Int(cell.frame)},
            {"source", picojson::value(Array{Int(cell.left), Int(cell.top), Int(cell.right - cell.left), Int(cell.bottom - cell.top)})},
            {"offset", picojson::value(Array{Int(cell.offsetX), Int(cell.offsetY)})}}));
        // A cell with no rotation and with scale and extra at 1 needs no extension entry.
        if (cell.rotationX == 0.0f && cell.rotationY == 0.0f && cell.rotationZ == 0.0f && cell.scaleX == 1.0f &&
            cell.scaleY == 1.0f && cell.extra == 1.0f)
            continue;
        std::size_t place = 0;
        // Counts the earlier cells with the same frame, so with frames 0, 1, 1 the third cell gets
        // place 1. The loop stops by comparing addresses, so cell must stay a reference into
        // contents.cells; a copy would never match.
        for (std::size_t i = 0; &contents.cells[i] != &cell; ++i)
            place += contents.cells[i].frame == cell.frame ? 1 : 0;
        extensions.push_back(picojson::value(Object{
            {"frame", Int(cell.frame)},
            {"place", Int(static_cast<std::int64_t>(place))},
            {"rotation", picojson::value(Array{Num(cell.rotationX), Num(cell.rotationY), Num(cell.rotationZ)})},
            {"scale", picojson::value(Array{Num(cell.scaleX), Num(cell.scaleY)})},
            {"extra", Num(cell.extra)}}));
    }
    root["cells"] = picojson::value(cells);
    // The key is written only when some cell needs it, because its mere presence makes
    // SourceFromJson set extensionSection.
    if (!extensions.empty())
        root["extensions"] = picojson::value(extensions);
    Array animations;
    for (std::size_t i = 0; i < contents.animations.size(); ++i) {
        const auto& entry = contents.animations[i];
        // The total time and step count come from the reader's contents and are there for whoever
        // reads the dump.
        animations.push_back(picojson::value(Object{{"name", picojson::value(entry.name)},
                                                    {"text", picojson::value(AnimationText(contents, i))},
                                                    {"time_ms", Int(entry.totalTimeMs)},
                                                    {"steps", Int(entry.frameSteps)}}));
    }
    root["animations"] = picojson::value(animations);
    return picojson::value(root);
}

} // namespace spritetool
