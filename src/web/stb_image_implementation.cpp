// The browser build compiles stb_image itself (on the desktop Debian's libstb provides it).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
