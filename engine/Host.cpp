/*
 * Forwards named calls to one host pointer it never deletes, ignoring null names.
 */
#include "engine/Host.h"

namespace engine {

namespace {
Host* host = nullptr;
}

void setHost(Host* h) { host = h; }
Host* getHost() { return host; }

void callHostMethod(const char* name)
{
    if (host && name) host->callStaticMethod(name);
}

}  // namespace engine
