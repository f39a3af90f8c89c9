/*
 * Answers the camp screens' questions from the stored status, game variables and tuning values,
 * and changes the carried items. Item methods address an entry by its index in items_container;
 * they check it against the read view and take view_for_update only for an index that exists. The
 * figure layer stands apart from this: attach_scene stores the core and the picture name, the
 * first get_3d_layer call builds the holder from them, and the core's draw nodes then draw the
 * picture with the figures over it.
 */
#include "camp/camp_io.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "camp/camp_links.h"
#include "camp/text/description_texts.h"
#include "camp/viewers/captions.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/field_setting.h"
#include "framework/layer3d.h"
#include "framework/shared_records.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"
#include "ui/device_guards.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::camp {

namespace {

constexpr std::uint32_t kDisplayRateTuning = 81;
constexpr std::uint32_t kPlayerTp = 3;
constexpr std::uint32_t kMpVariable = 14;
// The figure layer's view: field of view, pitch and distance (25 degrees, 40 degrees, 70).
constexpr std::uint32_t kFigureFov = 78;
constexpr std::uint32_t kFigurePitch = 79;
constexpr std::uint32_t kFigureDistance = 80;
// In radians, and tuning values 78 and 79 are taken in radians too, without conversion: 25 degrees
// are 0.43633232.
constexpr float kDefaultFigureFov = 0.43633232f;
constexpr float kDefaultFigurePitch = 0.6981317f;
constexpr float kDefaultFigureDistance = 70.0f;

// The carried entry at the index for a change, or null (logged) when the index lies outside.
item_t* carried_entry(std::int32_t index, const char* operation)
{
    // The returned pointer leads into the records vector, so it must not be used after an entry is
    // added or erased.
    item_container_t& items = items_container().view();
    if (index >= 0 && static_cast<std::size_t>(index) < items.records.size())
        return &items_container().view_for_update().records[static_cast<std::size_t>(index)];
    DebugPrintf("camp: %s of carried item %d, which does not exist; nothing changed", operation, index);
    return nullptr;
}

// The skill an item stands for may be used in the camp: type 15 always, type 14 with use kind 4.
bool usable_skill(const item_t& entry, std::int32_t use_kind)
{
    // The item's own id is looked up as a skill id, and no record means not usable. Kind 14 passes
    // with use kind 4 but not with 3.
    const info::skillinf_t* skill = find_skillinf(entry.id);
    return skill != nullptr && (skill->kind == 15 || (skill->kind == 14 && use_kind == 4));
}

// A field of view or distance from the data; one outside (0, limit) would make the figures'
// view degenerate, so the default stands in (logged).
float view_value(std::uint32_t id, float fallback, float limit)
{
    const float value = config::tuning_float(id, fallback);
    // Both ends are excluded, and NaN and infinity fail isfinite. With the field of view's limit
    // of 3.1415926, 3.0 is kept while 0 and 3.2 give the default.
    if (std::isfinite(value) && value > 0.0f && value < limit) return value;
    DebugPrintf("camp: tuning value %u (%g) cannot set up the figures' view; %g is used", id, static_cast<double>(value),
                static_cast<double>(fallback));
    return fallback;
}

}  // namespace

// The figure layer of the camp screens, over the facility's background picture when it has one.
class camp_io_t::holder3d_t final : public draw::node_t, public core::has_3d_t {
public:
    holder3d_t(core::core_t& core, const std::u16string& background_name) : draw::node_t(kHolderOrder, 1.0f)
    {
        attach(&core);
        load_field_map([](const loader_record_t&) { return true; });
        if (!background_name.empty()) load_background(background_name);
        look_at_the_figures();
    }
    ~holder3d_t() override { ReleaseTextureRef(background_); }

    void draw(draw::context_t&) override
    {
        SetWorldTransform(*worldIdentity());
        if (background_ != nullptr) draw_background();
        render([] {}, [](LAYER) {});
    }

