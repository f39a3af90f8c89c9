/*
 * Skins meshes on worker threads while a batch is open and on the caller's thread otherwise.
 * QueueSkinning keeps one request per container, Worker takes requests out and runs D3DMesh_Skin,
 * and D3D_FinishSkinning waits until none is left and then releases the objects. Workers hand
 * object references back instead of dropping them, so no object is destroyed on a worker. The pool
 * lock guards the shared state, apart from the fields marked for the main thread.
 */
#include "graphics/model/skinning_pool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace {

struct pool_t {
    // A pool still running when the process ends (no device shutdown ran) ends its workers.
    ~pool_t()
    {
        {
            std::lock_guard guard(lock);
            exit = true;
            wake.notify_all();
        }
        for (std::thread& worker : workers) {
            if (worker.joinable()) {
                worker.join();
            }
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::map<D3DMesh*, D3DObject*> work;        // one request per container, holding a reference
    std::set<D3DMesh*> inProgress;
    std::vector<D3DObject*> finishedReferences; // dropped on the main thread
    std::vector<std::thread> workers;
    std::size_t idleWorkers = 0;
    bool exit = false;
    bool pending = false;   // main thread only
    int batchDepth = 0;     // main thread only
    skinning_thread_starter_t starter;
};

pool_t& Pool()
{
    static pool_t pool;
    return pool;
}

std::mutex& SynchronousLock()
{
    static std::mutex lock;
    return lock;
}

void Worker()
{
    pool_t& pool = Pool();
    std::vector<D3DXMATRIX> matrices;
    std::unique_lock guard(pool.lock);
    while (!pool.exit) {
        // Passing over containers in progress keeps two workers from writing the same vertex
        // buffer.
        auto next = std::find_if(pool.work.begin(), pool.work.end(),
                                 [&](const auto& request) { return pool.inProgress.count(request.first) == 0; });
        if (next != pool.work.end()) {
            D3DMesh* container = next->first;
            D3DObject* object = next->second;
            pool.work.erase(next);
            pool.inProgress.insert(container);
            guard.unlock();
            D3DMesh_Skin(container, matrices);
            guard.lock();
            pool.inProgress.erase(container);
            pool.finishedReferences.push_back(object);
            continue;
        }
        // The requests left are for containers in progress. The wait below would return at once
        // while work is queued, so the worker sleeps instead of spinning.
        if (!pool.work.empty()) {
            guard.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            guard.lock();
            continue;
        }
        ++pool.idleWorkers;
        pool.idle.notify_all();
        pool.wake.wait(guard, [&] { return pool.exit || !pool.work.empty(); });
        --pool.idleWorkers;
    }
    // An ended worker counts as idle, or D3D_FinishSkinning would wait for it forever.
    ++pool.idleWorkers;
    pool.idle.notify_all();
}

bool StartThread(std::function<void()> body, std::thread& thread)
{
    try {
        thread = std::thread(std::move(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Starts the workers under the pool lock; false when not one could be started.
bool StartWorkers(pool_t& pool)
{
    const std::uint32_t count = SkinningWorkerCount(std::max(1u, std::thread::hardware_concurrency()));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::thread thread;
        const bool started = pool.starter ? pool.starter(Worker, thread) : StartThread(Worker, thread);
        // A partly started pool is enough. New threads block on the pool lock until the caller
        // lets go of it.
        if (!started) {
            break;
        }
        pool.workers.push_back(std::move(thread));
    }
    return !pool.workers.empty();
}

void DropFinishedReferences(pool_t& pool)
{
    // The references are released outside the lock: the last one destroys the object, and this
    // mutex is not recursive should that lead back to the pool.
    std::vector<D3DObject*> finished;
    {
        std::lock_guard guard(pool.lock);
        finished.swap(pool.finishedReferences);
    }
    for (D3DObject* object : finished) {
        object->Release();
    }
}

} // namespace

// One less than the processors, held within 2 to 8: 1 gives 2, 4 gives 3, 16 gives 8. Raising 0 to
// 1 first keeps the subtraction from wrapping.
std::uint32_t SkinningWorkerCount(std::uint32_t processors)
{
    return std::clamp(std::max(processors, 1u) - 1, 2u, 8u);
}

std::size_t D3D_SkinningWorkers()
{
    std::lock_guard guard(Pool().lock);
    return Pool().workers.size();
}

void D3D_SetSkinningThreadStarter(skinning_thread_starter_t starter)
{
    std::lock_guard guard(Pool().lock);
    Pool().starter = std::move(starter);
}

HRESULT D3DMesh_Skin(D3DMesh* container, std::vector<D3DXMATRIX>& matrices)
{
    ID3DXSkinInfo* skin = container->pSkinInfo;
    const std::uint32_t bones = skin->GetNumBones();
    if (container->boneMatrices.size() < bones || container->sourceMesh == nullptr) {
        return E_FAIL;
    }
    // The spare 64 lets later meshes reuse the buffer: 70 bones on an empty vector make room for
    // 134.
    if (matrices.size() < bones) {
        matrices.resize(bones + 64);
    }
    for (std::uint32_t i = 0; i < bones; ++i) {
        matrices[i] = *skin->GetBoneOffsetMatrix(i) * *container->boneMatrices[i];
    }
    ID3DXMesh* drawn = container->MeshData.pMesh;
    void* source = nullptr;
    void* destination = nullptr;
    HRESULT hr = container->sourceMesh->LockVertexBuffer(D3DLOCK_READONLY, &source);
    if (FAILED(hr)) {
        return hr;
    }
    hr = drawn->LockVertexBuffer((drawn->GetOptions() & D3DXMESH_VB_DYNAMIC) != 0 ? D3DLOCK_DISCARD : 0, &destination);
    if (SUCCEEDED(hr)) {
        hr = skin->UpdateSkinnedMesh(matrices.data(), nullptr, source, destination);
        drawn->UnlockVertexBuffer();
    }
    container->sourceMesh->UnlockVertexBuffer();
    return hr;
}

HRESULT D3DMesh_UpdateSkin(D3DMesh* container)
{
    // Queued work is finished first, even for a null container, so no worker is still busy with
    // this mesh.
    if (Pool().pending) {
        D3D_FinishSkinning();
    }
    if (container == nullptr || container->pSkinInfo == nullptr) {
        return S_OK;
    }
    static std::vector<D3DXMATRIX> matrices;
    // Guards the static matrices, which callers on several threads would otherwise overwrite for
    // each other.
    std::lock_guard guard(SynchronousLock());
    return D3DMesh_Skin(container, matrices);
}

HRESULT D3DObject::QueueSkinning(D3DMesh* container)
{
    pool_t& pool = Pool();
    if (pool.batchDepth < 1) {
        return D3DMesh_UpdateSkin(container);
    }
    if (container == nullptr || container->pSkinInfo == nullptr) {
        return S_OK;
    }
    D3DObject* replaced = nullptr;
    bool noWorker = false;
    {
        std::lock_guard guard(pool.lock);
        if (pool.workers.empty() && !StartWorkers(pool)) {
            noWorker = true;
        } else {
            // The request owns this reference. A second request for the same container takes the
            // first one's place, and the replaced object is released after the lock is dropped; if
            // it is the same object, one reference remains for the request.
            AddRef();
            auto [request, added] = pool.work.try_emplace(container, this);
            if (!added) {
                replaced = request->second;
                request->second = this;
            }
            pool.exit = false;
            pool.pending = true;
            pool.wake.notify_one();
        }
    }
    if (noWorker) {
        // No worker could be started: skin here rather than wait for nobody.
        return D3DMesh_UpdateSkin(container);
    }
    if (replaced != nullptr) {
        replaced->Release();
    }
    return S_OK;
}

void D3D_FinishSkinning()
{
    pool_t& pool = Pool();
    {
        std::unique_lock guard(pool.lock);
        pool.wake.notify_all();
        pool.idle.wait(guard, [&] {
            return pool.work.empty() && pool.inProgress.empty() && pool.idleWorkers == pool.workers.size();
        });
    }
    DropFinishedReferences(pool);
    pool.pending = false;
}

void D3D_FenceSkinning()
{
    if (Pool().pending) {
        D3D_FinishSkinning();
        return;
    }
    // With nothing pending, taking the lock and letting it go waits just for a thread that holds
    // it now.
    std::lock_guard guard(Pool().lock);
}

void D3D_StopSkinningPool()
{
    pool_t& pool = Pool();
    std::vector<std::thread> workers;
    {
        std::lock_guard guard(pool.lock);
        pool.exit = true;
        pool.wake.notify_all();
        workers.swap(pool.workers);
    }
    // Joined outside the lock, since a worker needs it to leave its loop. Each finishes the
    // container in hand; requests still queued are dropped unskinned.
    for (std::thread& worker : workers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
    std::vector<D3DObject*> unfinished;
    {
        std::lock_guard guard(pool.lock);
        for (auto& [container, object] : pool.work) {
            unfinished.push_back(object);
        }
        pool.work.clear();
        // Ended workers had counted themselves idle. Resetting this and exit lets QueueSkinning
        // start new workers later.
        pool.idleWorkers = 0;
        pool.exit = false;
    }
    for (D3DObject* object : unfinished) {
        object->Release();
    }
    DropFinishedReferences(pool);
    pool.pending = false;
}

void D3D_BeginSkinningBatch() { ++Pool().batchDepth; }

// Batches nest: after two begins, the first end lowers the depth to 1 and the second waits for the
// workers. An end without a begin puts the depth back to 0.
void D3D_EndSkinningBatch()
{
    if (--Pool().batchDepth <= 0) {
        Pool().batchDepth = 0;
        D3D_FinishSkinning();
    }
}
