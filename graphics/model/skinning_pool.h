// Software skinning of .x models: at once on the calling thread, or, while the model layer
// advances all models (batch depth at least 1), on a pool of worker threads that write the
// drawn meshes' vertices. The main thread finishes the pool before anything reads them; the
// references the workers held are dropped there too, so no object dies on a worker.
#pragma once
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "graphics/model/d3d_object.h"

// Skins one container with a matrix buffer (grown to bones + 64 when short).
HRESULT D3DMesh_Skin(D3DMesh* container, std::vector<D3DXMATRIX>& matrices);
// Skins now on the calling thread (finishing the pool first when work is pending).
HRESULT D3DMesh_UpdateSkin(D3DMesh* container);

// Waits until every queued request is skinned, then drops the workers' references.
void D3D_FinishSkinning();
// Before drawing: finishes pending work, or else passes the pool lock once.
void D3D_FenceSkinning();
// Ends the workers (a later request starts a new pool).
void D3D_StopSkinningPool();

// The model layer raises the batch depth around its advance of all models; returning to 0
// finishes the pool.
void D3D_BeginSkinningBatch();
void D3D_EndSkinningBatch();

// Workers for a processor count: one fewer than the processors, from 2 to 8.
std::uint32_t SkinningWorkerCount(std::uint32_t processors);
// The number of running workers.
std::size_t D3D_SkinningWorkers();

// How workers are started; a starter that returns false (no thread) makes requests skin at
// once. Tests replace it; an empty function restores std::thread.
using skinning_thread_starter_t = std::function<bool(std::function<void()> body, std::thread& thread)>;
void D3D_SetSkinningThreadStarter(skinning_thread_starter_t starter);
