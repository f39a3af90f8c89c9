// How the materials of a field model draw: the standard field material draw (extension values
// turned into device states, texture transforms, animation frames, camera-facing rotation,
// shader techniques and the shadow passes), the clip draw, and the see-through pair that fades
// a material standing between the camera target and the eye.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3dx_math.h"

class CFieldMap;
class CModel;
class D3DMesh;
class D3DTexture;
struct D3DFrame;
struct SModelMaterial;
struct SFieldMaterialExtend;

std::int32_t FieldMaterialDraw(CModel* model, D3DFrame* frame, D3DMesh* container, SModelMaterial* record,
                               void* context);
// Draws the subset with whatever states the pass set, without material or texture.
std::int32_t FieldClipDraw(CModel* model, D3DFrame* frame, D3DMesh* container, SModelMaterial* record,
                           void* context);
std::int32_t SeeThroughAdvance(CModel* model, D3DFrame* frame, D3DMesh* container, SModelMaterial* record,
                               CFieldMap* map, double elapsed);
std::int32_t SeeThroughDraw(CModel* model, D3DFrame* frame, D3DMesh* container, SModelMaterial* record,
                            void* context);

// Draws the subset once or twice with the material's Z and cull states.
HRESULT DrawSubsetWithStates(D3DMesh* container, SModelMaterial* record, bool reflectionPass, bool flipCull);
// Writes the vector into the normal of every listed vertex; E_FAIL for a mesh without normals.
HRESULT SetSubsetNormals(D3DMesh* container, const std::vector<std::uint16_t>& vertices, const D3DXVECTOR3& vector);
// The texture matrix of a scrolling stage at time t.
D3DXMATRIX* MakeScrollMatrix(D3DXMATRIX* out, std::int32_t stage, const D3DXVECTOR2& speeds, bool secondLayer,
                             float t);
// The drive and folder of the base path joined with the name and extension of the file name.
std::u16string MakeSiblingPath(const char16_t* basePath, const char16_t* fileName);

// The animation frame shown at the model time: frame 0 without a period.
std::size_t AnimeFrameIndex(std::size_t frames, double modelTime, float period);
// The DEPTHBIAS word for a material's @zbias (0..16, higher draws nearer): a float bias of one
// 16-bit depth step per unit, toward the eye.
std::uint32_t DepthBiasWord(float zBias);
// The camera-facing rotation of an @trace material (flags of the record): about the up axis for
// the second switch, tilted toward the eye for the first, both for both; none for the third alone.
D3DXQUATERNION TraceRotation(std::uint32_t flags, const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt,
                             const D3DXVECTOR3& up);
// Sizes are divided by this while field textures and targets are made: 2 to the texture quality
// level, at least 1.
std::int32_t FieldTextureDivisor();
