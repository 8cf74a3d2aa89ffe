// Opt-in reports of what the library otherwise lets pass in silence: a
// texture or cursor file that does not load, a status bar not made, an
// argument that makes a routine do nothing. Off unless the environment
// variable SORVEL_DEBUG is set (to anything but empty or 0); then each such
// event prints one line on standard error:
//   sorvel: ROUTINE: "FILE": REASON (error N)
// where the file and the platform's error number appear when there is one.
// A line already printed is not printed again.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace sorvel::diagnostics {

// Whether SORVEL_DEBUG asks for reports; read once, on the first call.
bool enabled();

// Prints "sorvel: ROUTINE: TEXT" (once per distinct line).
void report(std::string_view routine, std::string_view text);

// `name` in double quotes, for the subject of a line ("(null)" for none).
std::string quoted(const char* name);
std::string quoted(std::string_view name);

// What a platform error number means here, with the number:
// "file not found (error 2)"; "not loaded" when the platform gave none.
std::string reason(DWORD error);

// When reports are on and no GL context is current on this thread (GL then
// makes nothing): "sorvel: ROUTINE: [SUBJECT: ]no GL context is current
// (call CREATEOGLWINDOW first)[: CONSEQUENCE]".
void report_if_no_gl_context(std::string_view routine, std::string_view subject = {},
                             std::string_view consequence = {});

}  // namespace sorvel::diagnostics
