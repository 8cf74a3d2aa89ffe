// Waiting in tests: for what another process, the X server or the GL driver
// must do first. A test polls for the condition itself under one generous
// deadline; only a real failure ever reaches it.
#pragma once

#include <chrono>
#include <functional>

namespace sorvel::testing {

// Long enough for a cold shader cache on a busy machine under the sanitizers.
inline constexpr std::chrono::milliseconds kPatience{60'000};

// Polls `condition` (every few milliseconds) until it holds or `timeout`
// passes; whether it held.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience);

}  // namespace sorvel::testing
