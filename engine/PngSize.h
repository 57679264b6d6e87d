// The size a PNG file declares in its header, read without decoding the picture.
#pragma once

#include <string>

namespace engine {

// Width and height of a PNG file, each 1..16384; false when the file is no such PNG.
bool readPngSize(const std::string& path, int& width, int& height);

}  // namespace engine
