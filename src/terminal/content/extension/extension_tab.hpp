#pragma once

// The tab of a turned-on extension. No page engine shows extension pages inside the program
// here, so the body says so; the header's reload still checks the folder against the files the
// user confirmed.

#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/extensions.hpp"
#include "terminal/content/content.hpp"

class QWidget;

namespace tarnwick::content::extension {

// One of the 35 icon names an extension may choose, compared exactly; any other is "globe".
std::string icon_of(const std::string& wanted);

class ExtensionTab final : public Content, public std::enable_shared_from_this<ExtensionTab> {
 public:
  // `keep` is what the tab holds for the extension's page (its interface host).
  static std::shared_ptr<ExtensionTab> create(config::extensions::Manifest manifest,
                                              std::shared_ptr<void> keep);
  ~ExtensionTab() override;

  QWidget* element() override;
  void focus() override;
  std::optional<std::string> title() const override { return manifest_.name; }
  std::optional<std::string> reopen() const override { return manifest_.id; }

  // Re-reads the folder; a changed one leaves a notice in the header.
  void reload();
  const std::optional<std::string>& notice() const { return notice_; }
  const std::string& error() const { return error_; }

 private:
  explicit ExtensionTab(config::extensions::Manifest manifest, std::shared_ptr<void> keep);
  void build();

  config::extensions::Manifest manifest_;
  std::shared_ptr<void> keep_;
  std::string error_;
  std::optional<std::string> notice_;
  QPointer<QWidget> element_;
  QPointer<QWidget> notice_line_;
};

}  // namespace tarnwick::content::extension
