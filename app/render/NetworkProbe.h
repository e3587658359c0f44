#pragma once
// Scripts the helper runs in the page's own world: one counts the requests in flight, the
// other reads the displayed text and those counts from every same-origin frame.

namespace bh::render {

// Injected at document creation in every frame, before the page's scripts run.
extern const char kNetworkProbe[];
// Evaluates to {text, inflight, last}: last is the epoch time of the latest request start or end.
extern const char kPagePoll[];

}  // namespace bh::render
