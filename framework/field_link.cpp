/*
 * Connects the 3D layer to the field renderer. InstallFieldLink fills the callbacks through which
 * the layer creates maps, advances models and defers releases; drawing a map calls back into the
 * layer through the pass hook. Each link object owns one reference to its renderer object and
 * drops it on destruction, except that model references wait in one shared queue while deferral is
 * on.
 */
#include "framework/field_link.h"

#include <vector>

#include "framework/render_states.h"
#include "graphics/field/field_frame.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/model.h"

namespace rothmel {
namespace {

struct release_deferral_state_t {
    bool deferred = false;
    std::vector<CModel*> waiting;
};

release_deferral_state_t& Deferral()
{
    static release_deferral_state_t state;
    return state;
}

void SetReleaseDeferral(bool defer)
{
    release_deferral_state_t& state = Deferral();
    state.deferred = defer;
    if (defer) return;
    // The queue is emptied before the first Release, and deferral is already off, so a link
    // destroyed during this loop releases its model at once and cannot change the list being
    // walked.
    std::vector<CModel*> waiting;
    waiting.swap(state.waiting);
    for (CModel* model : waiting) model->Release();
}

std::int32_t RouteFieldPass(std::int32_t code, std::uint32_t passPhase, CFieldMap*)
{
    return InvokeFieldPass(code, static_cast<std::int32_t>(passPhase)) ? 1 : 0;
}

void AdvanceModels(field_map_t* map, double seconds)
{
    // A null map or one of another class gives a null link, and AdvanceAll then gets null instead
    // of a renderer map.
    const auto* link = dynamic_cast<field_map_link_t*>(map);
    CModel::AdvanceAll(link != nullptr ? link->map() : nullptr, seconds);
}

}  // namespace

field_map_link_t::field_map_link_t() : map_(new CFieldMap()) { FieldRenderState().passHook = &RouteFieldPass; }

field_map_link_t::~field_map_link_t() { map_->Release(); }

void field_map_link_t::draw(const SFieldSetting& setting, std::uint32_t width, std::uint32_t height)
{
    // The hook is one shared slot, so it is set again before each draw and not only at
    // construction.
    FieldRenderState().passHook = &RouteFieldPass;
    const RECT whole{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    DrawField(nullptr, &setting, &whole, map_);
}

field_model_link_t::field_model_link_t(CModel* model) : model_(model) {}

field_model_link_t::~field_model_link_t()
{
    if (model_ == nullptr) return;
    if (Deferral().deferred) {
        Deferral().waiting.push_back(model_);
    } else {
        model_->Release();
    }
}

void field_model_link_t::clear_owner_link()
{
    model_->drawHook = nullptr;
    model_->drawHookData = nullptr;
}

std::shared_ptr<void> field_model_link_t::object() const
{
    D3DObject* object = model_->object;
    if (object == nullptr) return nullptr;
    // The returned pointer holds its own reference, so the object stays alive after this link is
    // gone.
    object->AddRef();
    return std::shared_ptr<void>(object, [](void* held) { static_cast<D3DObject*>(held)->Release(); });
}

std::u16string field_model_link_t::object_name() const
{
    const D3DObject* object = model_->object;
    return object != nullptr && object->name ? *object->name : std::u16string();
}

bool field_model_link_t::has_animation_controller() const
{
    return model_->object != nullptr && model_->object->animController != nullptr;
}

HRESULT field_model_link_t::set_animation(std::uint32_t index)
{
    if (model_->object == nullptr) return E_FAIL;
    return model_->object->SetAnimation(static_cast<std::int32_t>(index), 0.0);
}

std::shared_ptr<field_model_link_t> LoadFieldModel(const std::u16string& path, const D3DXMATRIX* placement)
{
    auto* model = new CModel();
    if (FAILED(model->Load(path.c_str(), nullptr, nullptr, false, 0))) {
        // Drops the creation reference; on success the link takes it over.
        model->Release();
        return nullptr;
    }
    if (placement != nullptr) model->SetMatrix(*placement);
    return std::make_shared<field_model_link_t>(model);
}

void InstallFieldLink()
{
    field_link_t& link = FieldLink();
    link.make_field_map = [] { return std::make_shared<field_map_link_t>(); };
    link.advance_models = &AdvanceModels;
    link.set_release_deferral = &SetReleaseDeferral;
    link.release_deferral = [] { return Deferral().deferred; };
    FieldShaderCaps().pixel = &CanUseShaders;
    FieldShaderCaps().vertex = &CanUseVertexShaders;
}

}  // namespace rothmel
