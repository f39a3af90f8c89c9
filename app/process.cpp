/*
 * Keeps a shared list that processes enter in their constructor and leave in their destructor, and
 * hands frame updates and drawing to the entry at its end. UpdateProcesses drives a frame by
 * repeating UpdatePass until the name of the top process stays the same, while DrawTopProcess acts
 * once on whatever is then on top. The list holds plain pointers, so the destructor must take its
 * entry out or a dangling one would stay behind.
 */
#include "app/process.h"

#include <algorithm>

#include "base/debug_log.h"

CProcess::CProcess(const char* name) : name(name ? name : "")
{
    ProcessList().push_back(this);
}

CProcess::~CProcess()
{
    auto& list = ProcessList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
}

std::int32_t CProcess::Update(double) { return 1; }
std::int32_t CProcess::Draw() { return 1; }
std::int32_t CProcess::OnMessage(HWND, UINT, WPARAM, LPARAM) { return 1; }

void CProcess::Release()
{
    if (--refCount == 0) delete this;
}

std::vector<CProcess*>& ProcessList()
{
    static std::vector<CProcess*> list;
    return list;
}

// The search runs from the end so that the topmost of several equal names wins. With title, camp
// in the list, "camp" gives 2, and the caller takes index 1. A null name is looked up as the empty
// name.
std::size_t FindProcess(const char* name)
{
    const std::string_view wanted(name ? name : "");
    auto& list = ProcessList();
    for (std::size_t i = list.size(); i > 0; --i)
        if (list[i - 1]->name == wanted) return i;
    return 0;
}

CProcess* GetTopProcess()
{
    auto& list = ProcessList();
    return list.empty() ? nullptr : list.back();
}

CProcess* BringProcessToTop(CProcess* process)
{
    if (!process) return nullptr;
    auto& list = ProcessList();
    auto it = std::find(list.rbegin(), list.rend(), process);
    if (it == list.rend()) return nullptr;
    // The base of a reverse iterator lies one past its element, hence the step back. For A, B, C
    // and process B the rotation gives A, C, B.
    std::rotate(it.base() - 1, it.base(), list.end());
    return process;
}

bool IsTopProcessNamed(const char* name)
{
    CProcess* top = GetTopProcess();
    return top && top->name == std::string_view(name ? name : "");
}

namespace {

std::string TopName()
{
    CProcess* top = GetTopProcess();
    return top ? top->name : std::string();
}

void UpdatePass(double delta)
{
    auto& list = ProcessList();
    std::size_t found = FindProcess("SystemMenu");
    if (found != 0) {
        CProcess* menu = list[found - 1];
        // The list is a reference, so its size and second entry from the end are read as the
        // menu's Update left them. If the menu itself is that second entry, it is not updated
        // twice.
        if (menu->Update(delta) != 0 && list.size() >= 2) {
            CProcess* below = list[list.size() - 2];
            if (below != menu && below->updateEnabled) below->Update(delta);
        }
        return;
    }
    CProcess* top = GetTopProcess();
    if (top && top->updateEnabled) top->Update(delta);
}

}  // namespace

void UpdateProcesses(double delta)
{
    std::string remembered = TopName();
    for (int pass = 1;; ++pass) {
        UpdatePass(delta);
        // Names are compared as copies because the earlier top process may have been deleted
        // during the pass. Replacing it with another of the same name counts as no change.
        std::string now = TopName();
        if (now == remembered) return;
        if (pass == maxUpdatePasses) {
            DebugPrintf("UpdateProcesses: the top process changed on each of %d passes; now \"%s\"",
                        maxUpdatePasses, now.c_str());
            return;
        }
        remembered = now;
        // Later passes let a new top process run within this frame without counting the elapsed
        // time again.
        delta = 0.0;
    }
}

void DrawTopProcess()
{
    CProcess* top = GetTopProcess();
    if (top && top->drawEnabled) top->Draw();
}
