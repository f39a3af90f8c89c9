/*
 * Compares skinning on worker threads with skinning done directly, and checks how requests hold on
 * to their object. A posed model's container is queued between D3D_BeginSkinningBatch and
 * D3D_EndSkinningBatch; the end of the batch waits for the work, after which the vertex buffer can
 * be read. Some tests replace the thread starter, either to hold the workers at a gate or to
 * refuse them. TearDown stops the pool and restores the usual starter, so no test inherits
 * another's workers.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "graphics/model/d3d_object.h"
#include "graphics/model/model_files.h"
#include "graphics/model/skinning_pool.h"

namespace rothmel::test {
namespace {

class skinning_pool_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        path_ = WriteModel("walker.x", AnimatedModel(""));
    }
    // The pool stops first, so no worker is running when the starter changes or the graphics go
    // down. The empty starter brings back ordinary threads.
    void TearDown() override
    {
        D3D_StopSkinningPool();
        D3D_SetSkinningThreadStarter({});
        application_test::TearDown();
    }

    // A walker posed half way through "walk".
    D3DObject* Posed()
    {
        D3DObject* object = nullptr;
        EXPECT_EQ(D3D_LoadObject(&object, path_.c_str(), 0), S_OK);
        object->SetAnimation(object->FindAnimation("walk"), 0);
        // Half a second of the one-second walk puts the bone at x = 0.5, so skinning has a visible
        // effect on the vertices.
        object->Update(0.5);
        return object;
    }

    // Returns true from the visitor to keep walking, so the last skinned container is the one
    // found, or null if there is none.
    static D3DMesh* Skinned(D3DObject* object)
    {
        D3DMesh* found = nullptr;
        object->ForEachMeshContainer(
            object->frameRoot,
            [](D3DObject*, D3DFrame*, D3DMesh* container, void* out) {
                if (container->IsSkinned()) {
                    *static_cast<D3DMesh**>(out) = container;
                }
                return true;
            },
            &found);
        return found;
    }

    // The bytes are copied out before the reference that GetVertexBuffer added is given back.
    static std::vector<std::uint8_t> Vertices(D3DMesh* container)
    {
        IDirect3DVertexBuffer9* buffer = nullptr;
        container->MeshData.pMesh->GetVertexBuffer(&buffer);
        std::vector<std::uint8_t> bytes = buffer->store().bytes;
        buffer->Release();
        return bytes;
    }

    // The version goes up by one when the container is skinned, so a difference between two
    // readings counts skinnings even when the bytes come out the same.
    static std::uint64_t Version(D3DMesh* container)
    {
        IDirect3DVertexBuffer9* buffer = nullptr;
        container->MeshData.pMesh->GetVertexBuffer(&buffer);
        const std::uint64_t version = buffer->store().version;
        buffer->Release();
        return version;
    }

    std::u16string path_;
};

TEST(skinning_workers_test, OneFewerThanTheProcessorsFromTwoToEight)
{
    // One less than the processor count, held between 2 and 8: 4 gives 3, 16 would give 15 and is
    // cut to 8. A count of 0 must not wrap round when one is taken off; it gives 2.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 2}, {1, 2}, {2, 2}, {4, 3}, {9, 8}, {16, 8}};
    for (const auto& [processors, workers] : cases) {
        EXPECT_EQ(SkinningWorkerCount(processors), workers) << processors;
    }
}

TEST_F(skinning_pool_test, PoolSkinnedVerticesEqualTheSynchronousOnes)
{
    D3DObject* pooled = Posed();
    D3DObject* direct = Posed();
    D3DMesh* a = Skinned(pooled);
    D3DMesh* b = Skinned(direct);
    const std::vector<std::uint8_t> before = Vertices(a);
    D3D_BeginSkinningBatch();
    ASSERT_EQ(pooled->QueueSkinning(a), S_OK);
    // Returns once the queued work is done, so the buffer can be read without a race.
    D3D_EndSkinningBatch();
    ASSERT_EQ(D3DMesh_UpdateSkin(b), S_OK);
    // Without this check, two containers that were both left unskinned would also compare equal.
    EXPECT_NE(Vertices(a), before);
    EXPECT_EQ(Vertices(a), Vertices(b));
    EXPECT_GT(D3D_SkinningWorkers(), 0u);
    pooled->Release();
    direct->Release();
}

TEST_F(skinning_pool_test, TwoRequestsForOneContainerSkinItOnce)
{
    D3DObject* object = Posed();
    D3DMesh* container = Skinned(object);
    const std::uint64_t before = Version(container);
    // Workers wait for the gate, so both requests are queued before any runs.
    std::promise<void> gate;
    // Shared, because several workers wait on it; one set_value lets them all through.
    std::shared_future<void> open = gate.get_future().share();
    // The starter puts a running thread into the slot it is given and returns true to say that it
    // did.
    D3D_SetSkinningThreadStarter([open](std::function<void()> body, std::thread& thread) {
        thread = std::thread([open, body] {
            open.wait();
            body();
        });
        return true;
    });
    D3D_BeginSkinningBatch();
    object->QueueSkinning(container);
    object->QueueSkinning(container);
    // One reference is the test's own and one belongs to the request still queued. Both requests
    // keeping theirs would make three.
    EXPECT_EQ(object->refCount.load(), 2u); // the first request's reference was dropped
    // The gate has to open before the batch ends, since ending it waits for workers that are held
    // here.
    gate.set_value();
    D3D_EndSkinningBatch();
    EXPECT_EQ(Version(container), before + 1);
    EXPECT_EQ(object->refCount.load(), 1u);
    object->Release();
}

TEST_F(skinning_pool_test, AnObjectLeftOnlyToItsRequestDiesOnTheMainThread)
{
    D3DObject* object = Posed();
    // Static, so the release callback can reach it without a capture.
    static std::thread::id releasedOn;
    object->releaseCallback = [](D3DObject*, std::uint32_t) { releasedOn = std::this_thread::get_id(); };
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    D3D_SetSkinningThreadStarter([open](std::function<void()> body, std::thread& thread) {
        thread = std::thread([open, body] {
            open.wait();
            body();
        });
        return true;
    });
    D3D_BeginSkinningBatch();
    object->QueueSkinning(Skinned(object));
    // Drops the test's reference while the worker is still held, so the request has the last one.
    object->Release();
    gate.set_value();
    D3D_EndSkinningBatch();
    // The worker does the skinning, but the final release is left to the thread that ends the
    // batch.
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
    EXPECT_TRUE(D3D_LiveObjects().empty());
}

TEST_F(skinning_pool_test, WithoutAWorkerThreadRequestsSkinAtOnce)
{
    D3DObject* object = Posed();
    D3DObject* reference = Posed();
    // Returning false reports that no thread could be started.
    D3D_SetSkinningThreadStarter([](std::function<void()>, std::thread&) { return false; });
    D3D_BeginSkinningBatch();
    ASSERT_EQ(object->QueueSkinning(Skinned(object)), S_OK);
    D3DMesh_UpdateSkin(Skinned(reference));
    // Read before the batch ends, so the skinning must have happened inside QueueSkinning itself.
    EXPECT_EQ(Vertices(Skinned(object)), Vertices(Skinned(reference)));
    EXPECT_EQ(D3D_SkinningWorkers(), 0u);
    D3D_EndSkinningBatch();
    object->Release();
    reference->Release();
}

TEST_F(skinning_pool_test, OutsideABatchRequestsSkinAtOnceAndAfterShutdownANewPoolStarts)
{
    D3DObject* object = Posed();
    const std::uint64_t before = Version(Skinned(object));
    ASSERT_EQ(object->QueueSkinning(Skinned(object)), S_OK);
    EXPECT_EQ(Version(Skinned(object)), before + 1);
    // A request outside a batch is done on the spot and does not start the pool.
    EXPECT_EQ(D3D_SkinningWorkers(), 0u);
    D3D_BeginSkinningBatch();
    object->QueueSkinning(Skinned(object));
    D3D_EndSkinningBatch();
    EXPECT_GT(D3D_SkinningWorkers(), 0u);
    D3D_StopSkinningPool();
    EXPECT_EQ(D3D_SkinningWorkers(), 0u);
    // Stopping is not final: the next batch that needs workers starts a new pool.
    D3D_BeginSkinningBatch();
    object->QueueSkinning(Skinned(object));
    D3D_EndSkinningBatch();
    EXPECT_GT(D3D_SkinningWorkers(), 0u);
    object->Release();
}

} // namespace
} // namespace rothmel::test
