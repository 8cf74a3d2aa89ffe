// The demo soaked: the release program on this display under random real
// input through XTest (pointer moves, drags with either button, wheel turns,
// keys, the keyboard taken away and given back) for a number of minutes,
// then closed as a window manager closes a window. Once a minute it samples
// the demo's resident memory, open descriptors, X resources and the objects
// behind its handles; the table goes to TABLE and to the terminal.
//   soak_driver DEMO FOLDER MINUTES TABLE [SEED]
// Input is paced by the demo's frames (counted through XDamage), so a slow
// machine gets fewer inputs, never a queue that only grows. Exit status 0
// when every count stayed flat and memory grew under 1 MB from minute 5 on,
// and the demo left with status 0 on the close.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/demo_process.h"
#include "tests/support/x11_probe.h"

namespace {

using Clock = std::chrono::steady_clock;
using sorvel::testing::DemoProcess;
using sorvel::testing::Probe;

constexpr const char* kQuestionTitle = "Video!";
constexpr const char* kSceneTitle = "Gabbia creata con texture sprite";
constexpr auto kPatience = std::chrono::minutes(2);  // for anything the demo must do first
constexpr int kWarmUpMinutes = 5;
constexpr long kGrowthAllowedKb = 1024;

// Keys that do nothing drastic: no Escape (it ends the demo), no Alt or F10
// (system keys), no window manager's keys.
const KeySym kKeys[] = {XK_a,  XK_d,    XK_s,     XK_w,       XK_q,        XK_z,         XK_x,      XK_1,
                        XK_2,  XK_0,    XK_space, XK_Tab,     XK_Return,   XK_BackSpace, XK_Left,   XK_Right,
                        XK_Up, XK_Down, XK_Home,  XK_End,     XK_Prior,    XK_Next,      XK_Insert, XK_Delete,
                        XK_F1, XK_F5,   XK_F9,    XK_Shift_L, XK_Control_L};

struct Sample {
  int minute = 0;
  long seconds = 0;  // when it was taken: an action in progress may make it late
  long rss_kb = 0;
  long descriptors = 0;
  long x_resources = 0;
  long x_pixmap_kb = 0;
  std::string x_kinds;  // resources by type
  long handles = -1;
  long frames = 0;  // frames seen (damage reports) since the last sample
  long inputs = 0;  // actions since the last sample
};

long status_field_kb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

// The least of ten readings over a second: a block that lives for a frame
// or two is not growth.
long resting_rss_kb(pid_t pid) {
  long least = -1;
  for (int i = 0; i < 10; ++i) {
    const long now = status_field_kb(pid, "VmRSS");
    if (now >= 0 && (least < 0 || now < least)) least = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return least;
}

long open_descriptors(pid_t pid) {
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (dir == nullptr) return -1;
  long count = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count;
}

// The last whole line the demo's pump wrote: its count of objects behind handles.
long logged_handles(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind('\n');
  if (end == std::string::npos) return -1;
  const std::size_t start = text.rfind('\n', end - 1);
  return std::strtol(text.c_str() + (start == std::string::npos || end == 0 ? 0 : start + 1), nullptr, 10);
}

class Soak {
 public:
  Soak(Probe& probe, pid_t pid, Window scene, unsigned seed) : probe_(probe), pid_(pid), scene_(scene), random_(seed) {
    Display* d = probe_.display();
    int error_base = 0;
    if (!XDamageQueryExtension(d, &damage_event_, &error_base)) throw std::runtime_error("no DAMAGE extension");
    damage_ = XDamageCreate(d, scene_, XDamageReportNonEmpty);
    XWindowAttributes at{};
    XGetWindowAttributes(d, scene_, &at);
    Window child = 0;
    XTranslateCoordinates(d, scene_, probe_.root(), 0, 0, &left_, &top_, &child);
    width_ = at.width;
    height_ = at.height;
    // A window of our own beside the demo's, to take the keyboard away to.
    const sorvel::testing::Geometry screen = probe_.screen();
    elsewhere_ = XCreateSimpleWindow(d, probe_.root(), screen.width - 110, screen.height - 110, 100, 100, 0, 0, 0);
    XMapWindow(d, elsewhere_);
    probe_.sync();
  }

  // Until `count` more frames have been drawn; false when the demo stops
  // drawing for longer than kPatience.
  bool wait_frames(long count) {
    Display* d = probe_.display();
    const long target = frames_ + count;
    auto deadline = Clock::now() + kPatience;
    while (frames_ < target) {
      while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == damage_event_ + XDamageNotify) {
          ++frames_;
          deadline = Clock::now() + kPatience;
          XDamageSubtract(d, damage_, None, None);
        }
      }
      if (frames_ >= target) break;
      if (Clock::now() > deadline) return false;
      pollfd connection{ConnectionNumber(d), POLLIN, 0};
      poll(&connection, 1, 100);
      XFlush(d);
    }
    return true;
  }

