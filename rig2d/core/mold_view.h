// Typed access to a mold3 image in host byte order whose header has passed the header check.
#pragma once
#include <cstdint>
#include <cstring>

#include "rig2d/core/mold3_layout.h"

namespace mold3 {

class MoldView {
public:
    MoldView() = default;
    explicit MoldView(std::uint8_t* image) : image_(image) {}

    std::uint8_t* image() const { return image_; }
    int version() const { return image_[kVersionOffset]; }
    std::uint32_t Offset(int entry) const
    {
        std::uint32_t offset;
        std::memcpy(&offset, image_ + kTableOffset + 4 * entry, 4);
        return offset;
    }
    std::int32_t CountOf(Count count) const { return Array<std::int32_t>(kCounts)[count]; }
    // Objects of the section of an entry.
    std::int32_t ElementsOf(int entry) const { return CountOf(SectionOf(entry).count); }

    template <class T>
    T* Array(int entry) const
    {
        return reinterpret_cast<T*>(image_ + Offset(entry));
    }
    const std::int32_t* Ints(int entry) const { return Array<std::int32_t>(entry); }
    const float* Floats(int entry) const { return Array<float>(entry); }
    const char* Id(int entry, int index) const
    {
        return reinterpret_cast<const char*>(image_ + Offset(entry) + kIdSize * index);
    }

private:
    std::uint8_t* image_ = nullptr;
};

// Canvas flag bit 0: the model keeps its vertical direction.
bool KeepsVertical(const MoldView& mold);

}  // namespace mold3
