#pragma once

// Named threads whose failures are reported instead of ending the program silently.
//
// An exception that escapes the body of a thread started with `spawn` is a panic on that
// thread: it is handed to the process's panic hook (the crash reports install one), and the
// thread ends while the program goes on. A panic on the main thread is fatal.

#include <cstddef>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

namespace tarnwick::base {

struct Panic {
  std::string message;   // "(no message)" when the failure carried none
  std::string location;  // where it was raised, when known
  std::string thread;    // "unnamed" for a thread without a name
  std::string stack;     // the panicking thread's stack, one frame a line
  bool main_thread = false;
};

void set_panic_hook(std::function<void(const Panic&)> hook);
// Hands a panic to the hook, or prints it to standard error when none is set.
void report_panic(const Panic& panic);
// Builds a Panic for the calling thread from the exception being handled (or none).
Panic current_panic(std::string fallback_message = "(no message)");

// Remembers the calling thread as the main thread, which is then named "main" in logs and
// reports without renaming the process (its name is the main thread's on Linux).
void mark_main_thread();
bool is_main_thread();
// "main" for the main thread, the thread's own name, or "" for an unnamed thread.
std::string current_thread_name();
// Names the calling thread (at most 15 bytes are kept by the system).
void set_thread_name(const std::string& name);

std::string stack_trace();

std::thread spawn(std::string name, std::function<void()> body);
// The same for a thread that nobody joins, with a stack of `stack_size` bytes (0: the system's
// default). Gives the system's error when the thread cannot be started.
std::error_code spawn_detached(std::string name, std::function<void()> body,
                               std::size_t stack_size = 0);
// Runs first in every thread `spawn` starts (the crash capture gives each one its own signal
// stack there). Set once at start, before threads are spawned.
void set_thread_start_hook(void (*hook)());

}  // namespace tarnwick::base
