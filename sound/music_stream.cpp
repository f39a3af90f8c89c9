#include "sound/music_stream.h"

#include "base/file.h"
#include "base/localized_path.h"
#include "platform/audio/decoders.h"
#include "platform/clock.h"
#include "platform/file_kind.h"
#include "platform/fs.h"
#include "platform/win/window_system.h"
#include "sound/sound_device.h"
#include "sound/volume_channels.h"
#include "sound/volume_law.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace platform::audio;
namespace win = rothmel::win;

std::atomic<HWND> music_window{nullptr};
std::atomic<std::int32_t> music_enabled{0};
std::atomic<std::int32_t> music_playing{0};
std::atomic<std::int32_t> music_paused{0};
std::atomic<std::int32_t> music_mode{1};
std::atomic<std::int32_t> music_target{10000};
std::atomic<std::int32_t> music_level{10000};
std::atomic<std::int32_t> music_cap{10000};
std::atomic<std::uint32_t> music_start_time{0};

namespace {

constexpr std::uint32_t kRingMask = kMusicRingBytes - 1;
constexpr std::uint32_t kMinimumFill = 0x8000;
constexpr auto kStreamPeriod = std::chrono::milliseconds(100);
// How long a worker may take to answer a request to finish.
constexpr auto kPlayWait = std::chrono::milliseconds(1000);
constexpr auto kStopWait = std::chrono::milliseconds(4000);
constexpr auto kDestroyWait = std::chrono::milliseconds(1000);
constexpr char kMusicClass[] = "MUSIC";
// The first read of a piece; most headers end long before.
constexpr std::uint64_t kHeadBytes = 4096;

// Fade state: main thread only.
float fadeStep = 0.0f;
float fadeAccumulator = 0.0f;

// What one worker shares with the window. The worker holds it too, so a worker that overran
// its stop and was let go never touches freed state.
struct worker_control_t {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    bool done = false;
    bool abandoned = false;  // let go after overrunning a stop: it leaves the shared state alone
    std::u16string name;
};

struct music_worker_t {
    // A worker still running at exit is asked to finish and waited for a bounded time.
    ~music_worker_t();

    std::thread thread;
    std::shared_ptr<worker_control_t> control = std::make_shared<worker_control_t>();
};

music_worker_t& Worker()
{
    static music_worker_t worker;
    return worker;
}

// The piece's DSSound and whether it loops; guarded by the sound lock.
DSSound* musicSound = nullptr;

// The piece's attenuation at a level (0 .. 10000) under the cap and the music volume channels.
std::int32_t MusicAttenuation(std::int32_t level)
{
    const double capped = std::min<std::int32_t>(level, music_cap) / 10000.0;
    return LinearToAttenuation(capped * rothmel::sound::music_channel_factor());
}
bool musicLooping = false;

// One part of a piece: the data of a wave file, read in order from the disk or, for a file
// inside the archives, from memory.
class music_part_t {
public:
    bool Open(const std::u16string& name)
    {
        ResolvedPath path;
        ResolveLocalizedPath(path, name, nullptr);
        ArchiveFindData found;
        std::uint32_t where = kFoundOnDisk;
        if (!LocateFile(path.path, &found, &where, true)) {
            return false;
        }
        std::vector<std::uint8_t> head;
        if (where == kFoundOnDisk) {
            // The stream's worker is waited for a bounded time: a never-ending read cannot
            // hold up the game.
            if (!file_.open(found.name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_ANY_FILE_KIND) ||
                !ReadHead(found.size, head)) {
                return false;
            }
        } else {
            memory_ = ReadWholeFile(path, &memorySize_, 0);
            if (!memory_) {
                return false;
            }
            head.assign(memory_.get(), memory_.get() + memorySize_);
        }
        wave_layout_t layout;
        std::string error;
        if (!ParseWaveHeader(head, found.size, layout, error)) {
            LogWaveError(name, error);
            return false;
        }
        dataOffset_ = layout.dataOffset;
        size_ = layout.dataSize;
        return Rewind();
    }

    std::uint32_t Size() const { return size_; }

