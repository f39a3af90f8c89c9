// The save thumbnail: the scene asks for a snapshot at a still moment, the frame takes it after
// drawing by copying the back buffer into a small texture, and the save code stores the latest
// one with the caption of the messages shown since the one before.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <lua.hpp>

class D3DTexture;

struct SaveSnapshotState {
    bool requested = false;
    bool allowed = false;
    std::int32_t suppressed = 0;
    bool animating = false;
    std::uint16_t waitMark = 0;  // set by _wait; the stillness test clears it
    bool waited = false;
    bool storesPending = false;
    std::vector<int> pendingSlots;  // save slots waiting for a thumbnail
    bool taken = false;             // a snapshot was taken since the message caption began
    std::u16string messageCaption;
    std::u16string snapshotCaption;
    D3DTexture* texture = nullptr;  // one reference; kept between snapshots
    bool textureMosaic = false;
    D3DTexture* latest = nullptr;  // one reference
    bool latestMosaic = false;
};
SaveSnapshotState& SaveSnapshot();
// Releases both textures and returns to the start values.
void ResetSaveSnapshot();

// Whether some entry's page (not exempt) holds an item of 0 to 3 seconds, or the running core
// is not shown and settled; stores are pending (and a snapshot asked for) when the scene is still.
void UpdateSnapshotStillness();
bool TakeSaveSnapshot();
void TakeSaveSnapshotAndStore();
bool StoreSnapshotForSlot(int slot);
// A snapshot request under the save-point switches: when allowed or "DisableSavePoint" is off,
// unless suppressed.
void RequestSnapshotIfAllowed();
// The save-point mark of a page, a choice or a link choice: a snapshot request under the
// switches, then "DisableSavePoint" as it stands now becomes the next mark's allowance.
void MarkSavePoint();

void ScriptRequestSnapshotForSave(bool force);
void ScriptSnapshotForSave(bool force);
void RegisterSaveSnapshotFunctions(lua_State* L);