    bool has_background() const { return background_ != nullptr; }
    // The picture over the whole back buffer as it is now, so a resized window stays covered.
    std::array<D3DScreenVertex, 4> background_quad() const
    {
        // background_ must not be null here; draw and figure_background both test it first.
        const auto [width, height] = D3D_BackBufferSize();
        // Direct3D 9 puts pixel centres on whole coordinates, so the quad is moved by half a
        // pixel: a width of 1280 runs from -0.5 to 1279.5.
        const float w = static_cast<float>(width) - 0.5f;
        const float h = static_cast<float>(height) - 0.5f;
        // The surface can be larger than the picture in it: an 800 pixel image on a 1024 pixel
        // surface ends at u = 0.78125, which leaves the margin out. A surface size of 0 gives 1
        // instead of a division by zero.
        const float u = background_->surfaceWidth != 0
                            ? static_cast<float>(background_->imageWidth) / static_cast<float>(background_->surfaceWidth)
                            : 1.0f;
        const float v = background_->surfaceHeight != 0
                            ? static_cast<float>(background_->imageHeight) / static_cast<float>(background_->surfaceHeight)
                            : 1.0f;
        // Clockwise from the top left, so that the triangle fan in draw_background covers the
        // rectangle with two triangles.
        return {D3DScreenVertex{-0.5f, -0.5f, 0.0f, 1.0f, 0xffffffff, 0.0f, 0.0f},
                D3DScreenVertex{w, -0.5f, 0.0f, 1.0f, 0xffffffff, u, 0.0f},
                D3DScreenVertex{w, h, 0.0f, 1.0f, 0xffffffff, u, v},
                D3DScreenVertex{-0.5f, h, 0.0f, 1.0f, 0xffffffff, 0.0f, v}};
    }

private:
    void load_background(const std::u16string& name)
    {
        // Background pictures live where the scenes' do.
        const std::u16string path = CreateFileName(17, (u"visual\\" + name).c_str());
        if (path.empty() || FAILED(D3D_LoadTexture(&background_, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED))) {
            DebugPrintf("camp: the background picture \"%s\" cannot be loaded; the figures show without it",
                        CampLogText(name).c_str());
            // Whatever a failed load left here, null is what has_background and draw test for.
            background_ = nullptr;
            return;
        }
    }


    // The figures are seen from a fixed camera over the origin, at once (no glide).
    void look_at_the_figures()
    {
        core::camera_block_t& block = *camera->block;
        const auto [width, height] = D3D_BackBufferSize();
        const float aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f;
        const float fov = view_value(kFigureFov, kDefaultFigureFov, 3.1415926f);
        const _FLDPERS perspective{fov, aspect, 1.0f, 2000.0f};
        graphic::raw_camera_t view;
        view.pitch = config::tuning_float(kFigurePitch, kDefaultFigurePitch);
        // The limit equals the far plane set above; from 2000 on, the origin would lie at or
        // beyond it.
        view.distance = view_value(kFigureDistance, kDefaultFigureDistance, 2000.0f);
        SetFieldPerspective(block.current_setting, perspective);
        SetFieldCamera(block.current_setting, view);
        // The current, field and target settings all get the same values, so no difference is left
        // for the camera to glide across.
        block.field_setting = block.current_setting;
        block.target_perspective = std::make_shared<_FLDPERS>(perspective);
        block.target_camera = std::make_shared<graphic::raw_camera_t>(view);
    }

    void draw_background() const
    {
        IDirect3DDevice9* device = D3D_Device();
        if (device == nullptr) return;
        menu2::scoped_fvf_t fvf(D3DScreenVertex::kFvf);
        texture_stage_guard_t stage;
        stage.set(background_->texture);
        const std::array<D3DScreenVertex, 4> quad = background_quad();
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(D3DScreenVertex));
    }

    D3DTexture* background_ = nullptr;
};

camp_io_t::camp_io_t() = default;

camp_io_t::~camp_io_t() { holder_.reset(); }

// Only stores the values; until it has run, core_ is null and get_3d_layer answers null. A name
// set after the holder was built does not change its picture.
void camp_io_t::attach_scene(system_t* scene, core::core_t* core, std::u16string background_name)
{
    system = scene;
    core_ = core;
    background_name_ = std::move(background_name);
}

core::has_3d_t* camp_io_t::get_3d_layer()
{
    if (!holder_ && core_ != nullptr) {
        holder_ = std::make_shared<holder3d_t>(*core_, background_name_);
        // The draw nodes hold the layer weakly, so holder_ is what keeps it alive; callers get a
        // plain pointer that they do not own.
        core_->draw_nodes.enter(std::shared_ptr<draw::node_t>(holder_));
    }
    return holder_.get();
}

std::optional<std::array<D3DScreenVertex, 4>> camp_io_t::figure_background() const
{
    // Does not build the holder: until get_3d_layer has made one, the answer is empty.
    if (!holder_ || !holder_->has_background()) return std::nullopt;
    return holder_->background_quad();
}

double camp_io_t::get_display_rate() { return config::tuning_float(kDisplayRateTuning, 1.0f); }

void camp_io_t::get_hp(hp_t& out)
{
    // Both fields get the same number, so outside a battle the player shows as being at full
    // health; a stored -5 becomes 0.
    const double hp = std::max(0.0, status_instance().get().hp);
    out = {hp, hp};
}

