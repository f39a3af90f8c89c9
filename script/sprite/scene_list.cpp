/*
 * Keeps the scene as one list of entries that hold a layer, a sprite or a model, and finds,
 * creates, changes and clears them by name. The creators share one path: settle the name, remove
 * what stands under it, build the object and append an entry only once that has succeeded. A
 * failure after the removal therefore leaves no entry of that name. A file name beginning with `#`
 * copies an existing entry instead of loading a file. New entries go to the end of the list, and
 * nothing here sorts it until SortSceneList is called.
 */
#include "script/sprite/scene_list.h"

#include <algorithm>
#include <array>

#include "app/startup.h"
#include "base/file_names.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"

namespace {

constexpr std::u16string_view kBackground = u"BG";
constexpr std::uint32_t kLayerFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct LayerVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// Folds only a to z; other characters, accented letters included, must match exactly.
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return UpperAscii(x) == UpperAscii(y); });
}

// "bg_night" begins with "BG". An empty prefix fits every name, so a search with it yields the
// first entry.
bool BeginsWith(std::u16string_view name, std::u16string_view prefix)
{
    return name.size() >= prefix.size() && SameName(name.substr(0, prefix.size()), prefix);
}

std::u16string_view NameOrBackground(std::u16string_view name) { return name.empty() ? kBackground : name; }

CLayer* NewLayer() { return new CLayer; }

// The quad of a layer: W x H pixels from the visual area's corner, texture coordinates up to (u, v).
HRESULT BuildLayerQuad(CLayer* layer, float width, float height, D3DCOLOR colour, float u, float v)
{
    // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels up
    // with pixels: a width of 800 runs from -0.5 to 799.5. The corners follow the strip's order:
    // top left, top right, bottom left, bottom right.
    const std::array<LayerVertex, 4> quad = {{
        {-0.5f, -0.5f, 0.1f, 1.0f, colour, 0.0f, 0.0f},
        {width - 0.5f, -0.5f, 0.1f, 1.0f, colour, u, 0.0f},
        {-0.5f, height - 0.5f, 0.1f, 1.0f, colour, 0.0f, v},
        {width - 0.5f, height - 0.5f, 0.1f, 1.0f, colour, u, v},
    }};
    return layer->CreateVB(D3DPT_TRIANGLESTRIP, 0, kLayerFvf, quad.data(), 4, 0, D3DPOOL_MANAGED);
}

SceneEntry& Append(std::int32_t kind, std::int32_t order, std::u16string_view name)
{
    // A std::list does not move its elements, so the reference stays valid while others are added
    // or removed.
    SceneEntry& entry = SceneList().emplace_back();
    entry.kind = kind;
    entry.order = order;
    entry.name = std::u16string(name);
    return entry;
}

// Takes over the layer passed in: it is released on failure and belongs to the new entry on
// success, so the caller must not touch it afterwards.
HRESULT CopyLayer(CLayer* layer, std::u16string_view sourceName, std::int32_t kind, std::u16string_view name,
                  std::int32_t order)
{
    CLayer* source = FindLayer(sourceName.empty() ? kBackground : sourceName);
    if (source == nullptr || source->vertexBuffer == nullptr) {
        layer->Release();
        return E_FAIL;
    }
    layer->texture = source->texture;
    // Both layers now hold the texture, and each needs a reference of its own to give up.
    if (layer->texture != nullptr)
        layer->texture->AddRef();
    layer->width = source->width;
    layer->height = source->height;
    layer->pivot = source->pivot;
    layer->position = source->position;
    layer->position.z = 0.0f;
    layer->scale = source->scale;
    layer->angle = source->angle;
    layer->colour = source->colour;
    layer->filter = source->filter;
    layer->srcBlend = source->srcBlend;
    layer->destBlend = source->destBlend;
    layer->shake = source->shake;
    layer->restPosition = source->restPosition;
    layer->shakeClock = source->shakeClock;
    layer->scrollSpeed = source->scrollSpeed;
    layer->displayScale = source->displayScale;
    const HRESULT result = layer->CreateVB(D3DPT_TRIANGLESTRIP, 0, source->fvf, source->vertices.data(),
                                           source->vertexCount, 0, D3DPOOL_MANAGED);
    if (FAILED(result)) {
        layer->Release();
        return result;
    }
    Append(kind, order, name).layer = layer;
    D3D_SetName(layer, std::u16string(name).c_str());
    return D3D_OK;
}

