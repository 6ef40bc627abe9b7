/*
 * Lists the names in a folder by prefix and compares them with a listing the caller took earlier.
 * The newcomers are then polled, and those still there at the end are returned.
 */
#include "testing/left_behind.hpp"

#include <chrono>
#include <thread>

namespace tarnwick::testing {

std::set<std::string> entries_with(const std::filesystem::path& folder, const std::string& prefix) {
  std::set<std::string> out;
  std::error_code ec;
  // A folder that cannot be opened gives an empty set.
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    auto name = it->path().filename().string();
    if (name.starts_with(prefix)) out.insert(std::move(name));
  }
  return out;
}

std::vector<std::string> left_behind(const std::filesystem::path& folder, const std::string& prefix,
                                     const std::set<std::string>& before) {
  using namespace std::chrono_literals;
  std::vector<std::string> left;
  for (const auto& n : entries_with(folder, prefix))
    if (!before.contains(n)) left.push_back(n);
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!left.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(50ms);
    // A name is dropped only when the check succeeds and finds nothing; a failed check keeps it on
    // the list.
    std::erase_if(left, [&](const std::string& n) {
      std::error_code ec;
      return !std::filesystem::exists(folder / n, ec) && !ec;
    });
  }
  return left;
}

}  // namespace tarnwick::testing
