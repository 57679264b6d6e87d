/*
 * Passes the game's sound and message calls to JavaScript on the page. Sound names first go
 * through soundFile, so only the path of an existing file reaches the player. No playback state is
 * kept on this side.
 */
#include "host/web/WebServices.h"

#include <emscripten.h>
#include <sys/stat.h>


// The sound side lives in the page (page/game.js: Module.sound), which decodes the pack's
// files from the virtual file system once and plays them through one AudioContext.
EM_JS(void, jsPlayEffect, (const char* path), { Module.sound && Module.sound.effect(UTF8ToString(path)); });
// The guard makes the call do nothing while the page has no Module.sound.
EM_JS(void, jsStopEffects, (), { Module.sound && Module.sound.stopEffects(); });
EM_JS(void, jsPlayMusic, (const char* path, int loop), { Module.sound && Module.sound.music(UTF8ToString(path), !!loop); });
EM_JS(void, jsStopMusic, (), { Module.sound && Module.sound.stopMusic(); });
EM_JS(void, jsPauseMusic, (), { Module.sound && Module.sound.pauseMusic(); });
EM_JS(void, jsResumeMusic, (), { Module.sound && Module.sound.resumeMusic(); });
EM_JS(void, jsMessageBox, (const char* title, const char* text),
      { Module.page && Module.page.messageBox(UTF8ToString(title), UTF8ToString(text)); });

namespace web {

namespace {
constexpr const char* kAudioExtensions[] = {".wav", ".ogg", ".mp3"};

bool isFile(const std::string& path)
{
    struct stat st;
    // A directory also passes stat, so the mode check is needed.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::string soundFile(const char* name)
{
    if (!name || !*name) return std::string();
    std::string path = std::string(kAssetRoot) + name;
    if (isFile(path)) return path;
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/hit" has no extension to swap.
    if (dot == std::string::npos || dot < slash) return std::string();
    const std::string base = path.substr(0, dot);
    // The first match wins: with "hit.mp3" absent, "/assets/hit.wav" is tried before
    // "/assets/hit.ogg".
    for (const char* ext : kAudioExtensions)
        if (isFile(base + ext)) return base + ext;
    return std::string();
}

void WebServices::playEffect(const char* file)
{
    const std::string path = soundFile(file);
    if (!path.empty()) jsPlayEffect(path.c_str());
}

void WebServices::stopAllEffects() { jsStopEffects(); }

void WebServices::playMusic(const char* file, bool loop)
{
    const std::string path = soundFile(file);
    // An unresolved name, null and empty included, silences the current track, whereas playEffect
    // just skips it.
    if (path.empty()) jsStopMusic();
    else jsPlayMusic(path.c_str(), loop ? 1 : 0);
}

void WebServices::stopMusic() { jsStopMusic(); }
void WebServices::pauseMusic() { jsPauseMusic(); }
void WebServices::resumeMusic() { jsResumeMusic(); }

void WebServices::showMessageBox(const std::string& title, const std::string& text)
{
    jsMessageBox(title.c_str(), text.c_str());
}

}  // namespace web