    bool Seek(std::uint32_t position)
    {
        position_ = std::min(position, size_);
        return memory_ || file_.seek64(static_cast<std::int64_t>(dataOffset_) + position_);
    }
    bool Rewind() { return Seek(0); }

    // Up to `bytes` of the part's data; what the file cannot give is left to the caller.
    std::uint32_t Read(std::uint8_t* out, std::uint32_t bytes)
    {
        bytes = std::min(bytes, size_ - position_);
        std::uint32_t got = 0;
        if (memory_) {
            const std::uint64_t start = static_cast<std::uint64_t>(dataOffset_) + position_;
            if (start < memorySize_) {
                got = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, memorySize_ - start));
                std::memcpy(out, memory_.get() + start, got);
            }
        } else if (!file_.read(out, bytes, got)) {
            got = 0;
        }
        position_ += got;
        return got;
    }

private:
    // The file's start up to its data, however long the chunks before it are.
    bool ReadHead(std::uint64_t fileSize, std::vector<std::uint8_t>& head)
    {
        std::uint64_t wanted = std::min<std::uint64_t>(fileSize, kHeadBytes);
        while (head.size() < wanted) {
            const std::size_t at = head.size();
            head.resize(static_cast<std::size_t>(wanted));
            std::uint32_t got = 0;
            if (!file_.read(head.data() + at, static_cast<std::uint32_t>(wanted - at), got)) {
                return false;
            }
            head.resize(at + got);
            if (got < wanted - at) {
                break;
            }
            const std::uint64_t needed = WaveHeaderLength(head, fileSize);
            wanted = needed > head.size() ? std::min(fileSize, std::max<std::uint64_t>(needed, head.size() * 2)) : 0;
        }
        return true;
    }

    _CFile file_;
    local_bytes_t memory_;
    std::uint32_t memorySize_ = 0;
    std::uint32_t dataOffset_ = 0;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
};

// The worker's own stream state.
struct stream_t {
    std::int32_t mode = 0;
    std::unique_ptr<music_part_t> current = std::make_unique<music_part_t>();
    std::unique_ptr<music_part_t> second;
    std::uint32_t partSize = 0;
    std::uint32_t readPosition = 0;
    std::uint32_t writePosition = 0;
    bool ended = false;

    // The end of the current part: stop, chain the second part or loop.
    void EndOfPart()
    {
        readPosition = 0;
        if (mode == 0) {
            ended = true;
        } else if (mode == 2 && second) {
            current = std::move(second);
            partSize = current->Size();
            current->Rewind();
        } else {
            current->Rewind();
        }
        // An empty part would never advance.
        if (partSize == 0) {
            ended = true;
        }
    }

    void FillRegion(std::uint8_t* out, std::uint32_t bytes)
    {
        while (bytes > 0) {
            if (ended) {
                std::memset(out, 0, bytes);
                return;
            }
            const std::uint32_t left = partSize - readPosition;
            const std::uint32_t take = std::min(bytes, left);
            const std::uint32_t got = current->Read(out, take);
            // A file shorter than its header says plays silence for the missing bytes.
            std::memset(out + got, 0, take - got);
            out += take;
            bytes -= take;
            readPosition += take;
            if (readPosition >= partSize) {
                EndOfPart();
            }
        }
    }
};

// The name of the second part: the character before the extension moved on by one ("a" to "b").
std::u16string SecondPartName(std::u16string name)
{
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0) {
        ++name[dot - 1];
    }
    return name;
}

bool StopRequested(worker_control_t& control)
{
    std::lock_guard guard(control.lock);
    return control.stop;
}

bool Abandoned(worker_control_t& control)
{
    std::lock_guard guard(control.lock);
    return control.abandoned;
}

bool WaitForStop(worker_control_t& control, std::chrono::milliseconds period)
{
    std::unique_lock guard(control.lock);
    return control.wake.wait_for(guard, period, [&] { return control.stop; });
}

// Stops and releases the piece's sound when it is still this worker's.
void ReleaseMusicSound(DSSound* sound)
{
    std::lock_guard guard(SoundLock());
    if (musicSound != sound) {
        return;
    }
    if (directSound != nullptr && directSound->Contains(sound)) {
        sound->Stop();
        sound->Release();
    }
    musicSound = nullptr;
}