// Loads the picture into a system-memory copy and gives the layer a texture of its size, so that
// difference images can be composed into the copy. False when the layer's texture cannot be made.
bool LoadKeepingSource(CLayer* layer, const std::u16string& path)
{
    D3DTexture* loaded = nullptr;
    if (FAILED(D3D_LoadTexture(&loaded, path.c_str(), kTextureNoShare, 0, D3DFMT_UNKNOWN, D3DPOOL_SYSTEMMEM)))
        return false;
    if (FAILED(layer->CreateTexture(loaded->imageWidth, loaded->imageHeight, 0, D3DFMT_A8R8G8B8, 0, true))) {
        // The layer has not taken the loaded copy yet, so it must be released here.
        loaded->Release();
        return false;
    }
    const std::u16string name = PathFindFileNameW(path.c_str());
    D3D_SetName(layer->texture, name.c_str());
    D3D_SetName(loaded, (name + u"(Tmp)").c_str());
    // From here the layer owns the copy and gives it up in its destructor. The layer's own texture
    // has only been created at the right size, not filled, hence the pending mark.
    layer->sourceTexture = loaded;
    layer->uploadPending = true;
    return true;
}

} // namespace

// The values are those at the moment of the call; a layer built from them does not follow later
// changes of window or scale.
SceneScreen CurrentSceneScreen()
{
    return {static_cast<float>(letterboxRect.left), static_cast<float>(letterboxRect.top),
            static_cast<float>(letterboxRect.right), static_cast<float>(letterboxRect.bottom), uiScale};
}

CLayer::~CLayer() { ReleaseTextureRef(sourceTexture); }

CSprite::CSprite() { restPosition = {x, y}; }

SceneEntry::~SceneEntry()
{
    if (layer != nullptr)
        layer->Release();
    ReleaseTextureRef(ruleTexture);
    if (shader != nullptr)
        shader->Release();
}

std::list<SceneEntry>& SceneList()
{
    static std::list<SceneEntry> list;
    return list;
}

std::u16string& LastEntryName()
{
    static std::u16string name;
    return name;
}

void SortSceneList()
{
    // Lower orders come first. Only between two layers of equal order does x decide, the larger
    // first: at order 5, x 400 goes before x 100.
    SceneList().sort([](const SceneEntry& a, const SceneEntry& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.layer != nullptr && b.layer != nullptr && a.layer->position.x > b.layer->position.x;
    });
}

SceneEntry* FindEntryByPrefix(std::u16string_view prefix)
{
    for (SceneEntry& entry : SceneList()) {
        if (BeginsWith(entry.name, prefix))
            return &entry;
    }
    return nullptr;
}

// Entries of that name without a layer are passed over, so a sprite of the same name does not hide
// the layer.
CLayer* FindLayer(std::u16string_view name)
{
    for (SceneEntry& entry : SceneList()) {
        if (entry.layer != nullptr && SameName(entry.name, name))
            return entry.layer;
    }
    return nullptr;
}

CSprite* FindSprite(std::u16string_view name)
{
    for (SceneEntry& entry : SceneList()) {
        if (entry.sprite != nullptr && SameName(entry.name, name))
            return entry.sprite.get();
    }
    return nullptr;
}

rothmel::scene_model_t* FindModel(std::u16string_view name)
{
    for (SceneEntry& entry : SceneList()) {
        if (entry.model != nullptr && SameName(entry.name, name))
            return entry.model;
    }
    return nullptr;
}

// Pass a real layer: null would match the first entry that holds none, such as a sprite's.
SceneEntry* FindEntryOfLayer(const CLayer* layer)
{
    for (SceneEntry& entry : SceneList()) {
        if (entry.layer == layer)
            return &entry;
    }
    return nullptr;
}

