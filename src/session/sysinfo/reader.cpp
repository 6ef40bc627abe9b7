/*
 * Turns a host's output, arriving in pieces of any size, into events holding system facts or usage
 * samples. feed cuts it into lines and makes them fit to show, line follows the "@@" markers, and
 * data files each remaining line under the current section. Facts gather in pending_info_ and
 * readings in raw_ until "@@end" closes the block. Network and disk rates and CPU shares compare
 * two readings, so sample keeps the latest one in previous_ for the next. Limits on line length,
 * lines per section and bytes per block bound what a host can make the reader hold.
 */
#include "session/sysinfo/reader.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/peer_text.hpp"
#include "base/utf8.hpp"

namespace tarnwick::session::sysinfo {

namespace {

// This and kDefaultPage stand in when no facts block has come or its value cannot be used. Ticks
// are per second, pages in bytes.
constexpr double kDefaultTick = 100;
constexpr std::uint64_t kDefaultPage = 4096;
// Turns the "@@io" counts into bytes: 8 sectors are 4096 bytes.
constexpr std::uint64_t kSector = 512;

// A fixed ASCII set, so the answer does not depend on the locale and the high bytes of UTF-8 text
// are never blanks.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The views point into `s`, which must outlive them. Runs of blanks separate fields and no field
// is empty.
std::vector<std::string_view> tokens(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_blank(s[i])) ++i;
    const auto start = i;
    while (i < s.size() && !is_blank(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// An optional plus sign and decimal digits that fit the type.
template <class T>
std::optional<T> unsigned_of(std::string_view s) {
  // from_chars does not take a plus sign itself, so it is removed here; the digit test after it
  // then refuses "+" alone, "++5" and "+-5".
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  T value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be a number that fits: "12k" gives none rather than 12, and so does
  // 4294967296 for a 32-bit type.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// For counters where one damaged field should not cost the whole line.
template <class T>
T unsigned_or_0(std::string_view s) {
  return unsigned_of<T>(s).value_or(0);
}

// A decimal number in the usual notation; words such as "inf" or "nan" are not numbers.
std::optional<double> float_of(std::string_view s) {
  std::string_view body = s;
  const bool plus = !body.empty() && body.front() == '+';
  if (plus) body.remove_prefix(1);
  // A minus is stepped over only when no plus came before it, so "+-5" fails the digit test below
  // while "-.5" passes.
  const std::size_t lead = !body.empty() && body.front() == '-' && !plus ? 1 : 0;
  if (body.size() <= lead) return std::nullopt;
  const char first = body[lead];
  // from_chars would accept "inf" and "nan", so they have to be refused before it is called.
  if (!(first >= '0' && first <= '9') && first != '.') return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

double float_or_0(std::string_view s) { return float_of(s).value_or(0); }

// Puts back together a last field that tokens split at its blanks. Each run of blanks comes back
// as one space, and `from` past the end gives an empty text.
std::string joined(const std::vector<std::string_view>& t, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < t.size(); ++i) {
    if (i > from) out += ' ';
    out += t[i];
  }
  return out;
}

// The host's numbers can be of any size; an overflow stays at the maximum instead of wrapping
// round to a small, believable value.
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return std::numeric_limits<std::uint64_t>::max();
  return r;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return std::numeric_limits<std::uint64_t>::max();
  return r;
}

// For counters that may have gone back, and for parts reported larger than their whole: 5 less 8
// is 0, not a huge unsigned number.
std::uint64_t less_or_0(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

}  // namespace

namespace {

// Process names, mount points and the host's own words are painted as they came: every control
// but the tab between fields (a bidi override in a process name, say) becomes U+FFFD here,
// where they enter.
std::string cleaned(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // `n` is the number of bytes the control takes, so one of several bytes is passed over whole
    // and leaves a single U+FFFD.
    const auto n = text[i] == '\t' ? 0 : base::control_at(text, i);
    if (n == 0) {
      out += text[i++];
    } else {
      out += "\xEF\xBF\xBD";
      i += n;
    }
  }
  return out;
}

}  // namespace

std::vector<Event> Reader::feed(std::string_view bytes) {
  std::vector<Event> out;
  buffer_.append(bytes);
  std::size_t at = 0;
  while (at < buffer_.size()) {
    const auto lf = buffer_.find('\n', at);
    if (lf == std::string::npos) break;
    // A view into buffer_, which therefore must not change until the loop is done; the lines read
    // are erased together afterwards.
    const std::string_view raw(buffer_.data() + at, lf + 1 - at);
    at = lf + 1;
    // This line feed ends a line whose beginning was already thrown away, so what stands before it
    // is no complete line.
    if (dropping_) {
      dropping_ = false;
      continue;
    }
    // A long line that arrived whole is dropped here without setting dropping_, since its end is
    // already known. The size includes the line feed.
    if (raw.size() > kMaxLine) continue;
    // The order matters: the line end has to go before cleaned, which would turn it into U+FFFD
    // and keep any marker from matching.
    auto text = base::lossy_utf8(raw);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    line(cleaned(text), out);
  }
  // What stays is the start of an unfinished line, completed by a later call.
  buffer_.erase(0, at);
  if (buffer_.size() > kMaxLine) {
    // The rest of this line is dropped as it comes, up to its line feed.
    buffer_.clear();
    dropping_ = true;
  }
  // Covers calls that begin while dropping and bring no line feed: their bytes are not gathered
  // either.
  if (dropping_) buffer_.clear();
  return out;
}

void Reader::line(std::string_view text, std::vector<Event>& out) {
  static constexpr std::pair<std::string_view, Section> kSections[] = {
      {"@@info", Section::Info}, {"@@cpu", Section::Cpu}, {"@@mem", Section::Mem},
      {"@@load", Section::Load}, {"@@net", Section::Net}, {"@@df", Section::Df},
      {"@@io", Section::Io},     {"@@ps", Section::Ps},   {"@@tasks", Section::Tasks},
  };
  // A marker changes the section but resets no count, so naming a section twice in a block gives
  // it no extra room.
  for (const auto& [marker, section] : kSections) {
    if (text == marker) {
      section_ = section;
      return;
    }
  }
  // Whatever an unfinished block left in raw_ is discarded. previous_ stays, so the next sample is
  // compared with the last completed one. Lines before the first section marker are read as
  // uptime.
  if (text == "@@sample") {
    raw_ = Raw{};
    lines_ = {};
    block_bytes_ = 0;
    section_ = Section::Uptime;
    return;
  }
  if (text == "@@end") {
    if (section_ == Section::Info) {
      // The exchange starts the next facts block from defaults, so a key it lacks does not keep an
      // old value. info_ stays, as later samples need its tick and page.
      info_ = std::exchange(pending_info_, Info{});
      out.emplace_back(*info_);
    } else if (section_ != Section::None) {
      out.emplace_back(sample());
    }
    lines_ = {};
    block_bytes_ = 0;
    section_ = Section::None;
    return;
  }
  if (section_ == Section::None) return;
  auto& count = lines_[static_cast<std::size_t>(section_)];
  // A refused line is not counted, so a shorter one may still fit later. Markers were handled
  // above, so "@@end" closes even a full block.
  if (count >= kMaxSectionLines || block_bytes_ + text.size() > kMaxBlockBytes) return;
  ++count;
  block_bytes_ += text.size();
  data(text);
}

void Reader::fact(std::string_view text) {
  // Split at the first equals sign; further ones belong to the value.
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) return;
  const auto key = text.substr(0, eq);
  // Blanks outside the quotes have to go first, or the quotes would not be at the ends. Blanks
  // inside them stay.
  auto value = trim(text.substr(eq + 1));
  while (!value.empty() && value.front() == '"') value.remove_prefix(1);
  while (!value.empty() && value.back() == '"') value.remove_suffix(1);
  auto& f = pending_info_;
  auto optional = [&](std::optional<std::string>& field) {
    // An empty value leaves the field unset, so "unknown" and "known" stay apart.
    if (!value.empty()) field = std::string(value);
  };
  if (key == "os") {
    f.os = value;
  } else if (key == "kernel") {
    f.kernel = value;
  } else if (key == "arch") {
    f.arch = value;
  } else if (key == "host") {
    f.host = value;
  } else if (key == "name") {
    optional(f.name);
  } else if (key == "cpu") {
    optional(f.cpu);
  } else if (key == "route") {
    optional(f.route);
  } else if (key == "tick") {
    // Only unreadable text falls back here; a readable 0 or negative tick is caught in sample.
    f.tick = float_of(value).value_or(kDefaultTick);
  } else if (key == "page") {
    f.page = unsigned_of<std::uint64_t>(value).value_or(kDefaultPage);
  } else if (key == "container") {
    f.container = value == "1";
  }
}

void Reader::data(std::string_view text) {
  // Facts are split at the equals sign, not at blanks, so they leave before tokens.
  if (section_ == Section::Info) return fact(text);
  const auto t = tokens(text);
  auto& r = raw_;
  switch (section_) {
    case Section::None:
    case Section::Info: return;
    case Section::Uptime: r.uptime = t.empty() ? 0 : float_or_0(t[0]); return;
    case Section::Cpu: {
      // Lines are kept in the order they come, because sample takes the first for the whole
      // machine and the rest for its cores.
      if (t.empty() || !t[0].starts_with("cpu")) return;
      // Columns that are absent stay 0 and those after the eighth are ignored.
      std::array<std::uint64_t, 8> set{};
      for (std::size_t i = 0; i < set.size() && i + 1 < t.size(); ++i)
        set[i] = unsigned_or_0<std::uint64_t>(t[i + 1]);
      r.cpu.push_back(set);
      return;
    }
    case Section::Mem: {
      if (t.size() < 2) return;
      // "MemTotal:" is stored as "MemTotal", the form sample looks up.
      auto name = t[0];
      while (!name.empty() && name.back() == ':') name.remove_suffix(1);
      r.mem.emplace_back(std::string(name), unsigned_or_0<std::uint64_t>(t[1]));
      return;
    }
    case Section::Load:
      for (std::size_t i = 0; i < 3; ++i)
        r.load[i] = i < t.size() ? static_cast<float>(float_or_0(t[i])) : 0.f;
      // The fourth field holds two counts: "2/269" gives 2 running of 269.
      if (t.size() >= 4) {
        const auto slash = t[3].find('/');
        if (slash != std::string_view::npos) {
          r.running = unsigned_or_0<std::uint32_t>(t[3].substr(0, slash));
          r.total = unsigned_or_0<std::uint32_t>(t[3].substr(slash + 1));
        }
      }
      return;
    case Section::Net:
      // Loopback traffic never leaves the machine, so it is left out.
      if (t.size() < 3 || t[0] == "lo") return;
      r.net.emplace_back(std::string(t[0]), unsigned_or_0<std::uint64_t>(t[1]),
                         unsigned_or_0<std::uint64_t>(t[2]));
      return;
    case Section::Df: {
      if (t.size() < 6) return;
      const auto size = unsigned_of<std::uint64_t>(t[1]);
      const auto used = unsigned_of<std::uint64_t>(t[2]);
      const auto available = unsigned_of<std::uint64_t>(t[3]);
      // A heading line falls out here too, as its words are not numbers.
      if (!size || !used || !available || *size == 0) return;
      // Sizes come in units of 1024 bytes. Everything from the sixth field on is the mount point,
      // so "/mnt/my disk" stays whole.
      r.disks.push_back(Disk{std::string(t[0]), joined(t, 5), saturating_mul(*size, 1024),
                             saturating_mul(*used, 1024), saturating_mul(*available, 1024)});
      return;
    }
    case Section::Tasks: {
      if (t.size() < 2) return;
      const auto running = unsigned_of<std::uint32_t>(t[0]);
      const auto total = unsigned_of<std::uint32_t>(t[1]);
      // Both or neither: a half-read pair leaves `tasks` unset, and sample uses the counts from
      // "@@load".
      if (running && total) r.tasks = std::pair{*running, *total};
      return;
    }
    case Section::Io:
      if (t.size() < 3) return;
      r.io.emplace_back(std::string(t[0]), unsigned_or_0<std::uint64_t>(t[1]),
                        unsigned_or_0<std::uint64_t>(t[2]));
      return;
    case Section::Ps: {
      if (t.size() < 5) return;
      const auto pid = unsigned_of<std::uint32_t>(t[0]);
      // Without a process number the row is useless, while unreadable ticks or pages just count as
      // 0.
      if (!pid) return;
      r.procs.push_back(Raw::Proc{*pid, unsigned_or_0<std::uint64_t>(t[1]),
                                  unsigned_or_0<std::uint64_t>(t[2]), std::string(t[3]),
                                  joined(t, 4)});
      return;
    }
  }
}

Sample Reader::sample() {
  Raw now = std::exchange(raw_, Raw{});
  // Points into previous_, so previous_ may be replaced only at the very end.
  const Raw* before = previous_ ? &*previous_ : nullptr;
  // A facts block without a usable tick or page (a foreign script, a damaged line) must not
  // turn every process into infinite CPU or zero memory.
  double tick = info_ ? info_->tick : kDefaultTick;
  if (!(tick > 0) || !std::isfinite(tick)) tick = kDefaultTick;
  std::uint64_t page = info_ ? info_->page : kDefaultPage;
  if (page == 0) page = kDefaultPage;
  const double interval = before ? now.uptime - before->uptime : 0;
  // False for the first sample and when uptime did not advance, as after a restart of the host.
  // This keeps every division by `interval` below away from zero and negative times.
  const bool usable = before && interval > 0;

  Sample s;
  // None, unlike 0, tells that the host did not report the name; the choice of mem_available
  // depends on it.
  auto kb = [&](std::string_view name) -> std::optional<std::uint64_t> {
    for (const auto& [n, v] : now.mem)
      if (n == name) return saturating_mul(v, 1024);
    return std::nullopt;
  };
  auto kb0 = [&](std::string_view name) { return kb(name).value_or(0); };
  s.mem_total = kb0("MemTotal");
  if (auto available = kb("MemAvailable")) {
    s.mem_available = *available;
  } else {
    // An estimate for hosts that report no MemAvailable: memory that is free or could be given
    // back.
    s.mem_available = saturating_add(saturating_add(kb0("MemFree"), kb0("Buffers")), kb0("Cached"));
  }
  s.mem_used = less_or_0(s.mem_total, s.mem_available);
  s.mem_cache = saturating_add(saturating_add(kb0("Buffers"), kb0("Cached")), kb0("SReclaimable"));
  s.swap_total = kb0("SwapTotal");
  s.swap_used = less_or_0(s.swap_total, kb0("SwapFree"));

  for (const auto& [name, rx, tx] : now.net) {
    Net n{name, 0, 0, rx, tx};
    if (usable) {
      // Matched by name, since interfaces can come and go between samples; a new one keeps rate 0.
      for (const auto& [pname, prx, ptx] : before->net) {
        if (pname != name) continue;
        // From 3000 to 5000 bytes in 2 s is 1000 per second. A counter that went back, as after a
        // reset, gives 0.
        n.rx_rate = rx >= prx ? double(rx - prx) / interval : 0;
        n.tx_rate = tx >= ptx ? double(tx - ptx) / interval : 0;
        break;
      }
    }
    s.net.push_back(std::move(n));
  }

  if (usable) {
    // Devices are added up before the two samples are compared, so only the totals over all
    // devices matter.
    auto sums = [](const Raw& r) {
      std::uint64_t read = 0, written = 0;
      for (const auto& [_, rd, wr] : r.io) {
        read = saturating_add(read, saturating_mul(rd, kSector));
        written = saturating_add(written, saturating_mul(wr, kSector));
      }
      return std::pair{read, written};
    };
    const auto [read, written] = sums(now);
    const auto [pread, pwritten] = sums(*before);
    s.disk_io = DiskIo{double(less_or_0(read, pread)) / interval,
                       double(less_or_0(written, pwritten)) / interval};
    for (const auto& p : now.procs) {
      // The ticks are used as they came, without subtracting an earlier count: 50 ticks at 100 per
      // second over 2 s are 25 percent.
      const double cpu = double(p.ticks) / tick / interval * 100.0;
      s.procs.push_back(
          Proc{p.user, p.name, saturating_mul(p.pages, page), p.pid, static_cast<float>(cpu)});
    }
  }

  auto split = [&](std::size_t i) -> std::optional<CpuSplit> {
    // Samples are matched by position, so a line that only one of them has gives no split. The
    // interval is not needed, because shares are taken of the ticks themselves.
    if (!before || i >= before->cpu.size() || i >= now.cpu.size()) return std::nullopt;
    std::array<double, 8> d{};
    double total = 0;
    for (std::size_t k = 0; k < d.size(); ++k) {
      d[k] = double(less_or_0(now.cpu[i][k], before->cpu[i][k]));
      total += d[k];
    }
    // No counter moved, so there is nothing to divide by.
    if (total == 0) return std::nullopt;
    // The order is that of the columns on a "cpu" line, as the names index `d`.
    enum { User, Nice, System, Idle, IoWait, Irq, SoftIrq, Steal };
    // With 20 user, 10 system, 60 idle and 10 waiting for I/O, the total is 100 and busy is 0.3.
    // Stolen time counts as busy.
    return CpuSplit{static_cast<float>((total - d[Idle] - d[IoWait]) / total),
                    static_cast<float>((d[User] + d[Nice]) / total),
                    static_cast<float>((d[System] + d[Irq] + d[SoftIrq]) / total),
                    static_cast<float>(d[IoWait] / total), static_cast<float>(d[Steal] / total)};
  };
  s.cpu = split(0);
  for (std::size_t i = 1; i < now.cpu.size(); ++i)
    if (auto c = split(i)) s.cores.push_back(c->busy);

  s.uptime = now.uptime;
  // "@@load" counts threads as well ("269" where ps shows 189 processes): the process count
  // of "@@tasks" is what the card means.
  s.running = now.tasks ? now.tasks->first : now.running;
  s.total = now.tasks ? now.tasks->second : now.total;
  s.load = now.load;
  s.disks = now.disks;
  // Comes last because `before` points into previous_ and everything above still reads `now`.
  previous_ = std::move(now);
  return s;
}

}  // namespace tarnwick::session::sysinfo
