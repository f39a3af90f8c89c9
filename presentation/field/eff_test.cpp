/*
 * Builds and runs a small field scene in which one character walks under a following camera. Open
 * fills the shared object list, while the scene keeps only weak pointers into it, so each step
 * locks them again and copes with an object that has gone. An Update takes the input first, then
 * advances the objects, then the camera, and erases the removed objects last. Draw renders the
 * field, and the camera reaches it through the shared field setting rather than through a call.
 */
#include "presentation/field/eff_test.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/cursor.h"
#include "app/process.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "graphics/field/field_setting.h"
#include "graphics/model/collision_mesh.h"
#include "presentation/field/field_camera.h"
#include "presentation/field/field_character.h"
#include "presentation/field/field_file_kinds.h"
#include "presentation/field/field_stage.h"
#include "presentation/field/field_timeline.h"

namespace senvaro {
namespace {

constexpr std::int32_t kSpriteKind = 5;
constexpr double kWarmUpStep = 1.0 / 30.0;
constexpr int kWarmUpSteps = 30;
constexpr double kLongestStep = 1.0 / 12.0;
constexpr float kLookAtHeight = 8.0f / 3.0f;
constexpr float kCollisionRadius = 0.1f;
constexpr float kCollisionHeight = 4.0f;

void PrepareCharacter(CObject& character, bool sprite)
{
    SObjectInfo info = character.info;
    info.direction_mode = sprite ? 4 : 0;
    info.radius_factor = sprite ? 2.0f : 1.0f;
    info.height = 8.0f;
    character.info = info;
}

// The environment is loaded before the path is checked, so a field that fails may still have
// changed it. The object enters the shared list only after a successful load.
std::shared_ptr<CFieldObj> OpenField(const std::u16string& path)
{
    SObjectInfo info;
    InitObjectInfo(info, kFieldObject);
    auto field = std::make_shared<CFieldObj>(info);
    LoadFieldEnvironment(path.c_str());
    if (path.empty() || !field->Load(path.c_str()))
        return nullptr;
    field->key = kEffTestFieldKey;
    FieldObjectList().push_back(field);
    return field;
}

}  // namespace

bool IsProcessNamed(const std::string& process_name, const char* name) { return process_name == name; }

CEffTest::CEffTest() : CGameMain("EffTest"), mover_(std::make_unique<CollisionMover>())
{
    // The destructor sets this pointer back to null, so it is valid only while a scene exists.
    ObjectFieldSetting() = &FieldStageSetting();
}

CEffTest::~CEffTest()
{
    // These lists are shared, so closing the scene also drops objects that other code put there.
    FieldObjectList().clear();
    ObjectTimelineList().clear();
    rothmel::ClearTasks();
    if (collision_ != nullptr) {
        // Forget needs a live pointer, so it must come before Release.
        Collision_Forget(collision_);
        collision_->Release();
    }
    ObjectFieldSetting() = nullptr;
}

bool CEffTest::Open(const char16_t* field_name, const char16_t* character_name)
{
    // A string may not be built from a null pointer, so a missing name becomes an empty one.
    const std::u16string field_text = field_name != nullptr ? field_name : u"";
    const std::u16string character_text = character_name != nullptr ? character_name : u"";
    const std::shared_ptr<CFieldObj> field = OpenField(CreateFileName(kMeshKind, field_text.c_str()));
    const std::u16string way = CreateFileName(kMeshKind, (field_text + u"wayB").c_str());
    // A field named "cave" looks for "cavewayB". The walkway is optional: without one the scene
    // still opens.
    if (!way.empty() && FileExists(way) && SUCCEEDED(Collision_Load(&collision_, way.c_str(), (field_text + u"wayB").c_str()))) {
        mover_->radius = kCollisionRadius;
        mover_->height = kCollisionHeight;
        CollisionMesh::PlaceMover(collision_, *mover_, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    } else {
        DebugPrintfW(u"EffTest: no walkway \"%swayB\"; the character walks freely", field_text.c_str());
    }
    // A failed load does not stop the set-up here. The result is reported at the end, so a false
    // return leaves whatever was loaded in the list.
    if (!field)
        DebugPrintfW(u"EffTest: the field \"%s\" could not be loaded", field_text.c_str());
    field_ = field;
    const std::u16string sprite_path = CreateFileName(kSpriteKind, character_text.c_str());
    // Whether the sprite file exists decides the object kind, the display settings and the motion
    // names used from here on.
    const bool sprite = !sprite_path.empty() && FileExists(sprite_path) != 0;
    const std::shared_ptr<CObject> character =
        CreateFieldObject(sprite ? kSpriteObject : kModelObject, character_text.c_str());
    character_ = character;
    if (!character)
        DebugPrintfW(u"EffTest: the character \"%s\" could not be loaded", character_text.c_str());
    if (character) {
        character->key = kEffTestCharacterKey;
        PrepareCharacter(*character, sprite);
        // With a walkway the start is wherever PlaceMover left the mover, so character and mover
        // begin at the same spot.
        const D3DXVECTOR3 at = collision_ != nullptr ? mover_->position : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        character->SetPosition(at.x, at.y, at.z);
        character->SetScale(1.0f, 1.0f, 1.0f);
        character->SetDirection(4);
        character->SetMotion(sprite ? "STAND_%d" : "STAND", true, 0.0);
    }
    const std::shared_ptr<CCameraObj> camera = CreateCameraObject();
    camera->key = kEffTestCameraKey;
    camera->SetTargetKey(kEffTestCharacterKey);
    camera_ = camera;
    // While disabled, Update reads no input and leaves the motion lock alone, so the warm-up only
    // advances the objects and the camera.
    enabled_ = false;
    for (int step = 0; step < kWarmUpSteps; ++step)
        Update(kWarmUpStep);
    enabled_ = true;
    if (character && field)
        return true;
    DebugPrintf("error: is not 3d-data. %p %p", static_cast<void*>(character.get()), static_cast<void*>(field.get()));
    return false;
}

bool CEffTest::AddObject(const char16_t* name, const D3DXVECTOR3& at, const D3DXVECTOR3& size, const D3DXVECTOR3& turn)
{
    const std::shared_ptr<CFieldObj> field = field_.lock();
    if (!field)
        return false;
    const std::u16string path = CreateFileName(kMeshKind, name != nullptr ? name : u"");
    if (path.empty())
        return false;
    D3DXQUATERNION rotation;
    // The function takes yaw, pitch, roll, hence the order y, x, z; the angles are radians.
    D3DXQuaternionRotationYawPitchRoll(&rotation, turn.y, turn.x, turn.z);
    D3DXMATRIX placement;
    D3DXMatrixTransformation(&placement, nullptr, nullptr, &size, nullptr, &rotation, &at);
    return !field->AddModel(path.c_str(), placement).expired();
}

bool CEffTest::is_sprite() const
{
    const std::shared_ptr<CObject> character = character_.lock();
    return character && character->info.kind == kSpriteObject;
}

void CEffTest::Update(double dt)
{
    // Taken before the input step, because leaving the scene raises the script process in the
    // middle of this update.
    const bool was_top = IsTopProcessNamed(name().c_str());
    input_frame_t in;
    const bool steering = enabled_ && was_top;
    if (steering)
        in = input_source_ ? input_source_() : ReadDeviceInput();
    double step = dt;
    if (steering && (in.ctrl() || in.pad_held(2)))
        step *= 4.0;
    // The cap comes after the speed-up: at 1/60 s a fourfold step is 1/15 and passes, at 1/30 s it
    // would be 2/15 and is cut to 1/12.
    step = std::min(step, kLongestStep);
    moved_ = false;
    if (steering)
        input_step(in, step);
    const std::shared_ptr<CObject> character = character_.lock();
    // The loop runs over a copy, so an object that changes the shared list during its update
    // cannot invalidate the iteration. Cameras are skipped here because follow_camera handles them
    // once the character has moved.
    const object_list_t objects = FieldObjectList();
    for (const auto& object : objects) {
        if (!object || object->info.kind == kCameraObject)
            continue;
        object->Update(object == character ? step * character_speed_ : step);
    }
    follow_camera(step);
    if (enabled_ && motion_lock_ > 0.0)
        motion_lock_ = std::max(0.0, motion_lock_ - step);
    if (was_top && !IsTopProcessNamed(name().c_str())) {
        // The scene lost the top place during this update. Input is ignored until everything is
        // released, or the key that left the scene would act again on return.
        press_x_ = -1;
        press_y_ = -1;
        wait_for_release_ = true;
    }
    object_list_t& list = FieldObjectList();
    std::erase_if(list, [](const std::shared_ptr<CObject>& object) {
        return object && (object->flags & kObjectRemoved) != 0;
    });
}

void CEffTest::follow_camera(double dt)
{
    const std::shared_ptr<CCameraObj> camera = camera_.lock();
    const std::shared_ptr<CObject> character = character_.lock();
    std::shared_ptr<CObject> target = character;
    // Target key 0 means no target; only without a camera does the character stand in.
    if (camera)
        target = camera->GetTargetKey() != 0 ? FindObjectByKey(camera->GetTargetKey()) : nullptr;
    // A camera run by a timeline updates itself and is not pulled to the field setting.
    if (camera && FindObjectTimeline(camera.get()) != nullptr) {
        camera->SetTargetOffset(float3{0.0f, kLookAtHeight, 0.0f});
        camera->Update(dt);
        return;
    }
    if (!target || target != character)
        return;
    const float3 at = character->GetPosition();
    FieldStageSetting().cameraTarget = D3DXVECTOR3(at[0], at[1] + kLookAtHeight, at[2]);
    if (camera)
        camera->PullFieldCamera();
}

void CEffTest::Draw()
{
    D3D_SetRenderTarget(nullptr);
    // The clear precedes the field check, so a scene without a field shows black instead of the
    // last picture.
    if (IDirect3DDevice9Ex* device = D3D_Device())
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    const std::shared_ptr<CFieldObj> field = field_.lock();
    if (!field)
        return;
    const auto [width, height] = D3D_BackBufferSize();
    const RECT screen{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    field->Render(&screen, nullptr);
}

std::int32_t CEffTest::OnMessage(HWND, UINT message, WPARAM, LPARAM)
{
    // Steering by keys or stick sets cursor mode 0; moving the mouse brings mode 1 back.
    if (message == WM_MOUSEMOVE && IsTopProcessNamed(name().c_str()) && requestedCursorMode == 0)
        SetCursorMode(1);
    return 1;
}

}  // namespace senvaro
