// A textured, lit box under the mouse camera, with a status bar of two
// parts. Drag with the left button to turn the box, with the right button to
// move it nearer or farther; Escape or the close box ends the program.
//   lit_box [PICTURE.bmp]
// The picture (default: stoneblocks.bmp, one of the demo's) is read from
// the working directory. If the box stays grey, run it with SORVEL_DEBUG=1
// to learn why the picture did not load.
#include <cstdio>

#include "sorvel/sorvel.h"

int main(int argc, char** argv) {
  const char* picture = argc > 1 ? argv[1] : "stoneblocks.bmp";

  // The status bar's parts end at these right edges, in pixels; -1 runs the
  // last one to the bar's end. Set them before the window is made.
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 2;
  STATUSITEM[1] = 260;
  STATUSITEM[2] = -1;

  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("Sorvel lit box", 800, 600, 32, false);

  // From here on the GL context is current: set-up, light and textures need it.
  OPENGL_INIT(100.0, 0.0, 0.15, 0.15, 0.25);
  SETGLREFRACTIVE();                              // back faces are not drawn
  SETGLLIGHT(GL_LIGHT0, 0.0f, 0.0f, 1.0f, 0.0f);  // light 0 on; it is placed anew in every frame
  TEXTURELOADID(picture, 0);                      // BMP slot 0
  SendMessageA(HSTATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Left drag turns, right drag moves"));

  do {
    SETGLMSG();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The view, in this order: the program's fixed transforms, then the
    // mouse camera (the left drag's angles XROT and YROT, the right drag's
    // DEPTH; speed 1 is half a degree per pixel), then the scene's own turn.
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -8.0f);
    SETGLMOUSEMOVE(GL_M0, 1);
    glRotatef(30.0f, 1.0f, 1.0f, 0.0f);

    // Placed after the view, light 0 shines from the box's upper right
    // front and turns with it. Its point marks the direction with one pixel.
    PUTGLPOINTLIGHT(GL_LIGHT0, 1.0f, 1.0f, 2.0f, 3.0f, 0.0f);

    // A box 3 units wide around the origin, the picture twice across each face.
    TEXTURESELECTID(0);
    CUBO(0.0f, 0.0f, 0.0f, -1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f, 2.0f);

    // The second part shows the camera; the bar repaints only when the text changes.
    char text[64];
    std::snprintf(text, sizeof text, "turned %.0f, %.0f degrees; distance %.1f", XROT, YROT, 8.0f + DEPTH);
    SendMessageA(HSTATUS, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    SwapBuffers(DCWINDOW);
  } while (ACTIVE);
  DELETEOGLWINDOW();
  return 0;
}