  // One random action, then as many frames as it can make messages, so
  // that the demo (one message a frame) has taken them all before the next.
  bool act() {
    ++inputs_;
    const int kind = pick(0, 99);
    if (kind < 30) {
      probe_.move_pointer(inside_x(), inside_y());
      return wait_frames(2);
    }
    if (kind < 50) {
      probe_.drag(pick(0, 1) == 0 ? Button1 : Button3, inside_x(), inside_y(), inside_x(), inside_y());
      return wait_frames(16);
    }
    if (kind < 65) {
      probe_.move_pointer(inside_x(), inside_y());
      probe_.click(pick(0, 1) == 0 ? Button4 : Button5);
      return wait_frames(4);
    }
    if (kind < 95) {
      probe_.tap(kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)]);
      return wait_frames(4);
    }
    // The keyboard goes to another window for a few actions, and comes back.
    XSetInputFocus(probe_.display(), elsewhere_, RevertToParent, CurrentTime);
    probe_.sync();
    for (int i = pick(1, 4); i > 0; --i) {
      probe_.tap(kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)]);
      probe_.move_pointer(inside_x(), inside_y());
      if (!wait_frames(4)) return false;
    }
    XSetInputFocus(probe_.display(), scene_, RevertToParent, CurrentTime);
    probe_.sync();
    return probe_.wait_for_focus(scene_, kPatience) && wait_frames(4);
  }

  Sample sample(int minute, long seconds, const std::string& handle_log) {
    Sample s;
    s.minute = minute;
    s.seconds = seconds;
    s.rss_kb = resting_rss_kb(pid_);
    s.descriptors = open_descriptors(pid_);
    s.handles = logged_handles(handle_log);
    s.frames = frames_ - frames_sampled_;
    s.inputs = inputs_ - inputs_sampled_;
    frames_sampled_ = frames_;
    inputs_sampled_ = inputs_;
    count_x_resources(s);
    return s;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  int inside_x() { return left_ + pick(5, width_ - 6); }
  int inside_y() { return top_ + pick(5, height_ - 6); }

  // Every connection the demo's process has open to this server.
  void count_x_resources(Sample& s) {
    Display* d = probe_.display();
    XResClientIdSpec all{0, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(d, 1, &all, &count, &ids) != Success) return;
    std::map<std::string, long> kinds;
    for (long i = 0; i < count; ++i) {
      if (XResGetClientPid(&ids[i]) != pid_) continue;
      const auto& [who, id_length, id_value] = ids[i];  // the client, and what its id says of it
      const XID client = who.client;
      int types = 0;
      XResType* list = nullptr;
      if (XResQueryClientResources(d, client, &types, &list) != 0) {  // 1 when answered, unlike the ids query
        for (int t = 0; t < types; ++t) {
          char* name = XGetAtomName(d, list[t].resource_type);
          kinds[name != nullptr ? name : "?"] += list[t].count;
          s.x_resources += list[t].count;
          if (name != nullptr) XFree(name);
        }
        XFree(list);
      }
      unsigned long bytes = 0;
      if (XResQueryClientPixmapBytes(d, client, &bytes)) s.x_pixmap_kb += static_cast<long>(bytes / 1024);
    }
    XResClientIdsDestroy(count, ids);
    std::ostringstream text;
    for (const auto& [name, n] : kinds) text << (text.tellp() > 0 ? " " : "") << name << '=' << n;
    s.x_kinds = text.str();
  }

  Probe& probe_;
  pid_t pid_;
  Window scene_;
  std::mt19937 random_;
  int damage_event_ = 0;
  Damage damage_ = 0;
  Window elsewhere_ = 0;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  long frames_ = 0;
  long inputs_ = 0;
  long frames_sampled_ = 0;
  long inputs_sampled_ = 0;
};

std::string row(const Sample& s) {
  std::ostringstream out;
  out << s.minute << '\t' << s.seconds << '\t' << s.rss_kb << '\t' << s.descriptors << '\t' << s.x_resources << '\t'
      << s.x_pixmap_kb << '\t' << s.handles << '\t' << s.frames << '\t' << s.inputs << '\t' << s.x_kinds;
  return out.str();
}