// The ring bytes free to write now, 0 when nothing streams; under the sound lock, so the sound
// lives while it is asked. False when the sound is gone.
bool FreeBytes(const stream_t& stream, DSSound* sound, std::uint32_t& cursor, std::uint32_t& free)
{
    std::lock_guard guard(SoundLock());
    if (directSound == nullptr || !directSound->Contains(sound)) {
        return false;
    }
    free = 0;
    const std::uint32_t status = sound->GetStatus();
    cursor = 0;
    sound->GetCurrentPosition(cursor);
    if ((status & DSBSTATUS_PLAYING) == 0 || (stream.partSize < kMusicRingBytes && stream.mode != 2)) {
        return true;
    }
    free = (cursor - stream.writePosition) & kRingMask;
    if (free < kMinimumFill) {
        free = 0;
    }
    return true;
}

// Copies read data into the ring at the write position. False when the sound is gone.
bool WriteRing(stream_t& stream, DSSound* sound, const std::vector<std::uint8_t>& bytes, std::uint32_t cursor)
{
    std::lock_guard guard(SoundLock());
    if (directSound == nullptr || !directSound->Contains(sound)) {
        return false;
    }
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    const auto size = static_cast<std::uint32_t>(bytes.size());
    if (FAILED(sound->buffer->Lock(stream.writePosition, size, &first, &firstBytes, &second, &secondBytes))) {
        return true;
    }
    std::memcpy(first, bytes.data(), firstBytes);
    if (second != nullptr) {
        std::memcpy(second, bytes.data() + firstBytes, secondBytes);
    }
    sound->buffer->Unlock(first, firstBytes, second, secondBytes);
    stream.writePosition = cursor;
    return true;
}

// The piece's sound with its first buffer-full; the file is decoded before the sound lock is taken.
DSSound* StartSound(const std::u16string& name, std::int32_t mode, const stream_t& stream, std::uint32_t bufferSize)
{
    wave_data_t wave;
    if (FAILED(DecodeWaveData(name, bufferSize, 1.0, wave))) {
        return nullptr;
    }
    std::lock_guard guard(SoundLock());
    DSSound* sound = nullptr;
    if (directSound == nullptr ||
        FAILED(directSound->CreateWaveBuffer(name, wave, platform::audio::DSBCAPS_CTRLVOLUME, sound))) {
        return nullptr;
    }
    musicSound = sound;
    musicLooping = mode != 0 || bufferSize != stream.partSize;
    sound->SetVolume(MusicAttenuation(music_level));
    return sound;
}

// Streams the piece until asked to stop; disk reads happen outside the sound lock.
void Stream(worker_control_t& control, stream_t& stream, DSSound* sound)
{
    std::vector<std::uint8_t> bytes;
    while (!WaitForStop(control, kStreamPeriod)) {
        std::uint32_t cursor = 0;
        std::uint32_t free = 0;
        if (!FreeBytes(stream, sound, cursor, free)) {
            return;
        }
        if (free == 0) {
            continue;
        }
        bytes.resize(free);
        stream.FillRegion(bytes.data(), free);
        // A stop that came during the read may have taken the sound away meanwhile.
        if (StopRequested(control) || !WriteRing(stream, sound, bytes, cursor)) {
            return;
        }
    }
}

void RunWorker(std::shared_ptr<worker_control_t> control, std::u16string name, std::int32_t mode)
{
    stream_t stream;
    stream.mode = mode;
    DSSound* sound = nullptr;
    if (stream.current->Open(name) && stream.current->Size() != 0) {
        stream.partSize = stream.current->Size();
        const std::uint32_t bufferSize =
            (stream.partSize > kRingMask || mode == 2) ? kMusicRingBytes : stream.partSize;
        sound = StartSound(name, mode, stream, bufferSize);
        if (sound != nullptr) {
            stream.readPosition = std::min(bufferSize, stream.partSize);
            stream.writePosition = stream.readPosition < kMusicRingBytes ? stream.readPosition : 0;
            stream.current->Seek(stream.readPosition);
        }
    }
    if (sound != nullptr) {
        if (mode == 2) {
            name = SecondPartName(name);
            stream.second = std::make_unique<music_part_t>();
            if (!stream.second->Open(name)) {
                stream.second.reset();
            }
        }
        {
            std::lock_guard guard(SoundLock());
            if (music_paused == 0 && musicSound == sound) {
                sound->Play(musicLooping ? DSBPLAY_LOOPING : 0);
                music_start_time = timeGetTime();
            }
        }
        {
            std::lock_guard guard(control->lock);
            control->name = name;
        }
        if (!Abandoned(*control)) {
            music_playing = 1;
        }
        Stream(*control, stream, sound);
        if (!Abandoned(*control)) {
            ReleaseMusicSound(sound);
        }
    }
    std::lock_guard guard(control->lock);
    if (!control->abandoned) {
        music_playing = 0;
    }
    control->done = true;
    control->wake.notify_all();
}

