/*
 * Runs the demo as a child process through posix_spawn and tracks it by pid. running() reaps the
 * child without blocking and records its exit status once, wait() polls running(), and the
 * destructor kills and reaps a child that is still alive. box_log() reads the message box log
 * whose path reaches the child through its environment.
 */
#include "tests/support/demo_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

extern char** environ;

namespace sorvel::testing {

DemoProcess::DemoProcess(const std::filesystem::path& program, const std::filesystem::path& folder)
    : log_(folder / "message_boxes.log") {
  std::vector<std::string> environment;
  // The child gets this process's whole environment plus the log variable; these strings stay
  // alive until posix_spawn has used them.
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  environment.push_back("SORVEL_MESSAGE_BOX_LOG=" + log_.string());
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // On failure pid_ is -1, so started() and running() both report false.
  if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

DemoProcess::~DemoProcess() {
  if (pid_ > 0 && !status_.has_value() && running()) {
    kill(pid_, SIGKILL);
    // Waiting after SIGKILL reaps the child so it does not stay a zombie.
    waitpid(pid_, nullptr, 0);
  }
}

bool DemoProcess::running() {
  if (pid_ <= 0 || status_.has_value()) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  // A child ended by a signal is recorded as -1, which wait() turns into nothing.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return false;
}

std::optional<int> DemoProcess::wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!status_.has_value() || *status_ < 0) return std::nullopt;
  return status_;
}

std::vector<std::string> DemoProcess::box_log() const {
  // A log file that was never written reads as no lines.
  std::ifstream in(log_);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace sorvel::testing
