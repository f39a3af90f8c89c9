/*
 * Turns a sprite description into file bytes in one forward pass over a growing buffer, low byte
 * first. Section starts are noted as they are reached; version 5 reserves a directory after the
 * header and fills it in at the end, when the offsets are known. A description that does not fit
 * throws SpriteSourceError, and as the buffer is local no partial file gets out.
 */
#include "tools/spritetool/sprite_writer.h"

#include <cstring>

namespace spritetool {
namespace {

constexpr std::uint32_t kNoPoint = 0x7FFF7FFF;

class Out {
public:
    // Keeps the low 16 bits and drops the rest: 0x1234 is written as 34 12.
    void U16(std::uint32_t value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void F32(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    // The 16-bit casts stop a negative x from spreading its sign into y: (-1, 2) packs to
    // 0x0002FFFF.
    void Point(SourcePoint point) { U32(static_cast<std::uint16_t>(point.x) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.y)) << 16); }
    // A name in a fixed field; it must leave room for its NUL.
    void Name(const std::string& name, std::size_t field, const char* what)
    {
        // A 32-byte field takes at most 31 bytes of name; the check also keeps the padding length
        // below from wrapping.
        if (name.size() >= field)
            throw SpriteSourceError(std::string(what) + " \"" + name + "\" is too long");
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.insert(bytes.end(), field - name.size(), 0);
    }
    // Overwrites bytes that are already there and never grows the buffer, so at + 4 must not pass
    // its end.
    void PutU32At(std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    std::uint32_t Here() const { return static_cast<std::uint32_t>(bytes.size()); }

    std::vector<std::uint8_t> bytes;
};

// SPA and SPX names with the same digit share a layout; SPX0 gives 0 and passes the version checks
// as SPA2 does.
int VersionNumber(const std::string& version)
{
    static const char* const known[] = {"SPA2", "SPA3", "SPA4", "SPA5", "SPX0", "SPX3", "SPX4", "SPX5"};
    for (const char* name : known) {
        if (version == name)
            return version[3] - '0';
    }
    throw SpriteSourceError("unknown version \"" + version + "\"");
}

std::int16_t Count(std::size_t count, const char* what)
{
    if (count > 0x7FFF)
        throw SpriteSourceError(std::string("too many ") + what);
    return static_cast<std::int16_t>(count);
}

// Version 3 stores two points per list with no count, so a one-point list is its point and then
// kNoPoint. Versions 4 and 5 store a count and then that many points.
void WriteAnchorLists(Out& out, const SpriteSource& source, int version)
{
    for (const auto& list : source.anchorLists) {
        if (version == 3) {
            if (list.size() > 2)
                throw SpriteSourceError("a fixed-form anchor list holds at most two points");
            for (std::size_t i = 0; i < 2; ++i) {
                if (i < list.size())
                    out.Point(list[i]);
                else
                    out.U32(kNoPoint);
            }
            continue;
        }
        out.U32(static_cast<std::uint32_t>(list.size()));
        for (const SourcePoint point : list)
            out.Point(point);
    }
}

} // namespace

std::vector<std::uint8_t> WriteSpriteFile(const SpriteSource& source)
{
    const int version = VersionNumber(source.version);
    if (source.textures.size() > 256)
        throw SpriteSourceError("more than 256 textures");
    if (version < 3 && !source.anchorLists.empty())
        throw SpriteSourceError(source.version + " has no anchor lists");
    if (version != 5 && source.extensionSection)
        throw SpriteSourceError(source.version + " has no cell extensions");

    Out out;
    out.bytes.insert(out.bytes.end(), source.version.begin(), source.version.end());
    out.U16(static_cast<std::uint16_t>(Count(source.textures.size(), "textures")));
    out.U16(static_cast<std::uint16_t>(Count(source.cells.size(), "cells")));
    out.U16(static_cast<std::uint16_t>(Count(source.anchorLists.size(), "anchor lists")));
    out.U16(static_cast<std::uint16_t>(Count(source.animations.size(), "animations")));

    const std::size_t directory = out.Here();
    // Six words, 24 bytes in all; the five zeros hold the places of the section offsets.
    if (version == 5) {
        out.U32(24);
        for (int i = 0; i < 5; ++i)
            out.U32(0);
    }
    const std::uint32_t textures = out.Here();
    for (const SourceTexture& texture : source.textures) {
        out.Name(texture.name, 252, "texture name");
        out.U32(static_cast<std::uint32_t>(texture.blendMode));
    }
    const std::uint32_t anchors = out.Here();
    WriteAnchorLists(out, source, version);
    const std::uint32_t cells = out.Here();
    for (const SourceCell& cell : source.cells) {
        // Widening to 32 bits lets signed and unsigned fields share one list; the mask then keeps
        // the two's complement bits, so -1 becomes FFFF.
        for (const std::int32_t value : {std::int32_t{cell.texture}, std::int32_t{cell.frame}, std::int32_t{cell.x},
                                         std::int32_t{cell.y}, std::int32_t{cell.width}, std::int32_t{cell.height},
                                         std::int32_t{cell.offsetX}, std::int32_t{cell.offsetY}})
            out.U16(static_cast<std::uint32_t>(value) & 0xFFFF);
    }
    // Stays 0 in the directory when there is no section; an empty section still gets an offset and
    // a count of 0.
    std::uint32_t extensions = 0;
    if (source.extensionSection) {
        extensions = out.Here();
        out.U32(static_cast<std::uint32_t>(source.extensions.size()));
        for (const SourceExtension& extension : source.extensions) {
            out.U16(extension.frame);
            out.U16(extension.place);
            for (const float value : {extension.rotation[0], extension.rotation[1], extension.rotation[2],
                                      extension.scale[0], extension.scale[1], extension.extra})
                out.F32(value);
        }
    }
    const std::uint32_t animations = out.Here();
    // A record is 36 bytes: name 32, offset 2, length 2. With records at 300 and two animations,
    // the first text starts at 372; if it has 10 bytes, the second starts at 382.
    std::uint32_t textAt = animations + 36 * static_cast<std::uint32_t>(source.animations.size());
    for (const SourceAnimation& animation : source.animations) {
        // Offset and length are stored in 16 bits, so a text may end at 65535 at the latest.
        if (textAt + animation.text.size() > 0xFFFF)
            throw SpriteSourceError("animation texts must lie within the first 64 KB");
        out.Name(animation.name, 32, "animation name");
        out.U16(textAt);
        out.U16(static_cast<std::uint32_t>(animation.text.size()));
        textAt += static_cast<std::uint32_t>(animation.text.size());
    }
    // Same order as the records, whose offsets count on it; no NUL separates the texts.
    for (const SourceAnimation& animation : source.animations)
        out.bytes.insert(out.bytes.end(), animation.text.begin(), animation.text.end());

    if (version == 5) {
        out.PutU32At(directory + 4, textures);
        out.PutU32At(directory + 8, anchors);
        out.PutU32At(directory + 12, cells);
        out.PutU32At(directory + 16, extensions);
        out.PutU32At(directory + 20, animations);
    }
    return out.bytes;
}

} // namespace spritetool
