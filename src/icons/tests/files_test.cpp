// File kinds and the colour file packs: the classifier's rules, the pack lookups with their
// light variants, the record reader, and the one-time build under threads.

#include <gtest/gtest.h>

#include <thread>

#include "icons/current.hpp"
#include "icons/files.hpp"
#include "icons/kinds.hpp"

namespace tarnwick::icons {
namespace {

TEST(Kinds, Names) {
  struct Case {
    std::string_view name;
    bool folder;
    std::string_view kind;
  };
  // The rows pin the order of the rules. x.1.1 loses its counter and is read as x.1, whose suffix
  // 1 gives "file-text"; a.b.1 becomes a.b, and b is not listed. .1 keeps its digits because no
  // other dot comes before them. .env matches as a whole name, but .env.local has only the
  // unlisted suffixes env.local and local.
  const Case cases[] = {
      {"Makefile", false, "file-script"},
      {"README", false, "file-text"},
      {"readme.txt", false, "file-text"},
      {"ID_RSA", false, "file-key"},
      {".env", false, "file-config"},
      {".env.local", false, "file"},
      {"Dockerfile.prod", false, "file"},
      {"x.TAR.GZ", false, "file-archive"},
      {"x.min.js", false, "file-code"},
      {"app.log.1", false, "file-log"},
      {"app.log.10", false, "file-log"},
      {"notes.1", false, "file-text"},
      {".1", false, "file-text"},
      {"a.b.1", false, "file"},
      {"x.1.1", false, "file-text"},
      {"x.3", false, "file"},
      {"noext", false, "file"},
      {"x.", false, "file"},
      {"", false, "file"},
      {"fstab.bak", false, "file-db"},
      {"x.dump", false, "file-db"},
      {"a.zip", true, "folder"},
      {"x.log.1.2", false, "file-text"},
      {"ÉTÉ.PNG", false, "file-image"},
      {"a.out", false, "file-binary"},
      {"lib.c++", false, "file-code"},
      {"archive.properties.gz", false, "file-archive"},
  };
  for (const auto& c : cases) EXPECT_EQ(kinds::kind(c.name, c.folder), c.kind) << c.name;
}

TEST(Kinds, LowerIsFullUnicode) {
  EXPECT_EQ(lower("ÀÉÎ.TXT"), "àéî.txt");
  // A sigma at the end of a word has its own lower-case form; mapping each letter alone would give
  // σασ.
  EXPECT_EQ(lower("ΣΑΣ"), "σας");
  EXPECT_EQ(lower("plain"), "plain");
}

// Ids are compared as they stand: a capital letter is enough to miss, and a miss is a null
// pointer.
TEST(FilePacks, FindByExactId) {
  EXPECT_EQ(files::file_pack("material")->name, "Material Icon Theme");
  EXPECT_EQ(files::file_pack("seti")->name, "Seti UI");
  for (std::string_view id : {"plain", "Material", "", "catppuccin"})
    EXPECT_EQ(files::file_pack(id), nullptr) << id;
}

TEST(FilePacks, IconsByNameExtensionKindAndDefault) {
  const FilePack& material = *files::file_pack("material");
  const FilePack& seti = *files::file_pack("seti");
  struct Case {
    const FilePack* pack;
    std::string_view name;
    bool folder, light;
    std::string_view icon;
  };
  // SConstruct gets a different icon name in each variant. src.zip as a folder is looked up only
  // as a whole, so its zip suffix plays no part. README.MD checks that the name is lower-cased
  // before the lookup.
  const Case cases[] = {
      {&material, "README.md", false, false, "readme"},
      {&material, "README.MD", false, false, "readme"},
      {&material, "notes.nfo", false, false, "document"},  // by its kind
      {&material, "backup.tar.gz", false, false, "zip"},
      {&material, "main.rs", false, false, "rust"},
      {&material, "unknown.qqq", false, false, "file"},
      {&material, "src", true, false, "folder-src"},
      {&material, "src.zip", true, false, "folder"},
      {&material, "SConstruct", false, true, "scons_light"},
      {&material, "SConstruct", false, false, "scons"},
      {&material, "jinja", true, true, "folder-jinja_light"},
      {&seti, "notes.nfo", false, false, "default~white"},
      {&seti, "README.md", false, false, "info~blue"},
      {&seti, "app.db", false, false, "db~pink"},  // by its kind
      {&seti, "src", true, true, "folder~grey-light"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.pack->icon(c.name, c.folder, c.light), c.icon) << c.pack->id << " " << c.name;
}

TEST(FilePacks, LightDrawings) {
  const FilePack& material = *files::file_pack("material");
  const FilePack& seti = *files::file_pack("seti");
  // Material names separate light icons and has no light drawings.
  EXPECT_FALSE(material.has_light("scons_light"));
  EXPECT_FALSE(material.has_light("scons"));
  // The regular drawing answers here, since there is no light one under this name.
  EXPECT_TRUE(material.svg("scons_light", true));
  EXPECT_EQ(material.svg("readme", true), material.svg("readme", false));
  // Seti draws its white icons again for light backgrounds.
  EXPECT_TRUE(seti.has_light("default~white"));
  EXPECT_FALSE(seti.has_light("info~blue"));
  // Both optionals have to hold a value before the next line dereferences them, so a missing one
  // stops the test here.
  ASSERT_TRUE(seti.svg("default~white", true) && seti.svg("default~white", false));
  EXPECT_NE(*seti.svg("default~white", true), *seti.svg("default~white", false));
  EXPECT_EQ(seti.svg("info~blue", true), seti.svg("info~blue", false));
  EXPECT_FALSE(seti.svg("", false));
  EXPECT_FALSE(seti.svg("no-such-icon", true));
}

TEST(FilePacks, RecordReader) {
  // The index keeps views into this literal, which lives for the whole program. Records to keep
  // are mixed with lines to drop: the header, the default for "other", the unknown kind "colour",
  // and the last line, which has one tab instead of two.
  const files::Index ix = FilePack::build(
      "# header\n"
      "name\treadme\ta\r\n"
      "light-name\treadme\ta-light\n"
      "ext\td.ts\tdts\n"
      "light-type\tfile-code\tcode\n"
      "default\tdir\tfolder\n"
      "default\tdir\tfolder2\n"
      "default\tother\tx\n"
      "light-default\tfile\tfile-light\n"
      "colour\tx\ty\n"
      "icon\tdts\t<svg/>\n"
      "icon\tbroken\n");
  EXPECT_EQ(ix.names[0].at("readme"), "a");
  EXPECT_EQ(ix.names[1].at("readme"), "a-light");
  EXPECT_EQ(ix.exts[0].at("d.ts"), "dts");
  // The record was written as "light-type"; kinds share one map for both variants.
  EXPECT_EQ(ix.types.at("file-code"), "code");
  EXPECT_EQ(ix.default_dir[0], "folder2");
  // Only a light default for files was given, so the regular slot stays unset.
  EXPECT_FALSE(ix.default_file[0]);
  EXPECT_EQ(ix.default_file[1], "file-light");
  EXPECT_EQ(ix.icons[0].size(), 1u);
}

TEST(FilePacks, TwoThreadsFirstLookupsBuildOnce) {
  std::string_view a, b;
  std::thread t1([&] { a = files::file_pack("material")->icon("x.py", false, false); });
  std::thread t2([&] { b = files::file_pack("material")->icon("x.py", false, false); });
  // The views are written by the threads, so they may be read only after both joins.
  t1.join();
  t2.join();
  EXPECT_EQ(a, "python");
  EXPECT_EQ(a, b);
  // The count covers the whole process, so it is 1 whether these threads or an earlier test caused
  // the build.
  EXPECT_EQ(files::builds(), 1);
}

TEST(Current, ChoiceFromSettingsFallsBackToBuiltIn) {
  struct Case {
    std::string pack, style, files;
    Choice want;
  };
  // phosphor has no "rounded" style and gets its first, "regular"; fontawesome has only "fill", so
  // "regular" becomes "fill". "Lucide" with a capital is no pack id and gives the built-in choice,
  // and an unknown file pack gives an empty id.
  const Case cases[] = {
      {"phosphor", "bold", "seti", {"phosphor", "bold", "seti"}},
      {"phosphor", "rounded", "material", {"phosphor", "regular", "material"}},
      {"Lucide", "regular", "Material", {"tarnwick", "regular", ""}},
      {"tarnwick", "bold", "plain", {"tarnwick", "regular", ""}},
      {"fontawesome", "regular", "catppuccin", {"fontawesome", "fill", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(choose(c.pack, c.style, c.files), c.want) << c.pack;
  set_current({"lucide", "regular", "seti"});
  EXPECT_EQ(current().pack, "lucide");
  // The choice outlives the test, so it is put back to the default for whatever runs next in the
  // process.
  set_current({});
  EXPECT_EQ(current(), Choice{});
}

}  // namespace
}  // namespace tarnwick::icons
