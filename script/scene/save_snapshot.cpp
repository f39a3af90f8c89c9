/*
 * Takes the small picture of the screen that goes with a saved game and hands it to the shell
 * service that stores it. Script commands and save-point marks mostly just raise a request in one
 * shared state, and TakeSaveSnapshotAndStore later answers it by copying the back buffer.
 * UpdateSnapshotStillness has to run before that, because it decides whether the slots waiting in
 * the queue may be served by this picture. The working texture is kept from one snapshot to the
 * next, and the latest picture is a second reference to it.
 */
#include "script/scene/save_snapshot.h"

#include <algorithm>

#include <tolua++.h>

#include "app/shell_services.h"
#include "framework/process_body.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"

namespace {

constexpr int kDisableSavePoint = 11;
constexpr int kThumbnailMosaic = 25;
constexpr double kLongestCountedItem = 3.0;
constexpr std::uint32_t kThumbnailWidth = 256;
constexpr std::uint32_t kMosaicWidth = 32;

bool SavePointDisabled() { return GetSystemFlag(kDisableSavePoint) != 0; }

// An item counts above zero and up to three seconds: 0.5 and 3.0 make the page animate, while 0
// and 3.1 do not, so a very slow movement does not hold snapshots back.
bool PageAnimates(const std::vector<AnimePageItem>& page)
{
    return std::any_of(page.begin(), page.end(), [](const AnimePageItem& item) {
        return item.duration > 0.0 && item.duration <= kLongestCountedItem;
    });
}

// The first of layer, sprite and model that is set decides alone; an entry with none of them is
// still.
bool EntryAnimates(const SceneEntry& entry)
{
    if (entry.snapshotExempt)
        return false;
    if (entry.layer != nullptr)
        return PageAnimates(entry.layer->pages);
    if (entry.sprite != nullptr)
        return PageAnimates(entry.sprite->pages);
    return entry.model != nullptr && PageAnimates(entry.model->page);
}

// Without a running core there is nothing to wait for, so that case counts as settled.
bool CoreUnsettled()
{
    const auto* body = rothmel::process::current_core_body;
    return body != nullptr && !(body->drawEnabled != 0 && body->state == 1);
}

// Callers rely on the pointer being null afterwards: EnsureSnapshotTexture makes a new texture
// only when it finds null.
void Drop(D3DTexture*& texture) { ReleaseTextureRef(texture); }

// The texture the thumbnail is copied into, made again when the mosaic setting changed.
bool EnsureSnapshotTexture(SaveSnapshotState& state)
{
    const bool mosaic = GetSystemFlag(kThumbnailMosaic) != 0;
    // The two settings need different sizes, so a change discards the working texture. A picture
    // still held elsewhere lives on through its own reference.
    if (state.textureMosaic != mosaic) {
        Drop(state.texture);
        state.textureMosaic = mosaic;
    }
    if (state.texture == nullptr) {
        const std::uint32_t width = mosaic ? kMosaicWidth : kThumbnailWidth;
        // Gives 256 by 144, or 32 by 18 for the mosaic.
        const std::uint32_t height = std::min(width, width * 9 / 16);
        // When the 16-bit format is refused, a second try leaves the format open. Its result is
        // judged below by the pointer, not by a return code.
        if (FAILED(D3D_CreateTexture(&state.texture, width, height, D3DUSAGE_RENDERTARGET, D3DFMT_X1R5G5B5,
                                     D3DPOOL_DEFAULT)))
            D3D_CreateTexture(&state.texture, width, height, D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT);
    }
    return state.texture != nullptr && state.texture->Texture2D() != nullptr;
}

HRESULT CopyVisualArea(D3DTexture* texture)
{
    const SceneScreen screen = CurrentSceneScreen();
    const auto [backWidth, backHeight] = D3D_BackBufferSize();
    // The visual area can reach past the back buffer, so each edge is cut to it: a left edge of
    // -10 becomes 0.
    const RECT source{static_cast<std::int32_t>(std::max(0.0f, screen.visualLeft)),
                      static_cast<std::int32_t>(std::max(0.0f, screen.visualTop)),
                      static_cast<std::int32_t>(std::min(static_cast<float>(backWidth), screen.visualRight)),
                      static_cast<std::int32_t>(std::min(static_cast<float>(backHeight), screen.visualBottom))};
    const auto w = static_cast<std::int32_t>(texture->imageWidth);
    const auto h = static_cast<std::int32_t>(texture->imageHeight);
    const RECT target{0, 0, std::min(w, w * 1280 / 720), std::min(h, w * 720 / 1280)};
    return D3D_CopyBackBuffer(texture, &source, D3DTEXF_NONE, &target);
}

// False when no storing service is installed. The picture is passed as it stands, which is null if
// none was taken or the last copy failed.
bool SaveThumbnail(int slot)
{
    const SaveSnapshotState& state = SaveSnapshot();
    const auto& save = rothmel::app::ShellServices().menus.save_slot_thumbnail;
    return save && save(slot, state.latest, state.latestMosaic, state.snapshotCaption);
}

} // namespace

SaveSnapshotState& SaveSnapshot()
{
    static SaveSnapshotState state;
    return state;
}

