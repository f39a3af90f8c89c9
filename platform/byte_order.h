// Little-endian integers in byte buffers, as every file format of the game stores them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rothmel::platform {

// The low `bytes` bytes (at most 8) of a little-endian integer.
constexpr std::uint64_t LoadLittleEndian(const std::uint8_t* in, std::size_t bytes)
{
    // Built byte by byte, so neither the alignment of the pointer nor the byte order of the
    // machine matters. The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. The caller guarantees that
    // enough bytes are there.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value |= std::uint64_t{in[i]} << (8 * i);
    return value;
}

// Writes the low bytes only and drops higher ones without notice: 0x12345 in two bytes becomes 45
// 23. As with loading, more than 8 bytes would shift past the width of the value.
constexpr void StoreLittleEndian(std::uint8_t* out, std::uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Grows the vector, so pointers and iterators into it may become invalid.
inline void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

constexpr std::uint16_t LoadU16(const std::uint8_t* in) { return static_cast<std::uint16_t>(LoadLittleEndian(in, 2)); }
constexpr std::uint32_t LoadU32(const std::uint8_t* in) { return static_cast<std::uint32_t>(LoadLittleEndian(in, 4)); }
constexpr std::uint64_t LoadU64(const std::uint8_t* in) { return LoadLittleEndian(in, 8); }
// Reinterprets the bits as two's complement: FE FF FF FF gives -2.
constexpr std::int32_t LoadI32(const std::uint8_t* in) { return static_cast<std::int32_t>(LoadU32(in)); }

constexpr void StoreU16(std::uint8_t* out, std::uint16_t value) { StoreLittleEndian(out, value, 2); }
constexpr void StoreU32(std::uint8_t* out, std::uint32_t value) { StoreLittleEndian(out, value, 4); }

inline void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) { AppendLittleEndian(out, value, 2); }
inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) { AppendLittleEndian(out, value, 4); }
inline void AppendU64(std::vector<std::uint8_t>& out, std::uint64_t value) { AppendLittleEndian(out, value, 8); }

}  // namespace rothmel::platform
