/*
 * Steps a model's D3DX animation controller and turns callback keys in its animation sets into
 * sounds or calls to the holder. AddAnimationEvents stores one table per set name, AssignEvent
 * rebuilds the sets with keys that point into those tables, and AdvanceTime then delivers the keys
 * through the handler to OnAnimationEvent. A table added later gets no keys until AssignEvent runs
 * again. SetAnimation alternates between tracks 0 and 1, so an old pose can fade while the new
 * animation starts; trackActive tells whose callbacks still count.
 */
#include "graphics/model/model_animation.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "graphics/device/device_log.h"
#include "sound/sound_device.h"

using rothmel::graphics::LogResult;

namespace {

void ReleaseSound(DSSound*& sound)
{
    if (sound != nullptr) {
        std::lock_guard guard(SoundLock());
        if (SoundDeviceOpen()) {
            sound->Release();
        }
        sound = nullptr;
    }
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

// Event data: name, NUL, playback, count, then 12 bytes per event.
bool ParseEventTable(const std::uint8_t* data, std::size_t size, std::string& name, ModelEventTable& table)
{
    const void* nul = std::memchr(data, 0, size);
    if (nul == nullptr) {
        return false;
    }
    const std::size_t nameBytes = static_cast<const std::uint8_t*>(nul) - data + 1;
    // The NUL lies inside the data, so nameBytes is at most size and the subtraction cannot wrap.
    if (size - nameBytes < 8) {
        return false;
    }
    std::uint32_t count = 0;
    std::memcpy(&table.playback, data + nameBytes, 4);
    std::memcpy(&count, data + nameBytes + 4, 4);
    // Dividing the room keeps a huge count from overflowing a product. With 40 bytes and the name
    // "walk" (5 with its NUL), 27 bytes follow the header: a count of 2 fits, 3 is refused.
    if (count > (size - nameBytes - 8) / 12) {
        return false;
    }
    name.assign(reinterpret_cast<const char*>(data), nameBytes - 1);
    table.events.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::memcpy(&table.events[i].time, data + nameBytes + 8 + 12 * i, 4);
        std::memcpy(&table.events[i].kind, data + nameBytes + 12 + 12 * i, 4);
        std::memcpy(&table.events[i].value, data + nameBytes + 16 + 12 * i, 4);
    }
    return true;
}

// Pads the number to three digits: 7 gives "se007", 1234 gives "se1234". Ten digits at most, the
// prefix and the terminator need 13 of the 16 characters. When this returns null, the event goes
// to the holder's callback instead.
DSSound* MakeEventSound(std::uint32_t number)
{
    char16_t name[16];
    const std::string text = "se" + std::string(number < 10 ? "00" : number < 100 ? "0" : "") + std::to_string(number);
    std::copy(text.begin(), text.end(), name);
    name[text.size()] = 0;
    const std::u16string path = CreateFileName(8, name);
    std::lock_guard guard(SoundLock());
    DSSound* sound = nullptr;
    if (directSound == nullptr || path.empty() || FAILED(directSound->CreateWaveBuffer(path, 0x80, 0, 1.0, sound))) {
        return nullptr;
    }
    return sound;
}

// The address of an event's first word, words[2e], identifies it in callbacks, so words must not
// be resized once AssignEvent has handed out pointers.
void FillWords(ModelEventTable& table)
{
    table.words.resize(table.events.size() * 2);
    for (std::size_t i = 0; i < table.events.size(); ++i) {
        table.words[i * 2] = table.events[i].kind;
        table.words[i * 2 + 1] = table.events[i].value;
    }
}

} // namespace

// The copy takes its own reference on each sound, which its destructor gives back. Its words have
// new addresses, so keys made from one table do not identify events in the other.
ModelEventTable::ModelEventTable(const ModelEventTable& other)
    : playback(other.playback), events(other.events), words(other.words)
{
    std::lock_guard guard(SoundLock());
    for (ModelEvent& event : events) {
        if (event.sound != nullptr) {
            ++event.sound->refs;
        }
    }
}

ModelEventTable::~ModelEventTable()
{
    for (ModelEvent& event : events) {
        ReleaseSound(event.sound);
    }
}

HRESULT D3DObjectHandler::HandleCallback(std::uint32_t track, void* callbackData)
{
    owner_->OnAnimationEvent(track, callbackData);
    return S_OK;
}