// Without a name everything goes. "BG" removes the entries called BG, while "*BG" removes all
// others.
void ClearSceneEntries(std::optional<std::u16string_view> name)
{
    auto& list = SceneList();
    if (!name) {
        list.clear();
        return;
    }
    const bool keepOnly = !name->empty() && name->front() == u'*';
    const std::u16string_view match = keepOnly ? name->substr(1) : *name;
    // With "*BG", an entry "bg" gives true != true and stays, and "EV" gives false != true and
    // goes. With "BG" both results are reversed.
    list.remove_if([&](const SceneEntry& entry) { return SameName(entry.name, match) != keepOnly; });
}

HRESULT CreateColorLayer(std::u16string_view name, D3DCOLOR colour, std::int32_t order, float width, float height)
{
    const std::u16string_view entryName = NameOrBackground(name);
    CLayer* layer = NewLayer();
    ClearSceneEntries(entryName);
    layer->flags |= kPlaneRecoloured;
    layer->colour = colour;
    const SceneScreen screen = CurrentSceneScreen();
    // Sizes are given before scaling: 800 at a scale of 1.5 makes 1200 pixels. There is no
    // picture, so the texture coordinates stay 0.
    const float w = static_cast<float>(width * screen.scale);
    const float h = static_cast<float>(height * screen.scale);
    const HRESULT result = BuildLayerQuad(layer, w, h, colour, 0.0f, 0.0f);
    if (FAILED(result)) {
        // No entry owns the layer yet, so it is released by hand.
        layer->Release();
        return result;
    }
    Append(kEntryPlain, order, entryName).layer = layer;
    D3D_SetName(layer, std::u16string(entryName).c_str());
    layer->flags |= kPlaneMoved;
    layer->position = D3DXVECTOR3(screen.visualLeft, screen.visualTop, 0.0f);
    layer->areaSize = {w, h};
    return D3D_OK;
}