// Asks the worker to finish and waits for it at most `bound`; it looks at the request at least
// every 100 ms unless a read hangs. False when it still runs.
bool StopWorker(music_worker_t& worker, std::chrono::milliseconds bound)
{
    if (!worker.thread.joinable()) {
        return true;
    }
    worker_control_t& control = *worker.control;
    std::unique_lock guard(control.lock);
    control.stop = true;
    control.wake.notify_all();
    music_playing = 0;
    if (!control.wake.wait_for(guard, bound, [&] { return control.done; })) {
        return false;
    }
    guard.unlock();
    worker.thread.join();
    return true;
}

// Lets an overrunning worker go: it ends by itself once its read returns, touching only what it
// holds. The next worker gets fresh shared state.
void AbandonWorker(music_worker_t& worker)
{
    {
        std::lock_guard guard(worker.control->lock);
        worker.control->abandoned = true;
    }
    worker.thread.detach();
    worker.control = std::make_shared<worker_control_t>();
}

// The piece's sound is taken off at once (a stop the worker did not answer in time).
void ForceMusicOff()
{
    std::lock_guard guard(SoundLock());
    if (musicSound != nullptr && directSound != nullptr && directSound->Contains(musicSound)) {
        musicSound->Stop();
        musicSound->Release();
    }
    musicSound = nullptr;
}

music_worker_t::~music_worker_t()
{
    if (!StopWorker(*this, kDestroyWait)) {
        AbandonWorker(*this);
    }
}

void OnPlay(std::int32_t mode, const char16_t* name)
{
    if (music_enabled == 0 || name == nullptr) {
        return;
    }
    if (music_playing != 0 && rothmel::platform::ToUpperText(GetMusicName()) == rothmel::platform::ToUpperText(name)) {
        return;
    }
    // A worker that does not finish in time keeps playing; the request is dropped.
    if (!StopWorker(Worker(), kPlayWait)) {
        return;
    }
    music_mode = mode;
    music_worker_t& worker = Worker();
    worker.control = std::make_shared<worker_control_t>();
    worker.thread = std::thread(RunWorker, worker.control, std::u16string(name), mode);
}

void OnStop()
{
    if (!StopWorker(Worker(), kStopWait)) {
        ForceMusicOff();
        AbandonWorker(Worker());
    }
    music_playing = 0;
    music_paused = 0;
    music_start_time = 0;
}

void OnPause(bool pause)
{
    std::lock_guard guard(SoundLock());
    if (music_playing != 0 && static_cast<std::int32_t>(pause) != music_paused && musicSound != nullptr) {
        if (pause) {
            musicSound->Stop();
        } else {
            musicSound->Play(musicLooping ? DSBPLAY_LOOPING : 0);
        }
    }
    music_paused = pause ? 1 : 0;
    if (music_start_time == 0) {
        music_start_time = timeGetTime();
    }
}

void OnVolume(std::int32_t volume)
{
    music_level = volume;
    std::lock_guard guard(SoundLock());
    if (musicSound != nullptr) {
        musicSound->SetVolume(MusicAttenuation(volume));
    }
}

void OnFadeTick(HWND window)
{
    fadeAccumulator += fadeStep;
    std::int32_t value = static_cast<std::int32_t>(fadeAccumulator);
    const std::int32_t target = music_target;
    if ((fadeStep >= 0 && value > target) || (fadeStep < 0 && value < target)) {
        value = target;
    }
    music_level = value;
    win::SendMessage(window, WM_MUSIC_VOLUME, static_cast<WPARAM>(value), 0);
    if (value == target) {
        fadeStep = 0.0f;
        win::KillTimer(window, kMusicFadeTimer);
    }
}

