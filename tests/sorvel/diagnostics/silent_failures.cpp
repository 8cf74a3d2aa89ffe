// A program that makes the library's silent failures happen, one after the
// other, and ends with a texture slot out of range. It prints what a
// program can see of them on its own.
#include <cstdio>

#include "sorvel/sorvel.h"

int main() {
  TEXTURELOADID("stoneblocks.bmp", 1);  // before the window: no GL context yet
  OGLWINDOWSETTING(FILECURSOR, "missing.cur", GENERIC, "");
  CREATEOGLWINDOW("Silent failures", 320, 240, 32, false);
  SETGLLIGHT(0, 0.0f, 0.0f, 1.0f, 0.0f);  // a light's number, not its name GL_LIGHT0
  TEXTURELOADID("nope.bmp", 5);
  const DWORD error = GetLastError();
  TEXTURELOADTGAID("nope.tga", 5);
  std::printf("error %u; BMP slots 1 and 5 hold %u and %u; TGA slot 5 holds %u\n", static_cast<unsigned>(error),
              TEXTUREID2[1], TEXTUREID2[5], TEXTURETGA2[5].TEXID);
  std::fflush(stdout);
  TEXTURELOADID("nope.bmp", 600);
  std::printf("not reached\n");
  return 0;
}
