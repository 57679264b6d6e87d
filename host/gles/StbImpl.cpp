// The one translation unit holding stb_image and stb_truetype, which build everywhere the
// renderer runs (WebAssembly too, where neither libpng nor FreeType is at hand).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
