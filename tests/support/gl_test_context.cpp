/*
 * Makes a GL context for tests on the X display. The constructor picks a GLX visual, creates a
 * window with a matching colormap and makes a context current on it; at the first failure it stops
 * with error_ set, and the destructor frees whichever handles were made. read_pixels reads back
 * the back buffer the tests drew into.
 */
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "platform/x11/x11_connection.h"

namespace sorvel::testing {
namespace {

// One connection for the whole test process, never closed: Mesa unloads its
// driver with the last connection, and the leak checker could then no longer
// tell the driver's lasting allocations from ours.
Display* shared_display() {
  static Display* const display = platform::x11::open_display();
  return display;
}

}  // namespace

// Keeps Xlib and GLX types out of the header.
struct GlTestContext::Native {
  Display* display = nullptr;
  Window window = 0;
  Colormap colormap = 0;
  GLXContext context = nullptr;
};

GlTestContext::GlTestContext(int width, int height)
    : native_(std::make_unique<Native>()), width_(width), height_(height) {
  Native& n = *native_;
  n.display = shared_display();
  if (n.display == nullptr) {
    error_ = "no X display (run the test under tests/support/with_xvfb.sh)";
    return;
  }
  // Asks for a double-buffered RGBA visual with 8 bits per colour and alpha, a 24-bit depth buffer
  // and an 8-bit stencil buffer.
  int attributes[] = {GLX_RGBA,       GLX_DOUBLEBUFFER, GLX_RED_SIZE,   8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                      GLX_ALPHA_SIZE, 8,                GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8, None};
  XVisualInfo* visual = glXChooseVisual(n.display, DefaultScreen(n.display), attributes);
  if (visual == nullptr) {
    error_ = "the X server offers no GL visual";
    return;
  }
  const Window root = RootWindow(n.display, visual->screen);
  // A window whose visual may differ from the root's default needs a colormap made for that
  // visual.
  n.colormap = XCreateColormap(n.display, root, visual->visual, AllocNone);
  XSetWindowAttributes set{};
  set.colormap = n.colormap;
  n.window = XCreateWindow(n.display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                           visual->depth, InputOutput, visual->visual, CWColormap, &set);
  // True asks for direct rendering; the visual info is freed only after the context has been made
  // from it.
  n.context = glXCreateContext(n.display, visual, nullptr, True);
  XFree(visual);
  if (n.context == nullptr || !glXMakeCurrent(n.display, n.window, n.context)) {
    error_ = "no GL context could be made current";
  }
}

GlTestContext::~GlTestContext() {
  Native& n = *native_;
  if (n.display == nullptr) return;
  // The context is released before it and its window are destroyed; the shared display stays open.
  glXMakeCurrent(n.display, None, nullptr);
  if (n.context != nullptr) glXDestroyContext(n.display, n.context);
  if (n.window != 0) XDestroyWindow(n.display, n.window);
  if (n.colormap != 0) XFreeColormap(n.display, n.colormap);
  // XSync has the server process the destroys before the next test makes its own window.
  XSync(n.display, False);
}

std::vector<std::uint8_t> GlTestContext::read_pixels() const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  // Alignment 1 packs rows tightly at width * 4 bytes, matching the vector's size; rows come
  // bottom row first, since glReadPixels counts from the lower left.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace sorvel::testing
