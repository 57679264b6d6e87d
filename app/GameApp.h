// The application object: what launching, backgrounding and foregrounding mean to the game.
// Hosts do not call it; they make the calls of app/HostApi.h, which do.
#pragma once

class GameApp {
public:
    // Before the graphics context exists.
    void initGLContextAttrs();
    // Configures the view and shows the logo scene.
    bool applicationDidFinishLaunching();
    // Books and saves the host's credits and any owed profile save, stops the frame loop,
    // then pauses the music.
    void applicationDidEnterBackground();
    // Restarts the frame loop, then resumes the music.
    void applicationWillEnterForeground();
};
