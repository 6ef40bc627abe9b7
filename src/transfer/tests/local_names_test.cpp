// Downloads of names a server chose: what lands on this computer holds no control character
// and no bidirectional control, for a file, a folder and what the folder holds.

#include "remote.hpp"

namespace tarnwick::transfer::test {
namespace {

using ssh::test::Server;

TEST(LocalNames, ADownloadReplacesControlsAndBidiControlsInTheNamesItMakes) {
  Server s;
  t::TempDir dir{"tarnwick-names"};
  Queue q(sftp_on(s.connection), s.connection);
  const fs::path remote = dir.path() / "remote";
  const fs::path local = dir.path() / "local";
  fs::create_directories(remote / "dir\nwith\x1b[2J");
  fs::create_directories(local);
  // Shown as it is, "invoice_\u202Efdp.sh" reads "invoice_hs.pdf".
  t::write_file(remote /
                    "invoice_\xe2\x80\xae"
                    "fdp.sh",
                "one");
  t::write_file(remote / "dir\nwith\x1b[2J" / "bell\x07\xe2\x81\xa6", "two");

  auto file = q.run(job::Download{(remote / "invoice_\xe2\x80\xae"
                                            "fdp.sh")
                                      .string(),
                                  local});
  EXPECT_TRUE(std::holds_alternative<outcome::Done>(file)) << debug(file);
  auto folder = q.run(job::DownloadDir{(remote / "dir\nwith\x1b[2J").string(), local});
  EXPECT_TRUE(std::holds_alternative<outcome::Done>(folder)) << debug(folder);
  EXPECT_EQ(tree(local), (std::vector<std::string>{"dir_with_[2J/", "dir_with_[2J/bell__=two",
                                                   "invoice__fdp.sh=one"}));
}

}  // namespace
}  // namespace tarnwick::transfer::test
