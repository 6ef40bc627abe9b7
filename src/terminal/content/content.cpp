/*
 * Numbers contents from 1 upward, atomically, so ids never clash between threads.
 */
#include "terminal/content/content.hpp"

#include <atomic>

namespace tarnwick::content {
namespace {
std::atomic<std::uint64_t> next_id{0};
}

Content::Content() : id_(++next_id) {}

}  // namespace tarnwick::content
