// Where extensions live, the containment check of the paths a manifest names, and the folder
// fingerprint that a user's consent is tied to.

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "config/extensions.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config::extensions {
namespace {

std::string os_error(int e) { return std::error_code(e, std::generic_category()).message(); }

using Kind = Problem::Kind;

// A zero error means there is no system error to report, as for a file that changed: value is then
// left unset and code is 0.
Problem of_file(Kind kind, const std::string& rel, int error = 0) {
  Problem p{kind};
  p.key = rel;
  if (error != 0) p.value = os_error(error);
  p.code = error;
  return p;
}
Problem of_path(Kind kind, std::string_view field, std::string_view value) {
  Problem p{kind};
  p.key = std::string(field);
  p.value = std::string(value);
  return p;
}
Problem folder_unreadable(const std::error_code& ec) {
  Problem p{Kind::FolderUnreadable};
  p.value = ec.message();
  p.code = ec.value();  // the folder walk's errors are the operating system's
  return p;
}

// Running SHA-256 over whatever is added, in the order it is added. The context is owned here and
// freed with the object. Call hex() once, at the end, because it finalises the context.
struct Digest {
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx{EVP_MD_CTX_new(), EVP_MD_CTX_free};
  Digest() { EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr); }
  void add(const void* p, std::size_t n) { EVP_DigestUpdate(ctx.get(), p, n); }
  // Writes the number as eight bytes, lowest first, so the digest does not depend on the machine's
  // byte order: 258 becomes 02 01 00 00 00 00 00 00.
  void add_length(std::uint64_t n) {
    unsigned char le[8];
    for (int i = 0; i < 8; ++i) le[i] = static_cast<unsigned char>(n >> (8 * i));
    add(le, 8);
  }
  // Turns each digest byte into two lowercase digits, high half first: byte 0xAF gives "af", and
  // SHA-256's 32 bytes give 64 characters.
  std::string hex() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), out, &len);
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < len; ++i) {
      s += digits[out[i] >> 4];
      s += digits[out[i] & 15];
    }
    return s;
  }
};

// Streams one file into the digest. The size taken while walking is what the digest says the
// file holds, so a file that grows or shrinks meanwhile is refused rather than hashed wrongly.
base::Result<void, Problem> feed(Digest& d, const fs::path& path, const std::string& rel,
                                 std::uint64_t size, std::string* kept) {
  // The walk saw a regular file; what is opened is checked again, since it may have been swapped
  // for a pipe in between (which would hold the read).
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  // With O_NOFOLLOW a file that has become a link fails to open, and is reported here with the
  // system's error.
  if (fd < 0) return base::err(of_file(Kind::FileUnreadable, rel, errno));
  struct stat st {};
  // Asks the open descriptor, not the path, so the answer is about the very file that is read
  // below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return base::err(of_file(Kind::FileChanged, rel));
  }
  std::uint64_t seen = 0;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before close(), which may overwrite errno.
      int e = errno;
      ::close(fd);
      return base::err(of_file(Kind::FileUnreadable, rel, e));
    }
    if (n == 0) break;
    seen += static_cast<std::uint64_t>(n);
    // Stops at the first chunk that goes past the expected size, without hashing it. With size 10
    // and 12 bytes read, seen is 12 and the check after the loop refuses the file.
    if (seen > size) break;
    d.add(buf, static_cast<std::size_t>(n));
    if (kept) kept->append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Catches both directions: a file that ended early leaves seen below size, a longer one leaves
  // it above. The digest and kept may hold part of the file by then, so the caller has to drop
  // them.
  if (seen != size) return base::err(of_file(Kind::FileChanged, rel));
  return {};
}

}  // namespace

fs::path dir(const fs::path& data_dir) { return data_dir / "extensions"; }

// Lies beside the extensions folder and not within it, so writing this file leaves the fingerprint
// of an extension kept there unchanged.
fs::path data_file(const fs::path& data_dir, std::string_view id) {
  return data_dir / "extension-data" / (std::string(id) + ".json");
}

