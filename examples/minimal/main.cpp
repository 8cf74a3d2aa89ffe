// The smallest Sorvel program: a window whose GL picture is cleared to dark
// grey, frame after frame, until Escape or the close box ends it.
#include "sorvel/sorvel.h"

int main() {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");                // arrow cursor, the system's icon
  CREATEOGLWINDOW("Sorvel minimal", 640, 480, 32, false);  // windowed, 640 x 480 with caption and frame
  OPENGL_INIT(100.0, 0.0, 0.2, 0.2, 0.2);                  // far plane 100; clear colour alpha, red, green, blue
  do {
    SETGLMSG();  // one waiting message, if any: input, Escape, close
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // draw here
    SwapBuffers(DCWINDOW);
  } while (ACTIVE);
  DELETEOGLWINDOW();
  return 0;
}