// Flat from the warm-up on: memory grown by less than the allowance, every
// count the same as at the end of the warm-up.
std::vector<std::string> verdict(const std::vector<Sample>& samples) {
  std::vector<std::string> faults;
  if (samples.size() <= kWarmUpMinutes) return {"the run ended before its warm-up did"};
  const Sample& base = samples[kWarmUpMinutes];
  for (std::size_t i = kWarmUpMinutes; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    const std::string at = "minute " + std::to_string(s.minute) + ": ";
    if (s.rss_kb - base.rss_kb >= kGrowthAllowedKb) faults.push_back(at + "resident memory grew by 1 MB or more");
    if (s.descriptors != base.descriptors) faults.push_back(at + "open descriptors changed");
    if (s.x_resources != base.x_resources) faults.push_back(at + "X resources changed");
    if (s.handles != base.handles || s.handles < 0) faults.push_back(at + "objects behind handles changed");
    if (s.frames == 0 && s.minute > 0) faults.push_back(at + "no frame drawn");
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: soak_driver DEMO FOLDER MINUTES TABLE [SEED]\n");
    return 2;
  }
  const std::string demo_path = argv[1];
  const std::string folder = argv[2];
  const int minutes = std::atoi(argv[3]);
  const std::string table_path = argv[4];
  const unsigned seed = argc > 5 ? static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10))
                                 : static_cast<unsigned>(std::random_device{}());
  const std::string handle_log = table_path + ".handles";
  std::remove(handle_log.c_str());
  setenv("SORVEL_OBJECT_COUNT_LOG", handle_log.c_str(), 1);

  Probe::ignore_errors();
  Probe probe;
  DemoProcess demo(demo_path, folder);
  if (!demo.started()) {
    std::fprintf(stderr, "soak: %s did not start\n", demo_path.c_str());
    return 1;
  }
  const Window question = probe.wait_for_top_level(kQuestionTitle, false, kPatience);
  if (question == 0 || !probe.wait_for_focus(question, kPatience)) {
    std::fprintf(stderr, "soak: the start-up question never came up with the keyboard\n");
    return 1;
  }
  probe.tap(XK_n);
  const Window scene = probe.wait_for_top_level(kSceneTitle, false, kPatience);
  if (scene == 0 || !probe.wait_for_focus(scene, kPatience)) {
    std::fprintf(stderr, "soak: the scene's window never came up with the keyboard\n");
    return 1;
  }

  std::FILE* table = std::fopen(table_path.c_str(), "w");
  if (table == nullptr) return 1;
  const char* header =
      "minute\tseconds\trss_kb\tdescriptors\tx_resources\tx_pixmap_kb\thandles\tframes\tinputs\tx_by_type";
  std::fprintf(table, "# seed %u\n%s\n", seed, header);
  std::printf("soak: seed %u, %d minutes\n%s\n", seed, minutes, header);
  std::fflush(table);

  Soak soak(probe, demo.pid(), scene, seed);
  std::vector<Sample> samples;
  const auto start = Clock::now();
  bool drawing = soak.wait_frames(1);
  for (int minute = 0; drawing && demo.running(); ++minute) {
    while (drawing && demo.running() && Clock::now() < start + std::chrono::minutes(minute)) drawing = soak.act();
    if (!drawing || !demo.running()) break;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    samples.push_back(soak.sample(minute, static_cast<long>(seconds), handle_log));
    const std::string line = row(samples.back());
    std::fprintf(table, "%s\n", line.c_str());
    std::fflush(table);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (minute == minutes) break;
  }
  std::vector<std::string> faults = verdict(samples);
  if (!drawing) faults.push_back("the demo stopped drawing");
  if (samples.size() < static_cast<std::size_t>(minutes) + 1) faults.push_back("the demo ended before the close");

  probe.request_close(scene);
  const std::optional<int> status = demo.wait(kPatience);
  std::fprintf(table, "# exit status on the close: %s\n", status ? std::to_string(*status).c_str() : "none");
  std::printf("soak: exit status on the close: %s\n", status ? std::to_string(*status).c_str() : "none (killed)");
  if (status != 0) faults.push_back("the demo did not leave with status 0");
  for (const std::string& fault : faults) {
    std::fprintf(table, "# %s\n", fault.c_str());
    std::printf("soak: %s\n", fault.c_str());
  }
  std::fclose(table);
  std::printf("soak: %s\n", faults.empty() ? "flat after the warm-up; the close ended it with 0" : "FAILED");
  return faults.empty() ? 0 : 1;
}
