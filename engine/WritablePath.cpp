/*
 * Passes on the director's writable path and closes a non-empty directory with a slash.
 */
#include "engine/WritablePath.h"

#include "engine/Director.h"

namespace engine {

const std::string& getWritablePath() { return Director::getInstance().getWritablePath(); }

std::string asDirectory(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace engine
