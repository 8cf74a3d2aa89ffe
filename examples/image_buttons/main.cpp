// Three shaped image buttons over a lit solid. The round button changes the
// solid's colour, the star its shape, and the ring, whose hole shows the
// scene behind it, starts and stops its spin. A button shows its hover
// picture under the mouse and its pressed picture while held; a click
// reaches the program through GETINPUTCOMMAND. Escape or the close box ends
// the program.
//   image_buttons [PICTURE-FOLDER]
// The pictures (roundN.BMP, roundH.BMP, roundP.BMP, the same for star and
// ring) are drawn at build time by make_button_pictures into the folder of
// the program, where it looks for them unless told another. If a button
// stays a grey rectangle, run it with SORVEL_DEBUG=1 to learn why its
// pictures did not load.
#include <filesystem>
#include <string>

#include "sorvel/sorvel.h"

namespace {

// The buttons' control identifiers: a click arrives as WM_COMMAND with the
// identifier in wParam and 0 in lParam.
constexpr int kColourButton = 101;
constexpr int kShapeButton = 102;
constexpr int kSpinButton = 103;

constexpr GLfloat kColours[][3] = {{0.95f, 0.45f, 0.3f}, {0.2f, 0.7f, 0.75f}, {0.95f, 0.8f, 0.25f}, {0.6f, 0.4f, 0.9f}};
constexpr int kColourCount = sizeof kColours / sizeof kColours[0];
enum Solid { kBox, kPyramid, kDiamond, kSolidCount };

int g_colour = 0;
int g_solid = kBox;
bool g_spinning = false;
float g_angle = 30.0f;

LRESULT on_command(HWND, UINT, WPARAM wparam, LPARAM lparam) {
  if (lparam != 0) return 0;  // a control's notice, not a button's click
  switch (LOWORD(wparam)) {
    case kColourButton:
      g_colour = (g_colour + 1) % kColourCount;
      break;
    case kShapeButton:
      g_solid = (g_solid + 1) % kSolidCount;
      break;
    case kSpinButton:
      g_spinning = !g_spinning;
      break;
    default:
      break;
  }
  return 0;
}

// A button at (x, y) of the window's client area, of the pictures BMPTYPE
// names at this moment; it takes the normal picture's size and shape.
void make_button(const std::filesystem::path& pictures, const char* name, int id, int x, int y) {
  BMPTYPE = (pictures / name).string();
  CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, x, y, 0, 0, HWINDOW,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// One lit triangle, corners counter-clockwise seen from outside.
void triangle(const GLfloat* a, const GLfloat* b, const GLfloat* c) {
  FINDNORMAL(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
  glNormal3d(FNORMAL[1], FNORMAL[2], FNORMAL[3]);
  glVertex3fv(a);
  glVertex3fv(b);
  glVertex3fv(c);
}

// Triangles from a fan of side corners around an apex: `ring` corners
// counter-clockwise seen from the apex.
void fan(const GLfloat* apex, const GLfloat (*ring)[3], int count) {
  for (int i = 0; i < count; ++i) triangle(apex, ring[i], ring[(i + 1) % count]);
}

void draw_solid() {
  // Corners counter-clockwise seen from above: the sides of a fan around a
  // top apex. Their reverse order closes a solid from below.
  static constexpr GLfloat kBase[4][3] = {{-1.2f, -1, 1.2f}, {1.2f, -1, 1.2f}, {1.2f, -1, -1.2f}, {-1.2f, -1, -1.2f}};
  static constexpr GLfloat kUnder[4][3] = {{-1.2f, -1, -1.2f}, {1.2f, -1, -1.2f}, {1.2f, -1, 1.2f}, {-1.2f, -1, 1.2f}};
  static constexpr GLfloat kWaist[4][3] = {{-1.3f, 0, 1.3f}, {1.3f, 0, 1.3f}, {1.3f, 0, -1.3f}, {-1.3f, 0, -1.3f}};
  static constexpr GLfloat kWaistUnder[4][3] = {{-1.3f, 0, -1.3f}, {1.3f, 0, -1.3f}, {1.3f, 0, 1.3f}, {-1.3f, 0, 1.3f}};
  static constexpr GLfloat kTop[3] = {0, 1.5f, 0};
  static constexpr GLfloat kBottom[3] = {0, -1.5f, 0};
  if (g_solid == kBox) {
    CUBO(0, 0, 0, -1.1f, -1.1f, -1.1f, 1.1f, 1.1f, 1.1f, 1);
    return;
  }
  glBegin(GL_TRIANGLES);
  if (g_solid == kPyramid) {
    fan(kTop, kBase, 4);
    triangle(kUnder[0], kUnder[1], kUnder[2]);
    triangle(kUnder[0], kUnder[2], kUnder[3]);
  } else {
    fan(kTop, kWaist, 4);
    fan(kBottom, kWaistUnder, 4);
  }
  glEnd();
}

// A checkered floor under the solid, lit from above: it shows through the ring.
void draw_floor() {
  glBegin(GL_QUADS);
  glNormal3f(0, 1, 0);
  for (int z = -6; z < 6; ++z) {
    for (int x = -6; x < 6; ++x) {
      const GLfloat shade = (x + z) % 2 == 0 ? 0.55f : 0.35f;
      glColor3f(shade, shade, shade * 1.1f);
      glVertex3f(static_cast<GLfloat>(x), -1.6f, static_cast<GLfloat>(z + 1));
      glVertex3f(static_cast<GLfloat>(x + 1), -1.6f, static_cast<GLfloat>(z + 1));
      glVertex3f(static_cast<GLfloat>(x + 1), -1.6f, static_cast<GLfloat>(z));
      glVertex3f(static_cast<GLfloat>(x), -1.6f, static_cast<GLfloat>(z));
    }
  }
  glEnd();
}

}  // namespace

int main(int argc, char** argv) {
  // The pictures lie beside the program unless a folder is named.
  std::filesystem::path pictures = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path();
  if (pictures.empty()) {
    std::error_code ignored;
    pictures = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
  }

  // Clicks come as WM_COMMAND, which reaches GETINPUTCOMMAND only with SHOWMENUBAR set.
  SHOWMENUBAR = true;
  GETINPUTCOMMAND = on_command;
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("Sorvel image buttons", 640, 480, 32, false);

  // A row of buttons along the bottom of the client area (634 x 458 inside
  // the frame), each 64 x 64, over the GL picture.
  make_button(pictures, "round", kColourButton, 197, 378);
  make_button(pictures, "star", kShapeButton, 285, 378);
  make_button(pictures, "ring", kSpinButton, 373, 378);

  OPENGL_INIT(100.0, 0.0, 0.1, 0.12, 0.18);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 1.0f, 2.0f, 3.0f, 0.0f);  // under the identity: fixed to the camera
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_COLOR_MATERIAL);  // glColor gives the solid its ambient and diffuse colour

  do {
    SETGLMSG();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.7f, -9.0f);
    glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
    draw_floor();
    glRotatef(g_angle, 0.0f, 1.0f, 0.0f);
    if (g_spinning) g_angle += 1.0f;  // a degree a frame
    glColor3fv(kColours[g_colour]);
    draw_solid();
    SwapBuffers(DCWINDOW);
  } while (ACTIVE);
  DELETEOGLWINDOW();
  return 0;
}
