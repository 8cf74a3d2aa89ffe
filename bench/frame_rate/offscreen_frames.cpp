// The floor: the same frames drawn into an offscreen framebuffer, with a
// flush per frame and no buffer swap and no event pumping.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "bench/frame_rate/frame_report.h"
#include "bench/frame_rate/peer_scene.h"
#include "platform/x11/x11_connection.h"

// The frame count comes from the first argument, else 300; atoi turns a non-numeric argument into
// 0.
int main(int argc, char** argv) {
  sorvel::bench::FrameClock clock(30, argc > 1 ? std::atoi(argv[1]) : 300);
  Display* display = platform::x11::open_display();
  if (display == nullptr) return 1;
  // The GLX attribute list asks for RGBA with double buffering, a 24-bit depth buffer and 8 alpha
  // bits, and it must end with None.
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 24, GLX_ALPHA_SIZE, 8, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  if (visual == nullptr) return 1;
  XSetWindowAttributes set{};
  set.colormap = XCreateColormap(display, DefaultRootWindow(display), visual->visual, AllocNone);
  // The 16 x 16 window is never mapped here; it only gives glXMakeCurrent a drawable for the
  // context.
  const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, visual->depth, InputOutput,
                                      visual->visual, CWColormap, &set);
  GLXContext context = glXCreateContext(display, visual, nullptr, True);
  if (context == nullptr || !glXMakeCurrent(display, window, context)) return 1;

  const int w = sorvel::bench::kClientWidth, h = sorvel::bench::kClientHeight;
  GLuint framebuffer = 0, colour = 0, depth = 0;
  glGenFramebuffers(1, &framebuffer);
  // The framebuffer stays bound for the whole run, so every frame goes to the renderbuffers and
  // never to the window.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  // An incomplete framebuffer ends the program with status 1 before any frame is drawn.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return 1;

  sorvel::bench::prepare_peer_scene();
  // The do-while draws one frame before the clock is first asked.
  do {
    glClear(GL_COLOR_BUFFER_BIT);
    OPENGL_DRAW();
    // glFlush hands the frame to the driver without waiting for it to finish.
    glFlush();
  } while (clock.frame_done());
  // This waits for every queued frame to be drawn before the report is printed.
  glFinish();
  clock.report();
  // The context is released before it is destroyed.
  glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
