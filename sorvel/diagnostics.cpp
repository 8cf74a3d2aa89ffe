/*
 * Prints opt-in diagnostic lines on standard error, each distinct line at most once per process.
 * enabled() reads SORVEL_DEBUG once and caches the answer; report() formats a line and drops any
 * repeat; quoted() and reason() build the subject and error parts of a line;
 * report_if_no_gl_context() checks for a current context before reporting.
 */
#include "sorvel/diagnostics.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace sorvel::diagnostics {

bool enabled() {
  // The lambda runs only on the first call, so a later change to the environment has no effect;
  // only the exact value "0" turns reports off, so "00" counts as on.
  static const bool on = [] {
    const char* value = std::getenv("SORVEL_DEBUG");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
  }();
  return on;
}

void report(std::string_view routine, std::string_view text) {
  std::string line = "sorvel: ";
  line.append(routine).append(": ").append(text).append("\n");
  // A routine called every frame would otherwise repeat the same line each frame.
  static std::set<std::string> printed;
  // The function-local set keeps every distinct line printed and is never cleared.
  if (!printed.insert(line).second) return;
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

std::string quoted(std::string_view name) {
  std::string text;
  text.reserve(name.size() + 2);
  text.append(1, '"').append(name).append(1, '"');
  return text;
}

std::string quoted(const char* name) { return name == nullptr ? "(null)" : quoted(std::string_view(name)); }

std::string reason(DWORD error) {
  const char* meaning = nullptr;
  switch (error) {
    case ERROR_SUCCESS:
      // ERROR_SUCCESS means the platform gave no error, so no number is appended; an unlisted code
      // such as 1234 gives "failed (error 1234)".
      return "not loaded";
    case ERROR_FILE_NOT_FOUND:
      meaning = "file not found";
      break;
    case ERROR_PATH_NOT_FOUND:
      meaning = "path not found";
      break;
    case ERROR_ACCESS_DENIED:
      meaning = "access denied, or not a regular file";
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
      meaning = "not enough memory";
      break;
    case ERROR_INVALID_DATA:
      meaning = "not in a format this loader reads";
      break;
    case ERROR_READ_FAULT:
      meaning = "read error";
      break;
    case ERROR_INVALID_PARAMETER:
      meaning = "invalid parameter";
      break;
    case ERROR_INVALID_WINDOW_HANDLE:
      meaning = "no such window";
      break;
    case ERROR_INVALID_PIXEL_FORMAT:
      meaning = "invalid pixel format";
      break;
    default:
      meaning = "failed";
      break;
  }
  return std::string(meaning) + " (error " + std::to_string(error) + ")";
}

void report_if_no_gl_context(std::string_view routine, std::string_view subject, std::string_view consequence) {
  // glGetString returns null when no context is current; enabled() is tested first, so no GL call
  // is made while reports are off.
  if (!enabled() || glGetString(GL_VERSION) != nullptr) return;
  std::string text;
  if (!subject.empty()) text.append(subject).append(": ");
  text += "no GL context is current (call CREATEOGLWINDOW first)";
  if (!consequence.empty()) text.append(": ").append(consequence);
  report(routine, text);
}

}  // namespace sorvel::diagnostics
