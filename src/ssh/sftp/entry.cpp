/*
 * Builds a RemoteEntry from a name, a path and the server's raw attributes, classifying it by the
 * type field of the mode. kind_of, is_folder and is_link share one masked read of that field, so
 * they cannot disagree about an entry.
 */
#include "ssh/sftp/entry.hpp"

namespace tarnwick::ssh::sftp {

namespace {
// Without a mode the result is nullopt, which equals no type constant: is_folder and is_link then
// answer false and kind_of falls through to Other.
std::optional<std::uint32_t> type_of(const Attrs& a) {
  if (!a.permissions) return std::nullopt;
  return *a.permissions & kTypeMask;
}
}  // namespace

// The whole type field is compared: testing single bits would make sockets (0140000) and block
// devices (0060000) look like folders, and a browser would then try to open them.
bool is_folder(const Attrs& a) { return type_of(a) == kTypeFolder; }
bool is_link(const Attrs& a) { return type_of(a) == kTypeLink; }

EntryKind kind_of(const Attrs& a) {
  auto type = type_of(a);
  if (type == kTypeFolder) return kind::Folder{};
  if (type == kTypeLink) return kind::Link{};
  if (type == kTypeFile) return kind::File{};
  return kind::Other{};
}

bool RemoteEntry::folder_like() const {
  if (std::holds_alternative<kind::Folder>(kind)) return true;
  auto* link = std::get_if<kind::Link>(&kind);
  return link && link->to_folder;
}

RemoteEntry entry(std::string name, std::string path, const Attrs& attrs) {
  RemoteEntry e;
  e.name = std::move(name);
  e.path = std::move(path);
  // A link starts with `to_folder` false, so folder_like is false for it until the flag is set
  // elsewhere.
  e.kind = kind_of(attrs);
  // An unknown size becomes 0 and looks like an empty file; the optional fields below stay unset
  // instead.
  e.size = attrs.size.value_or(0);
  if (attrs.permissions) e.permissions = *attrs.permissions & kPermissionMask;
  if (attrs.mtime) e.modified = *attrs.mtime;
  e.uid = attrs.uid;
  e.gid = attrs.gid;
  return e;
}

std::string debug(const EntryKind& k) {
  struct V {
    std::string operator()(const kind::File&) const { return "File"; }
    std::string operator()(const kind::Folder&) const { return "Folder"; }
    std::string operator()(const kind::Link& l) const {
      return l.to_folder ? "Link(to folder)" : "Link";
    }
    std::string operator()(const kind::Other&) const { return "Other"; }
  };
  return std::visit(V{}, k);
}

}  // namespace tarnwick::ssh::sftp
