// The story scene's stack of named pictures: one ordered list of entries, each holding a picture
// layer (CLayer, a plane), a scene sprite (CSprite) or a Rig2D model (kept by the Rig2D layer). Scripts create, copy, rename, reorder and
// remove entries by name (names compare without regard to case); the list sorts by each entry's
// order before it is stepped or drawn, so the first entry lies at the bottom.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene_model.h"
#include "graphics/device/plane.h"
#include "graphics/device/shader.h"
#include "script/sprite/sprite.h"

// Where scene pictures are placed: the visual area (back-buffer pixels) and the screen scale
// (1.0 at the logical 1280 x 720), both the shell's letterbox.
struct SceneScreen {
    float visualLeft = 0.0f;
    float visualTop = 0.0f;
    float visualRight = 0.0f;
    float visualBottom = 0.0f;
    double scale = 1.0;
};
SceneScreen CurrentSceneScreen();

// One step of a layer's frame sequence: show a difference-image frame, pause for a random time
// between two bounds, or jump to one of the named sequences.
struct AnimeFrameStep {
    enum Kind : std::int32_t { kShowFrame = 0, kPause = 1, kJump = 2 };
    std::int32_t kind = kShowFrame;
    double duration = 0.0;
    std::int32_t frame = 0;
    double minDuration = 0.0;
    double maxDuration = 0.0;
    std::vector<std::string> nextNames;
};

class CLayer : public D3DPlane {
public:
    std::vector<AnimePageItem> pages;
    D3DXVECTOR2 shake{0.0f, 0.0f};
    D3DXVECTOR2 restPosition{0.0f, 0.0f};
    double shakeClock = 0.0;
    D3DXVECTOR2 scrollSpeed{0.0f, 0.0f};
    std::int32_t ruleUvState = 0;
    std::int32_t mosaic = 0;
    D3DXVECTOR2 areaSize{0.0f, 0.0f};
    // A system-memory copy of the picture that difference images are composed into.
    D3DTexture* sourceTexture = nullptr;
    bool uploadPending = false;
    std::map<std::string, std::vector<AnimeFrameStep>> sequences;
    std::string sequenceName;
    std::int32_t sequenceFrame = -1;
    double sequenceTime = 0.0;
    std::int32_t standSlot = 0;
    float displayScale = 1.0f;

protected:
    ~CLayer() override;
};

class CSprite : public sprite::ISprite {
public:
    CSprite();
    std::u16string name;
    std::vector<AnimePageItem> pages;
    D3DXVECTOR2 shake{0.0f, 0.0f};
    D3DXVECTOR2 restPosition{0.0f, 0.0f};
    double shakeClock = 0.0;
    // Its page moves it: a pad player's cursor goes where a moving link is going.
    bool moving = false;
};

inline constexpr std::int32_t kEntryPlain = 0;
inline constexpr std::int32_t kEntryStand = 1;
inline constexpr std::int32_t kEntrySprite = 2;
inline constexpr std::int32_t kEntryRig2DStand = 3;
inline constexpr std::int32_t kSpriteEntryOrder = 110;

struct SceneEntry {
    SceneEntry() = default;
    SceneEntry(const SceneEntry&) = delete;
    SceneEntry& operator=(const SceneEntry&) = delete;
    ~SceneEntry();

    std::int32_t kind = kEntryPlain;
    std::int32_t order = 0;
    std::u16string name;
    CLayer* layer = nullptr;  // one counted reference
    std::unique_ptr<CSprite> sprite;
    rothmel::scene_model_t* model = nullptr;  // the Rig2D manager owns it
    bool snapshotExempt = false;
    D3DShader* shader = nullptr;          // one counted reference
    D3DXHANDLE technique = nullptr;
    D3DTexture* ruleTexture = nullptr;  // one counted reference
    float smooth = 0.0f;
};

std::list<SceneEntry>& SceneList();
// The name of the entry last made by _layer or _capture, or last addressed by _rename,
// _priority or _block_thumbnail; commands given an empty name use it.
std::u16string& LastEntryName();
// The name, or the last entry's name when it is empty.
inline std::u16string_view OrLastEntry(std::u16string_view name)
{
    return name.empty() ? std::u16string_view(LastEntryName()) : name;
}

// Stable: lower order first; equal orders of two layers put the one further right first.
void SortSceneList();

SceneEntry* FindEntryByPrefix(std::u16string_view prefix);
CLayer* FindLayer(std::u16string_view name);
CSprite* FindSprite(std::u16string_view name);
rothmel::scene_model_t* FindModel(std::u16string_view name);
SceneEntry* FindEntryOfLayer(const CLayer* layer);

// No name: every entry. "*rest": every entry whose name is not rest. Else the entries of that name.
void ClearSceneEntries(std::optional<std::u16string_view> name);

HRESULT CreateColorLayer(std::u16string_view name, D3DCOLOR colour, std::int32_t order, float width, float height);
// file "#name" copies that layer ("#" alone: "BG"); otherwise a picture of bmp\<file>.
HRESULT CreateImageLayer(std::u16string_view file, std::int32_t kind, std::u16string_view name, std::int32_t order,
                         float repeatX, float repeatY, bool keepSource);
// file "#name" copies that sprite; otherwise sprite\<file>.spr. Null on failure.
CSprite* CreateSpriteEntry(std::u16string_view name, std::u16string_view file);
inline constexpr std::int32_t kEntryBackgroundModel = 4;
// A Rig2D model entry (kind 4: shown like a background, "BG" by default, at the visual area's
// corner); file "#name" copies that model. Null while the Rig2D layer is not running, or on
// failure; the Rig2D manager keeps the model.
rothmel::scene_model_t* CreateModelEntry(std::u16string_view name, std::int32_t kind, std::u16string_view file,
                                         std::int32_t order);

// The back ends of _rename, _priority and _block_thumbnail: the first entry whose name begins
// with name (an empty name: the last entry name). False when none matches.
bool RenameSceneEntry(std::u16string_view name, std::u16string_view newName);
bool SetSceneEntryOrder(std::u16string_view name, std::int32_t order);
bool BlockSceneEntryThumbnail(std::u16string_view name, bool block);
