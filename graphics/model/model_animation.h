// Animation of .x models: stepping in 1/30 s slices, cross-fades over two controller tracks,
// animation sets found by name, and the event tables the files carry per animation set, whose
// sound events play sound effects and whose other events (and the end of every animation) go
// to the holder's callback.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/model/d3d_object.h"
#include "platform/gfx/d3dx_anim.h"

class DSSound;

// One event: time in the set's source ticks, kind, and value (kind 0: the sound, once made).
struct ModelEvent {
    std::uint32_t time = 0;
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
    DSSound* sound = nullptr;
};

// An event table; it owns one reference on each of its sounds.
struct ModelEventTable {
    ModelEventTable() = default;
    ModelEventTable(const ModelEventTable& other);
    ModelEventTable& operator=(const ModelEventTable&) = delete;
    ~ModelEventTable();

    std::uint32_t playback = 0;
    std::vector<ModelEvent> events;
    // Callback data of each event: its kind and value words, as the holders read them.
    std::vector<std::uint32_t> words;
};

class D3DObjectHandler final : public ID3DXAnimationCallbackHandler {
public:
    explicit D3DObjectHandler(D3DObject* owner) : owner_(owner) {}
    HRESULT HandleCallback(std::uint32_t track, void* callbackData) override;

private:
    D3DObject* owner_;
};

// The kind and value words of a callback: data[0] = kind, data[1] = value.
inline const std::uint32_t* EventWords(const void* callbackData)
{
    return static_cast<const std::uint32_t*>(callbackData);
}

// Steps of D3DObject::Duplicate: the controller (with the copy's frames as outputs) and the
// event tables with a reference on every sound.
HRESULT CloneController(const D3DObject& source, D3DObject& copy);
void CopyEventTables(const D3DObject& source, D3DObject& copy);

// Frames of 1/30 s in which animation is stepped.
inline constexpr double kAnimationStep = 1.0 / 30.0;
