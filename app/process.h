// The process scheduler: every screen of the game (title, story scene, camp, battle, staff roll,
// system menu, effect test) runs as a named process in one global list in creation order. The
// last entry is the top process: only it is updated (a system menu may let the one below run
// too), only it draws, and only it is offered window messages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

// Carries the virtual destructor for objects deleted through a base pointer.
class CVirtual {
public:
    virtual ~CVirtual() = default;
};

// Objects with identity: no copies, no assignment.
class CNonCopyable {
public:
    CNonCopyable(const CNonCopyable&) = delete;
    CNonCopyable& operator=(const CNonCopyable&) = delete;

protected:
    CNonCopyable() = default;
    ~CNonCopyable() = default;
};

class CProcess : public CVirtual, public CNonCopyable {
public:
    // Enters the process at the top of the list with one reference and both flags set.
    explicit CProcess(const char* name);
    // Leaves the list.
    ~CProcess() override;

    // Frame update with the frame time in seconds; the result matters only for the system menu
    // (nonzero lets the process below it run too).
    virtual std::int32_t Update(double delta);
    virtual std::int32_t Draw();
    // 0 consumes the message; nonzero lets normal handling go on.
    virtual std::int32_t OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const std::string& Name() const { return name; }

    // Owners' references: releasing the last one deletes the process.
    void AddRef() { ++refCount; }
    void Release();

    std::string name;
    std::int32_t refCount = 1;
    std::uint8_t updateEnabled = 1;
    std::uint8_t drawEnabled = 1;
};

// Bottom first; holds no ownership.
std::vector<CProcess*>& ProcessList();

// Position one past the topmost process of that name (exact byte comparison), or 0 (the bottom)
// when there is none.
std::size_t FindProcess(const char* name);
CProcess* GetTopProcess();
// Moves the process to the top keeping the others in order; null when it is not in the list.
CProcess* BringProcessToTop(CProcess* process);
bool IsTopProcessNamed(const char* name);

// The update of one frame; repeats with delta 0 while updates change the top process's name,
// at most maxUpdatePasses passes a frame (a further change is logged and left to the next frame).
inline constexpr int maxUpdatePasses = 16;
void UpdateProcesses(double delta);
// The top process draws when its drawEnabled is set.
void DrawTopProcess();
