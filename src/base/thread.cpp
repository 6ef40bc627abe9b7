/*
 * Starts named threads and turns an exception that escapes their body into a Panic, given to one
 * process-wide hook or printed to standard error. Joinable and detached threads both go through
 * `run_spawned`, which names the thread, calls the start hook, runs the body and reports from
 * inside its catch block. The panic hook is guarded by a mutex, while the start hook is an atomic
 * pointer.
 */
#include "base/thread.hpp"

#include <cxxabi.h>
#include <execinfo.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>

namespace tarnwick::base {
namespace {

std::mutex g_hook_mu;
std::function<void(const Panic&)> g_hook;
// Publishes `g_main_id`, which is a plain variable: the id is written before the release store and
// read only after an acquire load has seen true.
std::atomic<bool> g_main_known{false};
std::thread::id g_main_id;

}  // namespace

void set_panic_hook(std::function<void(const Panic&)> hook) {
  std::lock_guard lock(g_hook_mu);
  g_hook = std::move(hook);
}

void report_panic(const Panic& panic) {
  std::function<void(const Panic&)> hook;
  {
    // The hook is copied under the lock and called outside it, so a hook that itself sets a hook
    // or reports a panic does not deadlock.
    std::lock_guard lock(g_hook_mu);
    hook = g_hook;
  }
  if (hook) {
    hook(panic);
    return;
  }
  std::fprintf(stderr, "thread '%s' panicked: %s\n%s", panic.thread.c_str(), panic.message.c_str(),
               panic.stack.c_str());
}

// Call it inside the catch block: with no exception in flight the fallback message stays and the
// location is empty.
Panic current_panic(std::string fallback_message) {
  Panic p;
  p.message = std::move(fallback_message);
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      p.message = ex.what();
    } catch (...) {
      // The type is known only while the exception is being handled, hence the lookup here. For
      // `throw 42` the location becomes "exception of type int".
      if (auto* t = abi::__cxa_current_exception_type()) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(t->name(), nullptr, nullptr, &status), std::free);
        p.location =
            std::string("exception of type ") + (status == 0 && name ? name.get() : t->name());
      }
    }
  }
  p.thread = current_thread_name();
  if (p.thread.empty()) p.thread = "unnamed";
  p.main_thread = is_main_thread();
  p.stack = stack_trace();
  return p;
}

void mark_main_thread() {
  g_main_id = std::this_thread::get_id();
  g_main_known.store(true, std::memory_order_release);
}

bool is_main_thread() {
  return g_main_known.load(std::memory_order_acquire) && std::this_thread::get_id() == g_main_id;
}

std::string current_thread_name() {
  if (is_main_thread()) return "main";
  char buf[32] = {};
  if (pthread_getname_np(pthread_self(), buf, sizeof buf) != 0) return {};
  return buf;
}

void set_thread_name(const std::string& name) {
  // Linux refuses a name longer than 15 bytes instead of cutting it, so a longer one would leave
  // the thread's name unchanged.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

std::string stack_trace() {
  void* frames[64];
  int n = backtrace(frames, 64);
  // The array and its strings are one malloc block, so a single free releases both.
  std::unique_ptr<char*, void (*)(void*)> names(backtrace_symbols(frames, n), std::free);
  std::string out;
  // Frame 0 is this function.
  for (int i = 1; i < n; ++i) {
    out += "  ";
    out += names ? names.get()[i] : "?";
    out += '\n';
  }
  return out;
}

namespace {
std::atomic<void (*)()> g_thread_start{nullptr};
}  // namespace

void set_thread_start_hook(void (*hook)()) { g_thread_start.store(hook); }

namespace {

void run_spawned(const std::string& name, const std::function<void()>& body) {
  set_thread_name(name);
  if (auto* start = g_thread_start.load()) start();
  try {
    body();
  } catch (...) {
    report_panic(current_panic());
  }
}

struct Detached {
  std::string name;
  std::function<void()> body;
};

void* run_detached(void* arg) {
  std::unique_ptr<Detached> d(static_cast<Detached*>(arg));
  run_spawned(d->name, d->body);
  return nullptr;
}

}  // namespace

std::thread spawn(std::string name, std::function<void()> body) {
  return std::thread([name = std::move(name), body = std::move(body)] { run_spawned(name, body); });
}

std::error_code spawn_detached(std::string name, std::function<void()> body,
                               std::size_t stack_size) {
  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr); rc != 0) return {rc, std::generic_category()};
  int rc = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (rc == 0 && stack_size != 0) rc = pthread_attr_setstacksize(&attr, stack_size);
  // Owned here until the thread exists, so a failure at any step frees the name and body on
  // return.
  auto d = std::make_unique<Detached>(Detached{std::move(name), std::move(body)});
  pthread_t id;
  if (rc == 0) rc = pthread_create(&id, &attr, run_detached, d.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) return {rc, std::generic_category()};
  // The new thread may already have deleted the object. `release` only forgets the pointer and
  // does not touch what it points to.
  d.release();  // the thread owns it now
  return {};
}

}  // namespace tarnwick::base
