/*
 * Makes byte buffers on the heap for the caller to release, either zero-filled at a requested size
 * or copied from text.
 */
#include "platform/gfx/d3dx_buffer.h"

HRESULT D3DXCreateBuffer(std::uint32_t size, ID3DXBuffer** buffer)
{
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = new ID3DXBuffer(std::vector<std::uint8_t>(size, 0));
    return D3D_OK;
}

ID3DXBuffer* MakeTextBuffer(std::string_view text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return new ID3DXBuffer(std::move(bytes));
}
