// Checksums over fixed records, shared by the game and its tools.
#pragma once
#include <cstdint>

// CRC-32 (reflected 0xEDB88320) of exactly 128 bytes.
std::uint32_t Crc32Block128(const void* record);
