// Textures and surfaces from image files, copies between surfaces with format conversion and
// scaling, and surfaces written as image files: the texture functions of the device's
// extension library.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_buffer.h"
#include "platform/gfx/device.h"

enum D3DXIMAGE_FILEFORMAT : std::uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6,
};

struct D3DXIMAGE_INFO {
    std::uint32_t Width;
    std::uint32_t Height;
    std::uint32_t Depth;
    std::uint32_t MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

inline constexpr std::uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
inline constexpr std::uint32_t D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
inline constexpr std::uint32_t D3DX_FROM_FILE = 0xFFFFFFFDu;
inline constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(0xFFFFFFFDu);

inline constexpr std::uint32_t D3DX_FILTER_NONE = 1;
inline constexpr std::uint32_t D3DX_FILTER_POINT = 2;
inline constexpr std::uint32_t D3DX_FILTER_LINEAR = 3;
inline constexpr std::uint32_t D3DX_FILTER_TRIANGLE = 4;
inline constexpr std::uint32_t D3DX_FILTER_BOX = 5;
inline constexpr std::uint32_t D3DX_FILTER_DITHER = 0x80000;

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, std::uint32_t size, D3DXIMAGE_INFO* info);

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, std::uint32_t width, std::uint32_t height,
                          std::uint32_t mipLevels, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture);
HRESULT D3DXCreateCubeTexture(IDirect3DDevice9* device, std::uint32_t size, std::uint32_t mipLevels,
                              std::uint32_t usage, D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9** texture);

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, std::uint32_t size,
                                          IDirect3DTexture9** texture);
// Width and height 0 or D3DX_DEFAULT take the file's size rounded up to a power of two,
// D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE the file's size; format 0 or D3DFMT_FROM_FILE the
// file's format (or the nearest one the device takes). A colour key other than 0 turns
// pixels of that colour transparent black.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, std::uint32_t size,
                                            std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                            std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                            std::uint32_t filter, std::uint32_t mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
// A cube texture from a cube map file, or from a plain picture repeated on all six faces.
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, std::uint32_t size,
                                                std::uint32_t edge, std::uint32_t mipLevels, std::uint32_t usage,
                                                D3DFORMAT format, D3DPOOL pool, std::uint32_t filter,
                                                std::uint32_t mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                                PALETTEENTRY* palette, IDirect3DCubeTexture9** texture);

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* target, const PALETTEENTRY* targetPalette,
                                   const RECT* targetRect, IDirect3DSurface9* source,
                                   const PALETTEENTRY* sourcePalette, const RECT* sourceRect, std::uint32_t filter,
                                   D3DCOLOR colorKey);
HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface9* target, const PALETTEENTRY* targetPalette,
                                        const RECT* targetRect, const void* data, std::uint32_t size,
                                        const RECT* sourceRect, std::uint32_t filter, D3DCOLOR colorKey,
                                        D3DXIMAGE_INFO* info);
HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface9* target, const PALETTEENTRY* targetPalette,
                                  const RECT* targetRect, const void* source, D3DFORMAT sourceFormat,
                                  std::uint32_t sourcePitch, const PALETTEENTRY* sourcePalette,
                                  const RECT* sourceRect, std::uint32_t filter, D3DCOLOR colorKey);

// Regenerates every level of a texture below `sourceLevel` from it.
HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette, std::uint32_t sourceLevel,
                          std::uint32_t filter);

HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** buffer, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                                      const PALETTEENTRY* palette, const RECT* rect);
HRESULT D3DXSaveSurfaceToFileW(const char16_t* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect);