void camp_io_t::get_mp(gauge_t& out)
{
    // The cap is kept at 0 or more because std::clamp is undefined when its upper bound is below
    // its lower one. With a cap of 100, a variable of 130 gives 100 and one of 40 gives 40, in
    // both fields.
    const std::int32_t cap = std::max(0, status_instance().get().mp);
    const std::int32_t mp = std::clamp(get_ivalue(kMpVariable), 0, cap);
    out = {mp, mp};
}

void camp_io_t::get_tp(gauge_t& out)
{
    const std::int32_t cap = std::max(0, status_instance().get().tp);
    const std::int32_t tp = std::clamp(config::tuning_int(kPlayerTp, 1), 0, cap);
    out = {tp, tp};
}

void camp_io_t::get_current_character_stats(stat_block_t& out) { get_character_stats(out, get_ivalue(0)); }

void camp_io_t::get_master_list(std::vector<entry_element_t>& out)
{
    out = masterinf_entries_in_range(get_ivalue(0), store_sections().pc.get().level, 0);
}

void camp_io_t::get_skill_text(std::u16string& out, std::int32_t skill, std::int32_t)
{
    out = text(1, skill, 1);
}

std::int32_t camp_io_t::item_skill_usability(std::int32_t index)
{
    const item_container_t& items = items_container().view();
    if (index < 0 || static_cast<std::size_t>(index) >= items.records.size())
        return 0;
    const item_t& entry = items.records[static_cast<std::size_t>(index)];
    if (entry.info == nullptr || entry.individual())
        return 0;
    // Use kind 2 needs no skill lookup, 3 needs a skill of kind 15, and 4 accepts kind 14 as well.
    const std::int32_t use_kind = fields::item_special_kind(*entry.info);
    if (use_kind == 2)
        return 1;
    if (use_kind == 3) {
        const info::skillinf_t* skill = find_skillinf(entry.id);
        return skill != nullptr && skill->kind == 15 ? 1 : 0;
    }
    if (use_kind == 4) {
        const info::skillinf_t* skill = find_skillinf(entry.id);
        return skill != nullptr && (skill->kind == 14 || skill->kind == 15) ? 1 : 0;
    }
    return 0;
}

camp_io_t::result_id camp_io_t::use_item(std::int32_t index, std::int32_t, std::int32_t before, std::int32_t after)
{
    const item_container_t& items = items_container().view();
    // A zero before or after refuses the use just as a bad index does. All refusals come ahead of
    // view_for_update, so they leave the records untouched.
    if (index < 0 || static_cast<std::size_t>(index) >= items.records.size() || before == 0 || after == 0)
        return nothing;
    const item_t& entry = items.records[static_cast<std::size_t>(index)];
    if (entry.info == nullptr || entry.individual())
        return nothing;
    const std::int32_t use_kind = fields::item_special_kind(*entry.info);
    if ((use_kind != 3 && use_kind != 4) || !usable_skill(entry, use_kind))
        return nothing;
    item_container_t& writable = items_container().view_for_update();
    item_t& stack = writable.records[static_cast<std::size_t>(index)];
    // Below 2 covers the last piece as well as a count of 0 or less: 3 becomes 2 and is
    // used_partly, while 1 erases the entry and is used_up. Erasing moves every later entry down
    // by one, so indexes held elsewhere shift.
    if (stack.stack.count < 2) {
        writable.records.erase(writable.records.begin() + index);
        return used_up;
    }
    --stack.stack.count;
    return used_partly;
}

camp_io_t::result_id camp_io_t::equip_item(const item_ref_t& ref, std::int32_t)
{
    item_t* entry = carried_entry(ref.index, "equip");
    if (entry == nullptr)
        return nothing;
    if (!entry->individual() || entry->equip_state(kMainCharacter) != 0)
        return nothing;
    item_container_t& items = items_container().view_for_update();
    equipment_t(items).equip(static_cast<std::size_t>(ref.index), kMainCharacter, is_battle(),
                             [this, ref] { return avoids_equip_lock(ref); });
    return data_changed;
}

camp_io_t::result_id camp_io_t::unequip_item(const item_ref_t& ref)
{
    item_t* entry = carried_entry(ref.index, "unequip");
    if (entry == nullptr)
        return nothing;
    // The revision moves only on a real change. An entry whose first word is already 0, or one
    // that is not individual, still answers data_changed with nothing altered.
    if (entry->individual() && entry->words[0] != 0) {
        entry->words[0] = 0;
        bump_state_revision();
    }
    return data_changed;
}

bool camp_io_t::show_caption(const std::u16string& text, const std::shared_ptr<void>& owner, bool replace)
{
    const auto captions = get_captions();
    // Without captions the call ends here, and neither the text nor the owner is used.
    if (!captions) return false;
    captions->show_text(text, owner, replace);
    return true;
}

}  // namespace rothmel::camp