// Splits dt into whole steps and a rest: 0.05 s becomes one step of 1/30 s and about 0.0167 s. The
// handler is null until AssignEvent makes it, so no callbacks arrive before then.
void D3DObject::AdvanceTime(double dt)
{
    if (animController == nullptr) {
        return;
    }
    animTime += dt;
    const double rest = std::fmod(dt, kAnimationStep);
    const auto steps = static_cast<std::int64_t>((dt - rest) / kAnimationStep);
    for (std::int64_t i = 0; i < steps; ++i) {
        animController->AdvanceTime(kAnimationStep, callbackHandler.get());
    }
    animController->AdvanceTime(rest, callbackHandler.get());
}

// Starts a set on the other track and either cuts to it or cross-fades. The members change only
// after the controller calls have succeeded, so on failure they still describe the old animation.
HRESULT D3DObject::SetAnimation(std::int32_t index, double blend)
{
    if (animController == nullptr) {
        return E_FAIL;
    }
    const double now = animController->GetTime();
    const std::int32_t newTrack = currentTrack ^ 1;
    std::string setName = "(no anime)";
    ID3DXAnimationSet* set = nullptr;
    double period = 0;
    HRESULT hr = index < 0 ? D3DERR_INVALIDCALL : animController->GetAnimationSet(index, &set);
    if (SUCCEEDED(hr)) {
        setName = set->GetName();
        hr = animController->SetTrackAnimationSet(newTrack, set);
        period = set->GetPeriod();
        set->Release();
    }
    // Keeps the first failure; later calls are still made but cannot hide it.
    const auto check = [&hr](HRESULT result) {
        hr = SUCCEEDED(hr) ? result : hr;
    };
    const auto keyed = [&hr](D3DXEVENTHANDLE handle) {
        hr = SUCCEEDED(hr) && handle == 0 ? E_FAIL : hr;
    };
    // With no current animation there is nothing to fade from, so this is a cut. Otherwise the
    // fade is at most as long as the new set: a period of 0.5 s limits a blend of 0.8 to 0.5.
    blend = currentAnimation == -1 ? 0.0 : std::min(period, blend);
    if (SUCCEEDED(hr)) {
        // Keys left from an unfinished fade would still fire, and the one that disables the faded
        // track could switch off the animation now starting on it.
        check(animController->UnkeyAllTrackEvents(currentTrack));
        check(animController->UnkeyAllTrackEvents(newTrack));
    }
    if (SUCCEEDED(hr) && blend <= 0) {
        check(animController->SetTrackEnable(currentTrack, false));
        check(animController->SetTrackSpeed(currentTrack, 0));
        check(animController->SetTrackWeight(currentTrack, 0));
    } else if (SUCCEEDED(hr)) {
        D3DXTRACK_DESC desc{};
        if (SUCCEEDED(animController->GetTrackDesc(currentTrack, &desc))) {
            const double oldPeriod = GetAnimationPeriod(currentAnimation);
            // At its full period a looping set would wrap to the first frame, so the track is put
            // just before the end. If the lookup failed and gave -1, max turns the position into
            // 0.
            if (desc.Position >= oldPeriod) {
                check(animController->SetTrackPosition(currentTrack, std::max(0.0, std::nextafter(oldPeriod, 0.0))));
            }
            // OnAnimationEvent disables a track that has played once; it must be on again to take
            // part in the blend.
            if (!desc.Enable) {
                check(animController->SetTrackEnable(currentTrack, true));
            }
        }
        // The old pose stands still while its weight falls to 0, and the track goes off at now +
        // blend.
        check(animController->SetTrackSpeed(currentTrack, 0));
        keyed(animController->KeyTrackEnable(currentTrack, false, now + blend));
        keyed(animController->KeyTrackWeight(currentTrack, 0, now, blend, D3DXTRANSITION_LINEAR));
    }
    if (SUCCEEDED(hr)) {
        check(animController->SetTrackEnable(newTrack, true));
        check(animController->SetTrackPosition(newTrack, 0));
        check(animController->SetTrackSpeed(newTrack, 1));
        if (blend <= 0) {
            check(animController->SetTrackWeight(newTrack, 1));
        } else {
            keyed(animController->KeyTrackWeight(newTrack, 1, now, blend, D3DXTRANSITION_LINEAR));
        }
    }
    if (FAILED(hr)) {
        DebugPrintfW(u"%S: %S \"%s:%d:%S\"", "D3DObject::SetAnimation", HResultToName(hr),
                     name ? name->c_str() : u"(no name)", index, setName.c_str());
        return hr;
    }
    currentAnimation = index;
    currentPeriod = period;
    animTime = 0;
    // From here the old track's callbacks are ignored, even while it fades. currentTrack changes
    // last because these lines need its old value.
    trackActive[currentTrack] = 0;
    trackActive[newTrack] = 1;
    flags |= kObjectAnimationRestarted;
    currentTrack = newTrack;
    return S_OK;
}

