// The application object the host drives: launch, background and foreground.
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