void ResetSaveSnapshot()
{
    SaveSnapshotState& state = SaveSnapshot();
    // Both references must go before the assignment below, which overwrites the pointers.
    Drop(state.texture);
    Drop(state.latest);
    state = SaveSnapshotState{};
}

void RequestSnapshotIfAllowed()
{
    SaveSnapshotState& state = SaveSnapshot();
    // A nonzero suppression wins even over an allowance. A request already raised is never
    // withdrawn here.
    if ((state.allowed || !SavePointDisabled()) && state.suppressed == 0)
        state.requested = true;
}

// The request comes first so that it still sees the allowance of the previous mark. If the flag is
// set after a first mark, the second mark still asks for a snapshot and then clears the allowance,
// and the third asks for none.
void MarkSavePoint()
{
    RequestSnapshotIfAllowed();
    SaveSnapshot().allowed = !SavePointDisabled();
}

void UpdateSnapshotStillness()
{
    SaveSnapshotState& state = SaveSnapshot();
    const auto& list = SceneList();
    state.animating = std::any_of(list.begin(), list.end(), EntryAnimates) || CoreUnsettled();
    // The wait mark serves one call only. A marked call holds the pending slots back and returns
    // before a request can be raised.
    const bool marked = state.waitMark != 0;
    state.waitMark = 0;
    state.waited = marked;
    if (marked) {
        state.storesPending = false;
        return;
    }
    state.storesPending = !state.animating && !TopLevelMenuOpen() && state.suppressed == 0;
    if (state.storesPending && (state.allowed || !SavePointDisabled()))
        state.requested = true;
}

bool TakeSaveSnapshot()
{
    SaveSnapshotState& state = SaveSnapshot();
    // Dropped before anything can fail, so after a failure there is no latest picture rather than
    // an outdated one.
    Drop(state.latest);
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr || !EnsureSnapshotTexture(state))
        return false;
    if (FAILED(CopyVisualArea(state.texture)))
        return false;
    state.latest = state.texture;
    // The working pointer and the latest pointer are released separately, so each needs its own
    // reference.
    state.latest->AddRef();
    state.latestMosaic = state.textureMosaic;
    return true;
}

void TakeSaveSnapshotAndStore()
{
    SaveSnapshotState& state = SaveSnapshot();
    state.requested = false;
    // The caption is fixed before the slots are served, because SaveThumbnail passes this copy and
    // not the running message caption.
    state.snapshotCaption = state.messageCaption;
    state.taken = true;
    TakeSaveSnapshot();
    if (!state.storesPending)
        return;
    state.storesPending = false;
    const auto& remove = rothmel::app::ShellServices().menus.delete_slot_thumbnail;
    // Slots are served from the back, so the last one queued comes first. Each leaves the queue
    // before its old thumbnail is deleted and the new one stored.
    while (!state.pendingSlots.empty()) {
        const int slot = state.pendingSlots.back();
        state.pendingSlots.pop_back();
        if (remove)
            remove(slot);
        SaveThumbnail(slot);
    }
}

bool StoreSnapshotForSlot(int slot) { return SaveThumbnail(slot); }

// Forcing ignores the flag and the suppression but only raises the request; the picture itself is
// taken later.
void ScriptRequestSnapshotForSave(bool force)
{
    SaveSnapshotState& state = SaveSnapshot();
    if (force) {
        state.requested = true;
        state.allowed = true;
        return;
    }
    MarkSavePoint();
}

void ScriptSnapshotForSave(bool force)
{
    SaveSnapshotState& state = SaveSnapshot();
    if (force) {
        // Both switches are lifted just for this snapshot and put back below; the allowance stays
        // raised. The stillness test in between still matters: a scene that moves gets its
        // picture, but the waiting slots stay queued.
        const std::int32_t disabled = GetSystemFlag(kDisableSavePoint);
        const std::int32_t suppressed = state.suppressed;
        StoreSystemFlag(kDisableSavePoint, 0);
        state.suppressed = 0;
        state.requested = true;
        state.allowed = true;
        UpdateSnapshotStillness();
        if (state.requested)
            TakeSaveSnapshotAndStore();
        StoreSystemFlag(kDisableSavePoint, disabled);
        state.suppressed = suppressed;
        return;
    }
    if (state.requested)
        TakeSaveSnapshotAndStore();
}

namespace {

// The argument may be left out and then means false. After a wrong argument the error is reported
// and the binding skips its command.
bool ForceArgument(lua_State* L, const char* name, bool& force)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error)) {
        ArgumentError(L, name, error);
        return false;
    }
    force = tolua_toboolean(L, 1, 0) != 0;
    return true;
}

int BindRequestSnapshotForSave(lua_State* L)
{
    bool force = false;
    if (ForceArgument(L, "_request_snapshot_for_save", force))
        ScriptRequestSnapshotForSave(force);
    return 0;
}

int BindSnapshotForSave(lua_State* L)
{
    bool force = false;
    if (ForceArgument(L, "_snapshot_for_save", force))
        ScriptSnapshotForSave(force);
    return 0;
}

} // namespace

void RegisterSaveSnapshotFunctions(lua_State* L)
{
    tolua_function(L, "_request_snapshot_for_save", BindRequestSnapshotForSave);
    tolua_function(L, "_snapshot_for_save", BindSnapshotForSave);
}
