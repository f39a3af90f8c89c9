// The fuzz input read as little-endian values; past the end every byte reads as 0.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/gfx/d3dx_math.h"

class fuzz_value_reader_t {
public:
    fuzz_value_reader_t(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return bits;
    }
    // Any bits, NaN and infinities included.
    float number()
    {
        const std::uint32_t bits = word();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    D3DXVECTOR3 point() { return {number(), number(), number()}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
