// The global records as JSON, with the records' own field names and without node
// handles, so two runs can be inspected and compared.
#pragma once

#include <string>

namespace desktop {

// {"config": ..., "record": ... (without the backup copy), "vantplayer": [2], "mapblock": [32]}
std::string stateJson();
// Writes stateJson() to file; false with the reason.
bool writeStateJson(const std::string& file, std::string& error);

}  // namespace desktop
