// The login test: asks the information service whether the stored account is valid, keeps the
// service's pairs and sets the logged-in flag. It runs on a thread of its own; the state it shares
// with the main thread is locked, and its pairs reach the shell's table on the main thread.
#pragma once
#include "launcher/login_reply.h"

#include <chrono>
#include <functional>

namespace rothmel::launcher {

struct LoginOutcome {
    bool connected = false;  // false: no reply (the player sees text 167)
    LoginReply reply;
};

// The test itself, on the calling thread.
LoginOutcome RunLoginTest();

// Starts the test on its own thread; `done` runs there when it ends. False when one runs.
bool StartLoginTest(std::function<void(const LoginOutcome&)> done);
bool LoginTestRunning();
// True when no test runs by the end of the wait.
bool WaitForLoginTest(std::chrono::milliseconds limit);
// Main thread: hands the pairs of a finished test to the shell's table (FindLoginParam).
void CollectLoginPairs();
// Waits for a running test at the end of the program.
void EndLoginTest();

bool LoggedIn();
void ClearLoggedIn();

} // namespace rothmel::launcher
