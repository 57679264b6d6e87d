// The calls a host makes to run the game, and the only ones: every host (desktop, headless,
// the simulator, Android's shared object, the benchmarks and the test fixtures) makes the same
// calls in the same order:
//
//   launch(backend)                 once, first
//   shownFrame() (or frame()) / touch() / background() / foreground()   as the platform reports them
//   end()                           once, last; a later launch() starts over
//
// Thread rule: every call comes from the one game thread, the thread that runs the frames
// (on Android the render thread), and no two calls ever overlap. A touch seen on another
// thread (a UI thread) is handed to the game thread and delivered there, between frames;
// calling touch() from the thread that saw it races the frame that is running. Only the
// shop's post* callbacks (state/ShopState.h) may come from other threads.
#pragma once

#include "engine/Backend.h"
#include "engine/Types.h"

namespace game {

// Resets every record and the director to the process-start state, binds the backend,
// creates its view and shows the logo. The backend must outlive end().
void launch(engine::Backend& backend);
// One frame: the host's mail, a pending scene, the updates; drawn unless draw is false
// (a host running the game faster than it shows it skips drawing the frames in between).
void frame(bool draw = true);
// The frame updates one shown frame takes: the pace of play chosen on the pause panel (1, 2
// or 4, kept in the settings file), 1 for anything else.
int pace();
// A host's own frame update: what it does before each one (the scripted touches due, a store's
// clock), then frame(draw) with the draw it is given (or true, to keep that picture), then
// what follows. False stops the run.
using FrameUpdate = bool (*)(void* host, bool draw);
// One shown frame at the pace of play: pace() frame updates, only the last one drawn (none
// when draw is false). update, when given, runs each of them instead of frame(); the first
// one that returns false ends the shown frame early and makes it return false. The game
// only ever counts frames, so a game played at any pace plays the same.
bool shownFrame(bool draw = true, FrameUpdate update = nullptr, void* host = nullptr);
// One touch in design coordinates (origin bottom left); it acts when the next frame runs.
void touch(engine::TouchPhase phase, int id, float x, float y);
// The app went out of sight: frames stop (the mail is still taken in), the music pauses.
void background();
// The app is back: frames run again, the music resumes.
void foreground();
// Tears the running scene and every texture down and lets go of the backend.
void end();

// What launch() starts with, without a backend: for a test or tool that runs part of the
// game without launching it (a match set up directly, a loader on its own).
void resetToLaunchDefaults();

}  // namespace game
