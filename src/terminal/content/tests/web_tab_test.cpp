/*
 * Pins down what a typed address turns into, which addresses an extension may open, and how a tab
 * hands pages to the system browser. The first two are tables run through free functions. The tab
 * test swaps the opener for one that appends each URL to a list, so it sees what would be opened
 * without starting a browser.
 */
#include "terminal/content/web/web_tab.hpp"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "i18n/i18n.hpp"

namespace tarnwick::content::web {
namespace {

TEST(NormalizeUrl, SchemeByHost) {
  const std::pair<const char*, const char*> cases[] = {
      {"  example.org  ", "https://example.org"},
      {"example.org/a?b#c", "https://example.org/a?b#c"},
      {"localhost", "http://localhost"},
      {"LOCALHOST", "http://LOCALHOST"},
      {"localhost:8080/x", "http://localhost:8080/x"},
      {"printer.local", "http://printer.local"},
      {"printer.LOCAL", "https://printer.LOCAL"},
      {"10.0.0.5", "http://10.0.0.5"},
      {"127.0.0.1:3000", "http://127.0.0.1:3000"},
      {"169.254.0.1", "http://169.254.0.1"},
      {"172.20.0.1", "http://172.20.0.1"},
      {"192.168.1.1", "http://192.168.1.1"},
      {"11.0.0.5", "https://11.0.0.5"},
      {"169.1.0.1", "https://169.1.0.1"},
      {"172.32.0.1", "https://172.32.0.1"},
      {"192.169.0.1", "https://192.169.0.1"},
      {"1.2.3", "https://1.2.3"},
      {"[::1]:8080", "http://[::1]:8080"},
      {":80", "http://:80"},
      {"FTP://x.org", "FTP://x.org"},
      {"about:blank", "about:blank"},
      {"data:text/plain,hi", "data:text/plain,hi"},
      {"About:blank", "http://About:blank"},
      {"x.org/?u=a://b", "x.org/?u=a://b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalize_url(in), out) << in;
}

TEST(NormalizeUrl, ExtensionsOpenOnlyWebAddresses) {
  for (const char* ok : {"example.org", "https://example.org/x", "HTTP://10.0.0.1:8/", "[::1]",
                         "[::1]:8080/x", "localhost:65535", "x.org/a@b"})
    EXPECT_TRUE(openable_from_extension(ok)) << ok;
  // An @ before the path is refused, though x.org/a@b above has one in its path and passes. Port
  // 65535 is accepted and 65536 is one too many.
  for (const char* refused :
       {"file:///etc/passwd", "data:text/html,<b>", "about:blank", "vscode://open?x",
        "x.org/?u=file://a", "https://", "http:///path", "https://a b.org", "mailto:x@y.org",
        "javascript:alert(1)", "https://bank.example@other.example", "x.org:80a", "x.org:65536",
        "x.org:", "[::1]x", "https://:80/"})
    EXPECT_FALSE(openable_from_extension(refused)) << refused;
}

struct WebTabTest : ::testing::Test {
  std::vector<std::string> opened;
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    set_opener([this](const std::string& url) { opened.push_back(url); });
  }
  // The opener captures the fixture, so it is taken out before the fixture goes away.
  void TearDown() override { set_opener({}); }
};

TEST_F(WebTabTest, AddressesGoToTheSystemBrowser) {
  auto tab = WebTab::create(std::string("example.org"));
  EXPECT_EQ(tab->address_bar()->text().toStdString(), "https://example.org");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});

  // Blank input opens nothing: the list keeps its one entry and there is no address to reopen.
  tab->address_bar()->setText("   ");
  tab->submit();
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(tab->reopen(), std::nullopt);

  tab->address_bar()->setText("  news.example.org ");
  // Opening outside trims the address for the opener but leaves the field as typed; Return also
  // rewrites the field.
  tab->open_outside();
  EXPECT_EQ(opened.back(), "https://news.example.org");
  EXPECT_EQ(tab->address_bar()->text().toStdString(), "  news.example.org ");
  QTest::keyClick(tab->address_bar(), Qt::Key_Return);
  EXPECT_EQ(opened.back(), "https://news.example.org");
  EXPECT_EQ(tab->address_bar()->text().toStdString(), "https://news.example.org");
  EXPECT_EQ(tab->reopen(), "https://news.example.org");
}

}  // namespace
}  // namespace tarnwick::content::web
