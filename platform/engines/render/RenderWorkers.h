#pragma once
#include <chrono>
#include <functional>

namespace bh {

// The threads that renders run on. A stopped render's thread outlives its renderer: it
// finishes off its browser (kill, reap, profile folder) without holding up the window, and
// the program waits for it, bounded, as it ends.
namespace RenderWorkers {

// Long enough for the slowest teardown of any platform's browser.
inline constexpr std::chrono::milliseconds kExitWait{20000};

// Runs work on a thread of its own, counted until work has returned and all it held is gone.
void Start(std::function<void()> work);
// Waits at most timeout for every render thread to end; whether they all did.
bool WaitIdle(std::chrono::milliseconds timeout);
// How many render threads are running.
int Running();

}  // namespace RenderWorkers

}  // namespace bh
