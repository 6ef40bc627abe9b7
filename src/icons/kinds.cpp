/*
 * Sorts a file name into a coarse kind with fixed tables: first by exact name, then by extension,
 * else plain "file". Matching is byte for byte against lower-case entries, so a name has to pass
 * through lower first; kind does that itself, while kind_of_lower relies on its caller. The
 * extension table is built once on first use and only read after that. The kinds returned are
 * views of literals, so they stay valid when the lowered string is gone.
 */
#include "icons/kinds.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <unicode/ustring.h>

namespace tarnwick::icons {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Exact names, compared with the whole lower-cased name.
constexpr Entry NAMES[] = {
    {"dockerfile", "file-config"},    {"containerfile", "file-config"},
    {"vagrantfile", "file-config"},   {"procfile", "file-config"},
    {"crontab", "file-config"},       {"hosts", "file-config"},
    {"fstab", "file-config"},         {"sshd_config", "file-config"},
    {"ssh_config", "file-config"},    {"config", "file-config"},
    {".gitignore", "file-config"},    {".gitattributes", "file-config"},
    {".gitmodules", "file-config"},   {".dockerignore", "file-config"},
    {".editorconfig", "file-config"}, {".env", "file-config"},
    {".npmrc", "file-config"},        {".vimrc", "file-config"},
    {".tmux.conf", "file-config"},    {"makefile", "file-script"},
    {"gnumakefile", "file-script"},   {"justfile", "file-script"},
    {".bashrc", "file-script"},       {".bash_profile", "file-script"},
    {".bash_logout", "file-script"},  {".profile", "file-script"},
    {".zshrc", "file-script"},        {".zprofile", "file-script"},
    {"readme", "file-text"},          {"license", "file-text"},
    {"licence", "file-text"},         {"copying", "file-text"},
    {"notice", "file-text"},          {"authors", "file-text"},
    {"changelog", "file-text"},       {"id_rsa", "file-key"},
    {"id_dsa", "file-key"},           {"id_ecdsa", "file-key"},
    {"id_ed25519", "file-key"},       {"authorized_keys", "file-key"},
    {"known_hosts", "file-key"},      {"a.out", "file-binary"},
};

struct Group {
  std::string_view kind;
  std::vector<std::string_view> exts;
};

// Each kind's extensions, sorted once, so a lookup is a binary search per kind.
const std::array<Group, 15>& groups() {
  // A function-local static is initialised once even when threads arrive together, and the lambda
  // lets the table be sorted before it becomes const.
  static const std::array<Group, 15> g = [] {
    std::array<Group, 15> out = {{
        {"file-code",
         {"asm",   "astro", "c",      "c++",    "cc",    "cjs", "clj", "cljs", "cpp", "cs",
          "css",   "cts",   "cxx",    "dart",   "elm",   "erl", "ex",  "exs",  "f90", "fs",
          "fsx",   "go",    "gradle", "groovy", "h",     "hcl", "hh",  "hpp",  "hrl", "hs",
          "htm",   "html",  "hxx",    "java",   "jl",    "js",  "jsx", "kt",   "kts", "less",
          "lua",   "m",     "mjs",    "ml",     "mli",   "mm",  "mts", "nim",  "nix", "php",
          "pl",    "pm",    "py",     "pyi",    "pyw",   "r",   "rb",  "rs",   "s",   "sass",
          "scala", "scss",  "sol",    "svelte", "swift", "tf",  "ts",  "tsx",  "v",   "vue",
          "wat",   "xhtml", "zig"}},
        {"file-script",
         {"awk", "bash", "bat", "cmd", "command", "csh", "fish", "ksh", "mk", "ps1", "psd1", "psm1",
          "sed", "sh", "tcsh", "zsh"}},
        {"file-text",
         {"1",   "8",   "adoc", "asciidoc", "doc", "docx", "epub", "man", "markdown", "md",
          "nfo", "odt", "org",  "pages",    "pdf", "rst",  "rtf",  "tex", "text",     "txt"}},
        {"file-data",
         {"gql", "graphql", "har", "json", "json5", "jsonc", "jsonl", "ndjson", "plist", "proto",
          "toml", "xml", "xsd", "xsl", "xslt", "yaml", "yml"}},
        {"file-config",
         {"cfg", "cnf", "conf", "desktop", "env", "htaccess", "ini", "lock", "mount", "prop",
          "properties", "reg", "rules", "service", "socket", "target", "timer"}},
        {"file-image",
         {"ai",   "avif", "bmp", "cr2", "dng", "eps", "gif", "heic", "heif", "icns", "ico", "jfif",
          "jpeg", "jpg",  "nef", "png", "psd", "raw", "svg", "tif",  "tiff", "webp", "xcf"}},
        {"file-video",
         {"3gp", "avi", "flv", "m2ts", "m4v", "mkv", "mov", "mp4", "mpeg", "mpg", "ogv", "vob",
          "webm", "wmv"}},
        {"file-audio",
         {"aac", "aif", "aiff", "alac", "ape", "flac", "m4a", "mid", "midi", "mp3", "oga", "ogg",
          "opus", "wav", "wma"}},
        {"file-archive", {"7z",   "apk", "appimage", "bz2",  "cab", "cpio", "deb",  "dmg",  "ear",
                          "gem",  "gz",  "img",      "iso",  "jar", "lz",   "lz4",  "lzma", "nupkg",
                          "pkg",  "rar", "rpm",      "snap", "tar", "tbz",  "tbz2", "tgz",  "txz",
                          "tzst", "war", "whl",      "xz",   "z",   "zip",  "zst"}},
        {"file-table", {"csv", "numbers", "ods", "tsv", "xls", "xlsm", "xlsx"}},
        {"file-key",
         {"asc", "cer", "crl", "crt", "csr", "der", "gpg", "jks", "kdbx", "key", "keystore", "p12",
          "p7b", "pem", "pfx", "ppk", "pub", "sig"}},
        {"file-db",
         {"accdb", "bak", "db", "db3", "dump", "frm", "ibd", "ldf", "mdb", "mdf", "rdb", "sql",
          "sqlite", "sqlite3"}},
        {"file-log", {"err", "journal", "log", "trace"}},
        {"file-binary",
         {"a", "bin", "class", "dat", "dll", "dylib", "elf", "exe", "ko", "lib", "msi", "o", "obj",
          "out", "pyc", "so", "sys", "wasm"}},
        {"file-font", {"eot", "fon", "otf", "pfb", "ttc", "ttf", "woff", "woff2"}},
    }};
    // binary_search needs this order; sorting here lets the lists above be written in any order.
    for (Group& group : out) std::sort(group.exts.begin(), group.exts.end());
    return out;
  }();
  return g;
}

// Tries the groups in table order, so an extension entered under two kinds would get the earlier
// one. An empty result means no match. The limit of 10 has to grow with any longer entry, or that
// entry is never found.
std::string_view kind_of_ext(std::string_view ext) {
  // No extension is longer than "properties"; a longer suffix cannot match.
  if (ext.empty() || ext.size() > 10) return {};
  for (const Group& g : groups())
    if (std::binary_search(g.exts.begin(), g.exts.end(), ext)) return g.kind;
  return {};
}

// An empty string does not count as digits, so the tail of "x." is not taken for a log counter.
bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string lower(std::string_view s) {
  std::string out(s);
  bool ascii = true;
  for (char& c : out) {
    // The first byte outside ASCII ends the quick pass. By then out is lower-cased only up to that
    // byte, so the conversion below starts again from s.
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (ascii) return out;
  UErrorCode status = U_ZERO_ERROR;
  int32_t n16 = 0;
  // Sizing call: without a buffer, ICU reports the needed length in n16 and sets an overflow
  // status. That status has to be cleared before the next call, because ICU functions return at
  // once when handed a failed one. Ill-formed bytes become U+FFFD instead of failing the
  // conversion.
  u_strFromUTF8WithSub(nullptr, 0, &n16, s.data(), static_cast<int32_t>(s.size()), 0xFFFD, nullptr,
                       &status);
  status = U_ZERO_ERROR;
  std::u16string in(static_cast<std::size_t>(n16), u'\0');
  u_strFromUTF8WithSub(in.data(), n16, &n16, s.data(), static_cast<int32_t>(s.size()), 0xFFFD,
                       nullptr, &status);
  if (U_FAILURE(status)) return out;
  // Lower-casing can lengthen text: U+0130 becomes i plus a combining dot, two units from one.
  // Doubling leaves room for that.
  std::u16string low(in.size() * 2 + 4, u'\0');
  status = U_ZERO_ERROR;
  const int32_t nl =
      u_strToLower(low.data(), static_cast<int32_t>(low.size()), in.data(), n16, "", &status);
  if (U_FAILURE(status)) return out;
  int32_t n8 = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(nullptr, 0, &n8, low.data(), nl, &status);
  std::string result(static_cast<std::size_t>(n8), '\0');
  status = U_ZERO_ERROR;
  // The buffer holds exactly n8 bytes with no room for a terminator; ICU reports that as a
  // warning, which U_FAILURE does not count.
  u_strToUTF8(result.data(), n8, &n8, low.data(), nl, &status);
  return U_FAILURE(status) ? out : result;
}

namespace kinds {

// For app.log.1 the part after the last dot is all digits and app.log still holds a dot, so it is
// read as app.log and gives "file-log". x.log.1.2 loses only its .2, and the suffix 1 then gives
// "file-text". Exact names are compared before this cut, not after it.
std::string_view kind_of_lower(std::string_view name) {
  for (const auto& [n, k] : NAMES)
    if (n == name) return k;
  // A rotated log (app.log.1) is read as the name before its counter, once; notes.1 keeps its
  // ".1", the manual-page section.
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos &&
                                        all_digits(name.substr(dot + 1)) &&
                                        name.substr(0, dot).find('.') != std::string_view::npos)
    name = name.substr(0, dot);
  // Suffixes are tried from the longest: in archive.properties.gz, properties.gz is over the
  // length limit and gz gives "file-archive". No listed extension holds a dot, so only the last
  // suffix can match, and dockerfile.prod stays "file".
  for (std::size_t dot = name.find('.'); dot != std::string_view::npos;
       dot = name.find('.', dot + 1))
    if (auto k = kind_of_ext(name.substr(dot + 1)); !k.empty()) return k;
  return "file";
}

std::string_view kind(std::string_view name, bool folder) {
  // A folder's name is not looked at: a.zip as a folder is still "folder".
  if (folder) return "folder";
  return kind_of_lower(lower(name));
}

}  // namespace kinds
}  // namespace tarnwick::icons
