// .x files from untrusted bytes, through the model loader (frames, containers, materials,
// animation with events, bones) on the recording device and through the collision loader.
// A load either fails with a logged line or gives a model that updates, animates and draws.
#include <cstdlib>
#include <string>

#include "graphics/device/d3d_application.h"
#include "graphics/model/collision_mesh.h"
#include "graphics/model/d3d_object.h"
#include "memory_file.h"
#include "platform/gfx/d3dx_anim.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

void Quiet() { rothmel::gfx::SetLogSink([](std::string_view) {}); }

bool OpenDevice()
{
    static const bool opened = [] {
        rothmel::gfx::UseRecordingBackend();
        if (D3D_CreateApplication(false) != 1) {
            return false;
        }
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(64, 64);
        return SUCCEEDED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL));
    }();
    return opened;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!OpenDevice()) {
        std::abort();
    }
    Quiet();
    memory_file_t file(data, size);
    if (!file.valid()) {
        return 0;
    }
    const std::u16string path = file.path();
    D3DObject* object = nullptr;
    if (SUCCEEDED(D3D_LoadObject(&object, path.c_str(), 0))) {
        if (object->frameRoot == nullptr) {
            std::abort();
        }
        object->flags |= kObjectTransformChanged;
        if (object->animController != nullptr) {
            object->SetAnimation(0, 0.2);
            object->Update(0.4);
            object->SetAnimation(object->animController->GetNumAnimationSets() - 1, 0.2);
        }
        object->Update(0.1);
        object->Render();
        D3DObject* copy = object->Duplicate();
        if (copy != nullptr) {
            copy->Update(0.1);
            copy->Release();
        }
        object->Release();
    }
    CollisionMesh* mesh = nullptr;
    if (SUCCEEDED(Collision_Load(&mesh, path.c_str(), nullptr))) {
        CollisionMover mover;
        mover.radius = 0.5f;
        mover.height = 1.0f;
        if (CollisionMesh::PlaceMover(mesh, mover, mesh->centroids.front()) >= 0) {
            CollisionMesh::Move(mesh, mover, D3DXVECTOR3(3, 0, 2));
        }
        mesh->Release();
    }
    return 0;
}
