// Posted and hardware messages. Paint messages are not queued: they are made
// from the windows' update areas when nothing else waits.
#pragma once

#include <deque>

#include "platform/win32/types.h"

namespace platform::core {

class MessageQueue {
 public:
  void post(const MSG& message) { posted_.push_back(message); }
  // TranslateMessage's characters come before anything posted after the key.
  void post_front(const MSG& message) { posted_.push_front(message); }
  // A move replaces a move still waiting at the back, as the platform
  // coalesces them: one pending move, the latest.
  void post_input(const MSG& message);
  void post_quit(int exit_code) {
    quit_pending_ = true;
    quit_code_ = exit_code;
  }

  // The first posted, quit or hardware message that passes the filter.
  bool take(MSG* out, HWND filter, UINT first, UINT last, bool remove);
  void discard(HWND hwnd);

 private:
  std::deque<MSG> posted_;
  std::deque<MSG> input_;
  bool quit_pending_ = false;
  int quit_code_ = 0;
};

}  // namespace platform::core
