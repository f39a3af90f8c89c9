#include "tools/rigtool/mold3_writer.h"

#include <cstring>

using namespace mold3;

namespace rigtool {

namespace {

template <class T>
std::vector<std::uint8_t> Raw(const std::vector<T>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
    if (!bytes.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

void Swap(std::uint8_t* p, std::size_t width, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, p += width) {
        for (std::size_t k = 0; k < width / 2; ++k)
            std::swap(p[k], p[width - 1 - k]);
    }
}

}  // namespace

std::uint32_t MoldImage::Offset(int entry) const
{
    std::uint32_t offset;
    std::memcpy(&offset, data() + kTableOffset + 4 * entry, 4);
    return offset;
}

void Mold3Builder::Store(int entry, std::vector<std::uint8_t> bytes, std::size_t elements)
{
    counts[SectionOf(entry).count] = static_cast<std::int32_t>(elements);
    sections_[entry] = std::move(bytes);
}

void Mold3Builder::Ints(int entry, std::vector<std::int32_t> values)
{
    Store(entry, Raw(values), values.size());
}

void Mold3Builder::Floats(int entry, const std::vector<float>& values)
{
    Store(entry, Raw(values), values.size());
}

void Mold3Builder::Halves(int entry, const std::vector<std::uint16_t>& values)
{
    Store(entry, Raw(values), values.size());
}

void Mold3Builder::Bytes(int entry, std::vector<std::uint8_t> values)
{
    const std::size_t elements = values.size();
    Store(entry, std::move(values), elements);
}

void Mold3Builder::Ids(int entry, const std::vector<std::string>& ids)
{
    std::vector<std::uint8_t> bytes(ids.size() * kIdSize);
    for (std::size_t i = 0; i < ids.size(); ++i)
        std::memcpy(bytes.data() + i * kIdSize, ids[i].data(), std::min(ids[i].size(), kIdSize - 1));
    Store(entry, std::move(bytes), ids.size());
}

void Mold3Builder::Canvas(float pixelsPerUnit, float originX, float originY, float width, float height,
                          std::uint8_t flags)
{
    const float values[] = {pixelsPerUnit, originX, originY, width, height};
    std::memcpy(canvas_.data(), values, sizeof values);
    canvas_[20] = flags;
}

MoldImage Mold3Builder::Build(int version, bool bigEndian) const
{
    const int entries = EntriesOfVersion(version == 0 || version > 4 ? 4 : version);
    std::vector<std::uint32_t> offsets(entries);
    std::vector<std::size_t> lengths(entries);
    std::size_t end = kMinimumSize;
    for (int entry = 0; entry < entries; ++entry) {
        const Section kind = SectionOf(entry);
        std::size_t length = ElementWidth(kind.element);
        if (entry > kCanvas)
            length *= static_cast<std::size_t>(std::max(counts[kind.count], 0));
        end = (end + 3) & ~std::size_t{3};
        offsets[entry] = static_cast<std::uint32_t>(end);
        lengths[entry] = length;
        end += length;
    }
    MoldImage image;
    image.size = (end + 63) & ~std::size_t{63};
    image.bytes.reset(static_cast<std::uint8_t*>(std::aligned_alloc(64, image.size)));
    std::uint8_t* data = image.data();
    std::memset(data, 0, image.size);
    std::memcpy(data, "MLD3", 4);
    data[kVersionOffset] = static_cast<std::uint8_t>(version);
    std::memcpy(data + kTableOffset, offsets.data(), 4 * entries);
    std::array<std::int32_t, kCountKinds> stated = counts;
    for (const auto& [count, value] : statedCounts)
        stated[count] = value;
    std::memcpy(data + offsets[kCounts], stated.data(), kCountsSize);
    std::memcpy(data + offsets[kCanvas], canvas_.data(), kCanvasSize);
    for (const auto& [entry, bytes] : sections_) {
        if (entry < entries && !bytes.empty())
            std::memcpy(data + offsets[entry], bytes.data(), std::min(bytes.size(), lengths[entry]));
    }
    if (bigEndian) {
        for (int entry = 0; entry < entries; ++entry) {
            const Element element = SectionOf(entry).element;
            std::uint8_t* section = data + offsets[entry];
            if (element == Element::Counts)
                Swap(section, 4, kCountKinds);
            else if (element == Element::Canvas)
                Swap(section, 4, 5);
            else if (element == Element::Word || element == Element::Half)
                Swap(section, ElementWidth(element), lengths[entry] / ElementWidth(element));
        }
        Swap(data + kTableOffset, 4, kTableEntries);
        data[kByteOrderOffset] = 1;
    }
    return image;
}

}  // namespace rigtool
