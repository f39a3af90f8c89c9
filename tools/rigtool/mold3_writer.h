// Writes mold3 images: sections by table entry, laid out in table order, in either byte order,
// in a 64-byte aligned block.
#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rig2d/core/mold3_layout.h"

namespace rigtool {

struct FreeBlock {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

struct MoldImage {
    std::unique_ptr<std::uint8_t[], FreeBlock> bytes;
    std::size_t size = 0;

    std::uint8_t* data() const { return bytes.get(); }
    // The section offset of a table entry, in host order (the image must be little-endian).
    std::uint32_t Offset(int entry) const;
    template <class T>
    T* At(int entry) const
    {
        return reinterpret_cast<T*>(data() + Offset(entry));
    }
};

class Mold3Builder {
public:
    // Setting an entry also sets the count of its section to the number of elements given.
    void Ints(int entry, std::vector<std::int32_t> values);
    void Floats(int entry, const std::vector<float>& values);
    void Halves(int entry, const std::vector<std::uint16_t>& values);
    void Bytes(int entry, std::vector<std::uint8_t> values);
    void Ids(int entry, const std::vector<std::string>& ids);
    void Canvas(float pixelsPerUnit, float originX, float originY, float width, float height, std::uint8_t flags);

    MoldImage Build(int version, bool bigEndian = false) const;

    std::array<std::int32_t, mold3::kCountKinds> counts{};
    // Counts written into the image in place of those the sections were laid out with.
    std::map<mold3::Count, std::int32_t> statedCounts;

private:
    void Store(int entry, std::vector<std::uint8_t> bytes, std::size_t elements);

    std::map<int, std::vector<std::uint8_t>> sections_;
    std::vector<std::uint8_t> canvas_ = std::vector<std::uint8_t>(mold3::kCanvasSize);
};

}  // namespace rigtool
