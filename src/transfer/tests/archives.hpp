#pragma once

// Tar streams made with libarchive's writer, for the unpacker's tests: whatever entries a
// hostile or broken server could send.

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::transfer::test {

struct Entry {
  std::string path;
  enum Type { File, Folder, Link, HardLink, Fifo, Device, Sparse } type = File;
  std::string data;  // content, or a link's target
  unsigned mode = 0644;
  std::uint64_t claimed = 0;  // Sparse: the size the entry gives, the rest of `data` a hole
};

inline Entry file(std::string p, std::string data = "x", unsigned mode = 0644) {
  return {std::move(p), Entry::File, std::move(data), mode};
}
// A file of `claimed` bytes whose archive holds only `data` at its start: a reader hands the
// hole back as zeros.
inline Entry sparse(std::string p, std::uint64_t claimed, std::string data = "x") {
  return {std::move(p), Entry::Sparse, std::move(data), 0644, claimed};
}
inline Entry folder(std::string p) { return {std::move(p), Entry::Folder, "", 0755}; }
inline Entry link(std::string p, std::string to) {
  return {std::move(p), Entry::Link, std::move(to), 0777};
}

inline std::string tar_of(const std::vector<Entry>& entries, bool gzip = false) {
  std::size_t room = 1 << 20;
  for (auto& e : entries) room += e.data.size() + 2048;
  std::vector<char> buf(room);
  std::size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  if (gzip) archive_write_add_filter_gzip(a);
  archive_write_open_memory(a, buf.data(), buf.size(), &used);
  for (auto& e : entries) {
    archive_entry* ae = archive_entry_new();
    archive_entry_copy_pathname(ae, e.path.c_str());
    archive_entry_set_perm(ae, e.mode);
    archive_entry_set_mtime(ae, 1'600'000'000, 0);
    switch (e.type) {
      case Entry::File:
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_set_size(ae, static_cast<la_int64_t>(e.data.size()));
        break;
      case Entry::Folder: archive_entry_set_filetype(ae, AE_IFDIR); break;
      case Entry::Link:
        archive_entry_set_filetype(ae, AE_IFLNK);
        archive_entry_copy_symlink(ae, e.data.c_str());
        break;
      case Entry::HardLink:
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_copy_hardlink(ae, e.data.c_str());
        break;
      case Entry::Sparse:
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_set_size(ae, static_cast<la_int64_t>(e.claimed));
        archive_entry_sparse_add_entry(ae, 0, static_cast<la_int64_t>(e.data.size()));
        break;
      case Entry::Fifo: archive_entry_set_filetype(ae, AE_IFIFO); break;
      case Entry::Device:
        archive_entry_set_filetype(ae, AE_IFCHR);
        archive_entry_set_rdev(ae, makedev(1, 3));
        break;
    }
    archive_write_header(a, ae);
    if (e.type == Entry::File || e.type == Entry::Sparse)
      archive_write_data(a, e.data.data(), e.data.size());
    archive_entry_free(ae);
  }
  archive_write_close(a);
  archive_write_free(a);
  return std::string(buf.data(), used);
}

}  // namespace tarnwick::transfer::test
