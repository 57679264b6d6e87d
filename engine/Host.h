// The application that hosts the game on a mobile platform (billing, video ads). The game
// asks it for things by naming one of its static methods; the answers come back later
// through the game's own callbacks, on the host's thread. Without a host a call does nothing.
#pragma once

namespace engine {

class Host {
public:
    virtual ~Host() = default;
    // Calls the host's static method `name`, which takes no arguments and returns nothing.
    virtual void callStaticMethod(const char* name) = 0;
};

// Set before the game is launched; nullptr detaches.
void setHost(Host* host);
Host* getHost();
// From the game thread only.
void callHostMethod(const char* name);

}  // namespace engine
