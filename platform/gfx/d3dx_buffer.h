// A reference-counted block of bytes, as the extension library hands back compile errors and
// files written to memory.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gfx/d3d_results.h"
#include "platform/gfx/ref_counted.h"

class ID3DXBuffer final : public rothmel::gfx::ref_counted_t {
public:
    explicit ID3DXBuffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void* GetBufferPointer() { return bytes_.data(); }
    std::uint32_t GetBufferSize() const { return static_cast<std::uint32_t>(bytes_.size()); }

private:
    ~ID3DXBuffer() override = default;

    std::vector<std::uint8_t> bytes_;
};

HRESULT D3DXCreateBuffer(std::uint32_t size, ID3DXBuffer** buffer);

// A buffer holding the text and its terminating zero.
ID3DXBuffer* MakeTextBuffer(std::string_view text);