std::int32_t D3DObject::FindAnimation(const char* wanted)
{
    if (animController == nullptr || wanted == nullptr) {
        return -1;
    }
    // Built on first use and again after AssignEvent clears it. If two names differ only in case,
    // emplace keeps the first set.
    if (animationIndex.empty()) {
        for (std::uint32_t i = 0; i < animController->GetNumAnimationSets(); ++i) {
            ID3DXAnimationSet* set = nullptr;
            if (SUCCEEDED(animController->GetAnimationSet(i, &set))) {
                animationIndex.emplace(Lower(set->GetName()), static_cast<std::int32_t>(i));
                set->Release();
            }
        }
    }
    const auto found = animationIndex.find(Lower(wanted));
    return found == animationIndex.end() ? -1 : found->second;
}

double D3DObject::GetAnimationPeriod(std::int32_t index)
{
    if (index < 0) {
        return currentPeriod;
    }
    ID3DXAnimationSet* set = nullptr;
    if (animController == nullptr || FAILED(animController->GetAnimationSet(index, &set))) {
        return -1.0;
    }
    const double period = set->GetPeriod();
    set->Release();
    return period;
}

// The local table gives up its sound references on return. The map's copy holds its own; if the
// set already has a table, no copy is made and the old table stays.
void D3DObject::AddAnimationEvents(const std::uint8_t* data, std::size_t size)
{
    std::string setName;
    ModelEventTable table;
    if (!ParseEventTable(data, size, setName, table)) {
        DebugPrintf("%s: %s", "D3DObject::AddAnimationEvents", "the event table does not fit its data");
        return;
    }
    for (ModelEvent& event : table.events) {
        if (event.kind == 0) {
            event.sound = MakeEventSound(event.value);
        }
    }
    FillWords(table);
    if (!eventTables) {
        eventTables = std::make_unique<std::map<std::string, ModelEventTable>>();
    }
    eventTables->try_emplace(setName, table);
}