HRESULT CreateImageLayer(std::u16string_view file, std::int32_t kind, std::u16string_view name, std::int32_t order,
                         float repeatX, float repeatY, bool keepSource)
{
    const std::u16string_view entryName = NameOrBackground(name);
    CLayer* layer = NewLayer();
    ClearSceneEntries(entryName);
    // "#EV" copies the layer named EV; the repeats and keepSource have no effect on this path.
    if (!file.empty() && file.front() == u'#')
        return CopyLayer(layer, file.substr(1), kind, entryName, order);

    const std::u16string path = CreateFileName(17, std::u16string(file).c_str());
    if (keepSource && !LoadKeepingSource(layer, path)) {
        layer->Release();
        // Starts again with a fresh layer, so that nothing of the failed attempt remains, and
        // falls back to the plain load below.
        layer = NewLayer();
        keepSource = false;
    }
    if (!keepSource) {
        const HRESULT loaded = layer->LoadTexture(path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
        if (FAILED(loaded)) {
            layer->Release();
            return loaded;
        }
    }
    const SceneScreen screen = CurrentSceneScreen();
    const std::uint32_t w = layer->width;
    const std::uint32_t h = layer->height;
    layer->flags |= kPlaneMoved;
    // Whole-number halves: a picture 801 wide gets pivot 400, and its position lies 400 right of
    // the visual area's left edge.
    layer->pivot = D3DXVECTOR2(static_cast<float>(w / 2), static_cast<float>(h / 2));
    layer->position = D3DXVECTOR3(screen.visualLeft + static_cast<float>(w / 2),
                                  screen.visualTop + static_cast<float>(h / 2), 0.0f);
    layer->restPosition = {layer->position.x, layer->position.y};
    // Stands keep their picture's own size; other kinds grow with the screen scale.
    const double sizeScale = kind == kEntryStand ? 1.0 : screen.scale;
    const float width = static_cast<float>(w * repeatX * sizeScale);
    const float height = static_cast<float>(h * repeatY * sizeScale);
    // The surface can be larger than the picture: 800 pixels on a surface of 1024 end at u =
    // 0.78125. The tests avoid a missing texture and a division by zero.
    const float u = layer->texture != nullptr && layer->texture->surfaceWidth != 0
                        ? static_cast<float>(w) / static_cast<float>(layer->texture->surfaceWidth) * repeatX
                        : repeatX;
    const float v = layer->texture != nullptr && layer->texture->surfaceHeight != 0
                        ? static_cast<float>(h) / static_cast<float>(layer->texture->surfaceHeight) * repeatY
                        : repeatY;
    const HRESULT result = BuildLayerQuad(layer, width, height, layer->colour, u, v);
    if (FAILED(result)) {
        layer->Release();
        return result;
    }
    Append(kind, order, entryName).layer = layer;
    D3D_SetName(layer, std::u16string(entryName).c_str());
    return D3D_OK;
}

// Unlike a layer, a sprite has no default name, so an empty one is refused before anything is
// cleared. The returned pointer is only borrowed: it dies with its entry.
CSprite* CreateSpriteEntry(std::u16string_view name, std::u16string_view file)
{
    if (name.empty())
        return nullptr;
    auto sprite = std::make_unique<CSprite>();
    ClearSceneEntries(name);
    if (!file.empty() && file.front() == u'#') {
        const CSprite* source = FindSprite(file.substr(1));
        if (source == nullptr)
            return nullptr;
        sprite->CopyFrom(*source);
    } else if (!sprite->Load(file, 1)) {
        return nullptr;
    }
    // Set after copying or loading, so a copy takes the current screen scale and not its source's.
    sprite->scaleX = sprite->scaleY = static_cast<float>(uiScale);
    sprite->filter = sprite->NeedsSmoothFilter() ? 2 : 1;
    sprite->name = std::u16string(name);
    SceneEntry& entry = Append(kEntrySprite, kSpriteEntryOrder, name);
    entry.sprite = std::move(sprite);
    return entry.sprite.get();
}

rothmel::scene_model_t* CreateModelEntry(std::u16string_view name, std::int32_t kind, std::u16string_view file,
                                         std::int32_t order)
{
    if (!rothmel::Rig2DRunning())
        return nullptr;
    const bool background = kind == kEntryBackgroundModel;
    const std::int32_t mode = background ? 1 : 3;
    const std::u16string_view entryName = background ? NameOrBackground(name) : name;
    // Only background models fall back to the name BG; others need one.
    if (entryName.empty())
        return nullptr;
    ClearSceneEntries(entryName);
    const rothmel::rig2d_link_t& link = rothmel::Rig2DLink();
    rothmel::scene_model_t* model = nullptr;
    if (!file.empty() && file.front() == u'#') {
        rothmel::scene_model_t* source = FindModel(file.substr(1));
        if (source != nullptr && link.copy_model)
            model = link.copy_model(source, mode);
    } else if (link.load_model) {
        model = link.load_model(CreateFileName(16, std::u16string(file).c_str()), mode);
    }
    // Also reached when the source is not found or the link has no function for copying or
    // loading.
    if (model == nullptr)
        return nullptr;
    if (background) {
        const SceneScreen screen = CurrentSceneScreen();
        model->position = {screen.visualLeft, screen.visualTop};
    }
    model->name = std::u16string(entryName);
    Append(kind, order, entryName).model = model;
    return model;
}

// An empty name means the entry last handled by this function or the two below. Otherwise the
// first entry whose name begins with the given text is taken, not only an exact match.
bool RenameSceneEntry(std::u16string_view name, std::u16string_view newName)
{
    SceneEntry* entry = FindEntryByPrefix(name.empty() ? std::u16string_view(LastEntryName()) : name);
    if (entry == nullptr)
        return false;
    entry->name = std::u16string(newName);
    // The sprite keeps its own copy of the name, which must change along with the entry's.
    if (entry->sprite != nullptr)
        entry->sprite->name = entry->name;
    LastEntryName() = entry->name;
    return true;
}

bool SetSceneEntryOrder(std::u16string_view name, std::int32_t order)
{
    SceneEntry* entry = FindEntryByPrefix(name.empty() ? std::u16string_view(LastEntryName()) : name);
    if (entry == nullptr)
        return false;
    // A negative order leaves the old one, yet the entry is still remembered for following calls
    // with an empty name. The list itself is not sorted here.
    if (order >= 0)
        entry->order = order;
    LastEntryName() = entry->name;
    return true;
}

bool BlockSceneEntryThumbnail(std::u16string_view name, bool block)
{
    SceneEntry* entry = FindEntryByPrefix(name.empty() ? std::u16string_view(LastEntryName()) : name);
    if (entry == nullptr)
        return false;
    // Passing false lifts the exemption again.
    entry->snapshotExempt = block;
    LastEntryName() = entry->name;
    return true;
}