base::Result<void, Problem> inside(const fs::path& folder, std::string_view field,
                                   std::string_view value) {
  // A test of the text alone, before the disk is touched. Two dots are refused wherever they
  // stand, so a plain name such as "a..b.js" is refused too.
  if (value.find("..") != std::string_view::npos || value.starts_with('/') ||
      value.starts_with('\\') || value.find(':') != std::string_view::npos)
    return base::err(of_path(Kind::Outside, field, value));
  fs::path p = folder;
  struct stat st;
  std::size_t at = 0;
  while (at <= value.size()) {
    // The last part has no slash after it, so the end is clipped to the length. For "a/b.js" the
    // parts are 0 to 1 and 2 to 6; then at becomes 7 and the loop ends.
    std::size_t end = std::min(value.find('/', at), value.size());
    std::string_view part = value.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    p /= std::string(part);
    if (::lstat(p.c_str(), &st) != 0) return base::err(of_path(Kind::NotFound, field, value));
    // Tested for each part, because a linked folder in the middle would lead out just as a linked
    // file at the end would.
    if (S_ISLNK(st.st_mode)) return base::err(of_path(Kind::Link, field, value));
  }
  // Refuses a path that ends on a folder. An empty value or "." also lands here, since p is then
  // still the extension folder itself.
  if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return base::err(of_path(Kind::NotFound, field, value));
  return {};
}

namespace fingerprint_detail {

// Adds the regular files below folder to out, going down into subfolders. Links, pipes and other
// special files are passed over, and the order is whatever the system returns; digest() sorts
// later.
base::Result<void, Problem> walk(const fs::path& folder, std::vector<File>& out) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return base::err(folder_unreadable(ec));
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return base::err(folder_unreadable(ec));
    // Looks at the entry itself and not at a link's target, so a link to a parent folder cannot
    // make the recursion endless.
    auto status = it->symlink_status(ec);
    if (ec) return base::err(folder_unreadable(ec));
    if (status.type() == fs::file_type::regular) {
      auto size = it->file_size(ec);
      if (ec) return base::err(folder_unreadable(ec));
      out.push_back({it->path(), size});
    } else if (status.type() == fs::file_type::directory) {
      if (auto r = walk(it->path(), out); !r) return r;
    }
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops before its own
  // check; without this test a half-read folder would pass as complete.
  if (ec) return base::err(folder_unreadable(ec));
  return {};
}

}  // namespace fingerprint_detail

base::Result<std::string, Problem> fingerprint(const fs::path& folder, std::string_view keep,
                                               std::string* kept) {
  std::vector<fingerprint_detail::File> files;
  if (auto r = fingerprint_detail::walk(folder, files); !r) return base::err(r.error());
  if (files.size() > MAX_FILES) return base::err(Problem{Kind::TooManyFiles});
  return fingerprint_detail::digest(folder, files, keep, kept);
}

// Hashes, for each file in sorted order, the length of its relative path, the path, its size and
// its bytes. A rename, a move or an edit therefore changes the result, while the order of the walk
// does not.
base::Result<std::string, Problem> fingerprint_detail::digest(const fs::path& folder,
                                                              const std::vector<File>& files,
                                                              std::string_view keep,
                                                              std::string* kept) {
  struct Entry {
    std::string rel;
    // Points into files, which must stay unchanged while the entries are in use.
    const fingerprint_detail::File* file;
  };
  std::vector<Entry> entries;
  std::uint64_t total = 0;
  for (const auto& f : files) {
    std::string rel = lossy_utf8(f.path.lexically_relative(folder).native());
    std::replace(rel.begin(), rel.end(), '\\', '/');
    entries.push_back({std::move(rel), &f});
    total += f.size;
  }
  // Sizes first: a folder past the cap costs no reading at all.
  if (total > MAX_BYTES) return base::err(Problem{Kind::TooLarge});
  // Two files can end up with the same rel, for instance "a\b" and "a/b" after the replacement
  // above. The real path then decides, so the order stays fixed.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.rel != b.rel ? a.rel < b.rel : a.file->path < b.file->path;
  });

  Digest d;
  for (const auto& e : entries) {
    // The length in front marks where the path ends; otherwise bytes could shift between a name
    // and what follows it and still give the same digest.
    d.add_length(e.rel.size());
    d.add(e.rel.data(), e.rel.size());
    d.add_length(e.file->size);
    std::string* into = nullptr;
    // Both sides are normalised, so a manifest that says "./main.js" still finds main.js. The
    // bytes kept are the same ones that are hashed, not a second reading.
    if (kept && !keep.empty() &&
        fs::path(keep).lexically_normal() ==
            e.file->path.lexically_relative(folder).lexically_normal()) {
      kept->clear();
      into = kept;
    }
    if (auto r = feed(d, e.file->path, e.rel, e.file->size, into); !r) return base::err(r.error());
  }
  return d.hex();
}

}  // namespace tarnwick::config::extensions
