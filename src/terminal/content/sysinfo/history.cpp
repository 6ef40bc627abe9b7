/*
 * Keeps bounded histories of processor, memory and network readings, and orders interfaces and
 * processes for listing. A sample with a cpu reading adds one entry to all four lines, empty where
 * a value is missing. The network functions and the process sort return pointers into the caller's
 * vectors, which must stay alive and unmodified meanwhile.
 */
#include "terminal/content/sysinfo/history.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace tarnwick::content::sysinfo {

namespace {

void push(History::Line& line, std::optional<float> value) {
  if (line.size() >= History::kLength) line.erase(line.begin());
  line.push_back(value);
}

std::uint64_t traffic(const rec::Net& n) {
  std::uint64_t sum = 0;
  // Saturates on overflow, so a huge total can't wrap round and rank as a small one.
  if (__builtin_add_overflow(n.rx, n.tx, &sum)) return std::numeric_limits<std::uint64_t>::max();
  return sum;
}

// IEEE total order as an unsigned key, so NaN sorts the same way every time.
std::uint64_t total_order(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  // Negatives are inverted so larger magnitudes sort lower; the rest get the top bit and land
  // above them: -0.0 becomes 0x7FFF…, +0.0 becomes 0x8000….
  return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
}

}  // namespace

void History::add(const rec::Sample& sample, const std::optional<rec::Info>& info) {
  if (!sample.cpu) return;
  push(cpu, sample.cpu->busy);
  push(memory, sample.mem_total != 0
                   ? std::optional<float>(float(sample.mem_used) / float(sample.mem_total))
                   : std::nullopt);
  const auto* main = main_interface(sample.net, info);
  push(rx, main ? std::optional<float>(float(main->rx_rate)) : std::nullopt);
  push(tx, main ? std::optional<float>(float(main->tx_rate)) : std::nullopt);
}

void History::interrupt() {
  for (auto* line : {&cpu, &memory, &rx, &tx}) {
    // Tests for presence, not value: a reading of 0 still gets a gap, and repeated calls add only
    // one.
    if (!line->empty() && line->back()) push(*line, std::nullopt);
  }
}

const rec::Net* main_interface(const std::vector<rec::Net>& net,
                               const std::optional<rec::Info>& info) {
  // The interface named by the route wins if present; otherwise the busiest by total bytes, the
  // later one on a tie, or null for an empty list.
  if (info && info->route) {
    for (const auto& n : net)
      if (n.name == *info->route) return &n;
  }
  const rec::Net* best = nullptr;
  for (const auto& n : net)
    if (!best || traffic(n) >= traffic(*best)) best = &n;
  return best;
}

std::vector<const rec::Net*> listed_interfaces(const std::vector<rec::Net>& net,
                                               const rec::Net* main) {
  std::vector<const rec::Net*> out;
  for (const auto& n : net)
    if (traffic(n) != 0) out.push_back(&n);
  std::stable_sort(out.begin(), out.end(), [main](const rec::Net* a, const rec::Net* b) {
    const bool am = main && a->name == main->name, bm = main && b->name == main->name;
    if (am != bm) return am;
    // Integer keys keep the ordering strict, as the sort requires, even when a rate is NaN.
    const auto ra = total_order(a->rx_rate + a->tx_rate), rb = total_order(b->rx_rate + b->tx_rate);
    if (ra != rb) return ra > rb;
    return traffic(*a) > traffic(*b);
  });
  return out;
}

std::vector<const rec::Proc*> ordered(const std::vector<rec::Proc>& procs, Sort sort) {
  std::vector<const rec::Proc*> out;
  for (const auto& p : procs) out.push_back(&p);
  std::stable_sort(out.begin(), out.end(), [sort](const rec::Proc* a, const rec::Proc* b) {
    if (sort == Sort::Cpu) {
      const auto ca = total_order(a->cpu), cb = total_order(b->cpu);
      if (ca != cb) return ca > cb;
    }
    return a->rss > b->rss;
  });
  return out;
}

}  // namespace tarnwick::content::sysinfo
