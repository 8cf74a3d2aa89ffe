// Time, the process, start-up information, the last error and movable
// global memory.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/core/desktop.h"
#include "platform/core/kernel.h"
#include "platform/win32.h"

using platform::core::desktop;
using platform::core::GlobalMemory;

namespace platform::core {

void set_last_error(DWORD error) { desktop().last_error = error; }

}  // namespace platform::core

DWORD GetLastError() { return desktop().last_error; }
void SetLastError(DWORD error) { desktop().last_error = error; }

DWORD GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const auto milliseconds =
      static_cast<unsigned long long>(now.tv_sec) * 1000ULL + static_cast<unsigned long long>(now.tv_nsec) / 1'000'000ULL;
  return static_cast<DWORD>(milliseconds);  // wraps, as the platform's does
}

void Sleep(DWORD milliseconds) {
  timespec duration{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000L};
  while (nanosleep(&duration, &duration) != 0) {
  }
}

HMODULE GetModuleHandleA(LPCSTR module_name) {
  // One module: the program. Its handle has the platform's customary value.
  if (module_name != nullptr) return nullptr;
  return reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x00400000));
}

void GetStartupInfoA(STARTUPINFOA* info) {
  if (info == nullptr) return;
  std::memset(info, 0, sizeof *info);
  info->cb = sizeof *info;
  info->dwFlags = STARTF_USESHOWWINDOW;
  info->wShowWindow = SW_SHOWNORMAL;
}

void ExitProcess(UINT exit_code) {
  if (desktop().has_driver()) desktop().driver().flush();
  std::fflush(nullptr);
  std::exit(static_cast<int>(exit_code));
}

// A movable block is named by a handle of the object table and reached by
// locking it; a fixed block is named by its own address.
namespace {

GlobalMemory* movable_block(HGLOBAL memory) { return desktop().find<GlobalMemory>(memory); }

GlobalMemory* fixed_block(HGLOBAL memory) {
  auto& fixed = desktop().fixed_memory;
  const auto it = fixed.find(memory);
  return it != fixed.end() ? it->second.get() : nullptr;
}

std::unique_ptr<GlobalMemory> new_block(SIZE_T bytes) {
  // Always zero-filled, which GMEM_ZEROINIT asks for and the rest allow.
  auto block = std::make_unique<GlobalMemory>();
  if (!block->bytes.allocate(bytes)) return nullptr;
  block->size = bytes;
  return block;
}

HGLOBAL add_fixed(std::unique_ptr<GlobalMemory> block) {
  void* address = block->bytes.data();
  desktop().fixed_memory.emplace(address, std::move(block));
  return address;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  std::unique_ptr<GlobalMemory> block = new_block(bytes);
  if (block == nullptr) {
    platform::core::set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if ((flags & GMEM_MOVEABLE) == 0) return add_fixed(std::move(block));
  return desktop().add<HGLOBAL>(std::move(block));
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  if (GlobalMemory* block = movable_block(memory)) {
    // Its contents move to a new block behind the same handle; a locked
    // block cannot move.
    if (block->locks != 0) {
      platform::core::set_last_error(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    std::unique_ptr<GlobalMemory> moved = new_block(bytes);
    if (moved == nullptr) {
      platform::core::set_last_error(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    std::memcpy(moved->bytes.data(), block->bytes.data(), std::min<std::size_t>(bytes, block->size));
    block->bytes = std::move(moved->bytes);
    block->size = bytes;
    return memory;
  }
  GlobalMemory* block = fixed_block(memory);
  if (block == nullptr) {
    platform::core::set_last_error(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (bytes <= block->size) {  // shrinks in place
    block->size = bytes;
    return memory;
  }
  // A fixed block grows only by moving, which GMEM_MOVEABLE allows.
  std::unique_ptr<GlobalMemory> moved = (flags & GMEM_MOVEABLE) != 0 ? new_block(bytes) : nullptr;
  if (moved == nullptr) {
    platform::core::set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memcpy(moved->bytes.data(), block->bytes.data(), block->size);
  desktop().fixed_memory.erase(memory);
  return add_fixed(std::move(moved));
}

LPVOID GlobalLock(HGLOBAL memory) {
  if (GlobalMemory* block = movable_block(memory)) {
    ++block->locks;
    return block->bytes.data();
  }
  if (fixed_block(memory) != nullptr) return memory;
  platform::core::set_last_error(ERROR_INVALID_HANDLE);
  return nullptr;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  GlobalMemory* block = movable_block(memory);
  if (block == nullptr || block->locks == 0) return FALSE;
  return --block->locks != 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (movable_block(memory) != nullptr) {
    desktop().remove(memory);
    return nullptr;
  }
  if (desktop().fixed_memory.erase(memory) != 0) return nullptr;
  platform::core::set_last_error(ERROR_INVALID_HANDLE);
  return memory;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  const GlobalMemory* block = movable_block(memory);
  if (block == nullptr) block = fixed_block(memory);
  return block != nullptr ? block->size : 0;
}
