// Sound effects (played once) and one background music track.
#pragma once

#include <string>

namespace engine {

// File names are plain C strings so that playing a sound during a match never allocates.
struct Audio {
    static void playEffect(const char* file);
    static void stopAllEffects();
    static void playBackgroundMusic(const char* file, bool loop);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
};

// Modal message box of the platform.
void messageBox(const std::string& text, const std::string& title);

}  // namespace engine
