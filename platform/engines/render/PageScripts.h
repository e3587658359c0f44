#pragma once
// The scripts a render runs in the page. Only the hooks run in the page's own world,
// since they must see its timers; the text is read from a world of our own.

namespace bh::render {

// Added to every document before its scripts run: wraps the timers, so that a poll can
// ask when the next one is due, and takes WebRTC away.
extern const char kPageHooks[];
// Evaluates, in the page's world, to {next, ran}: milliseconds until the earliest pending
// timeout (-1 when none) and how many ran since the last poll.
extern const char kTimerPoll[];
// function (limit, ...closedShadowRoots): the frame's displayed text, at most limit
// characters, each frame element in it as U+E000, its number, U+E001.
extern const char kDisplayedText[];
// Scrolls to the end of the page once, for lists loaded when they come into view.
extern const char kScrollToEnd[];

}  // namespace bh::render
