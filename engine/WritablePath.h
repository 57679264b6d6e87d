// The app's writable directory, where the profile and the match save live.
#pragma once

#include <string>

namespace engine {

// The backend's directory, asked once when the backend is set, always ending with a
// separator (a host may hand it over without one); empty when the backend has none.
const std::string& getWritablePath();

// dir with a final separator added when it lacks one; an empty dir stays empty.
std::string asDirectory(std::string dir);

}  // namespace engine
