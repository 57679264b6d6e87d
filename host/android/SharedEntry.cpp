// Entry points of the game as a shared object (libtradavoro.so): a mobile host creates its
// backend and makes the calls of app/HostApi.h through these, in that order, all from its
// game thread (the render thread): never two at once, and a touch seen on the UI thread is
// queued there and delivered from the game thread.
#include "app/HostApi.h"

#define TRADAVORO_EXPORT extern "C" __attribute__((visibility("default")))

// First: binds the backend (which must outlive tradavoroEnd), creates its view, shows the logo.
TRADAVORO_EXPORT void tradavoroLaunch(engine::Backend* backend)
{
    if (backend) game::launch(*backend);
}
// One shown frame at the pace of play (the pause panel's Speed): 1, 2 or 4 frame updates,
// the last one drawn.
TRADAVORO_EXPORT void tradavoroFrame() { game::shownFrame(); }
// phase: 0 began, 1 moved, 2 ended, 3 cancelled; anything else is ignored.
TRADAVORO_EXPORT void tradavoroTouch(int phase, int id, float x, float y)
{
    if (phase < 0 || phase > 3) return;
    game::touch(static_cast<engine::TouchPhase>(phase), id, x, y);
}
// The activity went to the background: frames stop, the music pauses.
TRADAVORO_EXPORT void tradavoroBackground() { game::background(); }
// The activity is back: frames run again, the music resumes.
TRADAVORO_EXPORT void tradavoroForeground() { game::foreground(); }
// Last: tears the running scene and every texture down before the host's backend goes away.
TRADAVORO_EXPORT void tradavoroEnd() { game::end(); }