LRESULT MusicWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MUSIC_PLAY:
        OnPlay(static_cast<std::int32_t>(wParam), reinterpret_cast<const char16_t*>(lParam));
        return 0;
    case WM_MUSIC_STOP:
        OnStop();
        return 0;
    case WM_MUSIC_PAUSE:
        OnPause(wParam != 0);
        return 0;
    case WM_MUSIC_VOLUME:
        OnVolume(static_cast<std::int32_t>(wParam));
        return win::DefWindowProc(window, message, wParam, lParam);
    case WM_MUSIC_POSITION:
        if (music_playing != 0 && music_paused == 0 && music_start_time != 0) {
            return static_cast<LRESULT>(timeGetTime() - music_start_time);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kMusicFadeTimer) {
            OnFadeTick(window);
        }
        return 0;
    case WM_DESTROY:
        if (!StopWorker(Worker(), kDestroyWait)) {
            AbandonWorker(Worker());
        }
        music_playing = 0;
        return 0;
    default:
        return win::DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

HWND CreateMusicWindow(HWND owner)
{
    if (directSound == nullptr) {
        return nullptr;
    }
    win::RegisterClass({kMusicClass, MusicWindowProc, 0});
    HWND window = win::CreateWindowEx(0, kMusicClass, u"", 0, 0, 0, 0, 0, owner);
    if (window != nullptr) {
        music_enabled = 1;
        music_playing = 0;
        music_target = 10000;
        music_level = 10000;
        music_window = window;
    }
    return window;
}

void DestroyMusicWindow()
{
    HWND window = music_window.exchange(nullptr);
    if (window != nullptr) {
        win::DestroyWindow(window);
    }
}

std::u16string GetMusicName()
{
    worker_control_t& control = *Worker().control;
    std::lock_guard guard(control.lock);
    return control.name;
}

void PlayMusic(std::int32_t mode, const std::u16string& fileName)
{
    if (HWND window = music_window; window != nullptr) {
        win::SendMessage(window, WM_MUSIC_PLAY, static_cast<WPARAM>(mode), reinterpret_cast<LPARAM>(fileName.c_str()));
    }
}

void StopMusic()
{
    HWND window = music_window;
    if (window == nullptr) {
        return;
    }
    fadeStep = 0.0f;
    win::KillTimer(window, kMusicFadeTimer);
    win::SendMessage(window, WM_MUSIC_STOP, 0, 0);
    win::SendMessage(window, WM_MUSIC_VOLUME, static_cast<WPARAM>(music_target.load()), 0);
}

void PauseMusic(bool pause)
{
    if (HWND window = music_window; window != nullptr) {
        win::SendMessage(window, WM_MUSIC_PAUSE, pause ? 1 : 0, 0);
    }
}

void FadeMusicTo(std::int32_t milliseconds, std::int32_t target)
{
    HWND window = music_window;
    if (window == nullptr || music_enabled == 0) {
        return;
    }
    music_target = target;
    std::int32_t steps = milliseconds / 50;
    if (steps <= 0) {
        steps = 1;
    }
    fadeStep = static_cast<float>(target - music_level) / static_cast<float>(steps);
    fadeAccumulator = static_cast<float>(music_level);
    win::SetTimer(window, kMusicFadeTimer, 50, nullptr);
}

void ApplyMusicChannels()
{
    std::lock_guard guard(SoundLock());
    if (musicSound != nullptr) {
        musicSound->SetVolume(MusicAttenuation(music_level));
    }
}

void SetMusicVolume(std::int32_t volume)
{
    music_target = volume;
    if (HWND window = music_window; window != nullptr) {
        win::SendMessage(window, WM_MUSIC_VOLUME, static_cast<WPARAM>(volume), 0);
    }
}

std::uint32_t GetMusicPosition()
{
    HWND window = music_window;
    return window != nullptr ? static_cast<std::uint32_t>(win::SendMessage(window, WM_MUSIC_POSITION, 0, 0)) : 0;
}
