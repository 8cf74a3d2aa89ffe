/*
 * Registers a driver factory that gives the X11 driver when a display opens, and the null driver
 * otherwise.
 */
#include "platform/core/driver.h"
#include "platform/display.h"
#include "platform/x11/x11_driver.h"

namespace platform {
namespace {

std::unique_ptr<DisplayDriver> x11_or_none() {
  if (auto x11 = make_x11_driver()) return x11;
  return make_null_driver(false);
}

}  // namespace

void use_x11_display() { set_driver_factory(&x11_or_none); }

}  // namespace platform