// Builds a compressed set with callback keys for each existing one. The second loop swaps them in
// only if all were built, so a failure leaves the registered sets as they were.
HRESULT D3DObject::AssignEvent()
{
    if (animController == nullptr) {
        LogResult("D3DObject::AssignEvent", E_FAIL);
        return E_FAIL;
    }
    const std::uint32_t count = animController->GetNumAnimationSets();
    std::vector<ID3DXAnimationSet*> oldSets(count, nullptr);
    std::vector<ID3DXAnimationSet*> newSets(count, nullptr);
    HRESULT hr = S_OK;
    for (std::uint32_t i = 0; i < count && SUCCEEDED(hr); ++i) {
        hr = animController->GetAnimationSet(i, &oldSets[i]);
        if (FAILED(hr)) {
            break;
        }
        ID3DXAnimationSet* set = oldSets[i];
        D3DXPLAYBACK_TYPE playback = set->GetPlaybackType();
        const double tps = set->GetSourceTicksPerSecond();
        const double period = set->GetPeriod();
        std::vector<D3DXKEY_CALLBACK> keys;
        if (eventTables) {
            const auto found = eventTables->find(set->GetName());
            if (found != eventTables->end()) {
                playback = static_cast<D3DXPLAYBACK_TYPE>(found->second.playback);
                for (std::size_t e = 0; e < found->second.events.size(); ++e) {
                    // The key points into the stored table. Map nodes do not move when others are
                    // added, so the pointer stays valid as long as the table lives.
                    keys.push_back({static_cast<float>(found->second.events[e].time), &found->second.words[e * 2]});
                }
            }
        }
        // Null data marks the end of the animation, one step before the period: at 4800 ticks per
        // second and 2 s, 9600 - 160 = 9440.
        keys.push_back({static_cast<float>(tps * period - tps * kAnimationStep), nullptr});
        ID3DXBuffer* compressed = nullptr;
        // After a first successful run the sets are already compressed, so their data is taken as
        // it is.
        hr = (flags & kObjectEventsAssigned) == 0 ? set->Compress(0, 0, nullptr, &compressed)
                                                  : set->GetCompressedData(&compressed);
        if (SUCCEEDED(hr)) {
            hr = D3DXCreateCompressedAnimationSet(set->GetName(), tps, playback, compressed,
                                                  static_cast<std::uint32_t>(keys.size()), keys.data(), &newSets[i]);
            compressed->Release();
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (SUCCEEDED(hr) && newSets[i] != nullptr) {
            animController->UnregisterAnimationSet(oldSets[i]);
            animController->RegisterAnimationSet(newSets[i]);
        }
        rothmel::gfx::SafeRelease(oldSets[i]);
        rothmel::gfx::SafeRelease(newSets[i]);
    }
    if (FAILED(hr)) {
        LogResult("D3DObject::AssignEvent", hr);
        return hr;
    }
    // Registering the sets anew can change their indices, so FindAnimation must rebuild its map.
    animationIndex.clear();
    flags |= kObjectEventsAssigned | kObjectAnimationRestarted;
    animTime = 0;
    animController->ResetTime();
    if (!callbackHandler) {
        callbackHandler = std::make_unique<D3DObjectHandler>(this);
    }
    return S_OK;
}

void D3DObject::OnAnimationEvent(std::uint32_t track, const void* callbackData)
{
    if (track > 1 || trackActive[track] == 0) {
        return;
    }
    ID3DXAnimationSet* set = nullptr;
    if (FAILED(animController->GetTrackAnimationSet(track, &set))) {
        return;
    }
    const std::string setName = set->GetName();
    if (callbackData == nullptr) {
        bool stop = false;
        if (eventTables) {
            const auto found = eventTables->find(setName);
            // Once tables exist, a set without one does not stop here. With no tables at all the
            // top four bits of flags decide: 0x10000000 >> 28 is 1, which stops.
            stop = found != eventTables->end() && found->second.playback == D3DXPLAY_ONCE;
        } else {
            stop = (flags >> kObjectPlayModeShift) == 1;
        }
        if (stop) {
            // Holds the last pose at full weight, then disables the track. This must precede the
            // holder's callback: if that starts another animation, currentTrack changes and a
            // later stop would hit the new one.
            animController->SetTrackEnable(currentTrack, true);
            animController->SetTrackPosition(currentTrack, currentPeriod);
            animController->SetTrackSpeed(currentTrack, 1);
            animController->SetTrackWeight(currentTrack, 1);
            const HRESULT hr = animController->SetTrackEnable(currentTrack, false);
            if (FAILED(hr)) {
                LogResult("D3DObject::ResetAnimation", hr);
            }
            trackActive[currentTrack] = 0;
        }
    }
    if (static_cast<std::int32_t>(track) != currentTrack) {
        trackActive[track] = 0;
    }
    DSSound* sound = nullptr;
    if (callbackData != nullptr && eventTables) {
        for (auto& [tableName, table] : *eventTables) {
            for (std::size_t e = 0; e < table.events.size(); ++e) {
                if (&table.words[e * 2] == callbackData && table.events[e].kind == 0) {
                    sound = table.events[e].sound;
                }
            }
        }
    }
    // A sound event does not reach the callback, even with the device closed. The end key and
    // events without a sound do.
    if (sound != nullptr) {
        std::lock_guard guard(SoundLock());
        if (SoundDeviceOpen()) {
            sound->Play(0);
        }
    } else if (eventCallback != nullptr) {
        eventCallback(this, setName.c_str(), callbackData, eventUserValue);
    }
    set->Release();
}

// Needs source.animController and copy.frameRoot to be set. Registering the copy's frames by name
// makes the clone write to them rather than to the source's frames.
HRESULT CloneController(const D3DObject& source, D3DObject& copy)
{
    ID3DXAnimationController* from = source.animController;
    HRESULT hr = from->CloneAnimationController(from->GetMaxNumAnimationOutputs(), from->GetMaxNumAnimationSets(),
                                               from->GetMaxNumTracks(), from->GetMaxNumEvents(), &copy.animController);
    if (SUCCEEDED(hr)) {
        hr = D3DXFrameRegisterNamedMatrices(copy.frameRoot, copy.animController);
    }
    if (FAILED(hr)) {
        return hr;
    }
    for (std::uint32_t track = 0; track < copy.animController->GetMaxNumTracks(); ++track) {
        copy.animController->SetTrackEnable(track, false);
    }
    // A handler keeps its owner, so the copy needs its own or its events would reach the source.
    if (source.callbackHandler) {
        copy.callbackHandler = std::make_unique<D3DObjectHandler>(&copy);
    }
    return S_OK;
}

// Copying the map runs the table's copy constructor, which takes the sound references.
void CopyEventTables(const D3DObject& source, D3DObject& copy)
{
    if (source.eventTables) {
        copy.eventTables = std::make_unique<std::map<std::string, ModelEventTable>>(*source.eventTables);
    }
}
