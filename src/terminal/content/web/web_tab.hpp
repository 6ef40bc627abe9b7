#pragma once

// The tab for web addresses. No page engine draws pages inside the program here, so the tab
// shows a notice and every address typed into its bar opens in the system browser.

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/content/content.hpp"

class QLineEdit;
class QWidget;

namespace tarnwick::content::web {

// The text to open for what was typed: a scheme is added by the host ("http" for local names
// and private addresses, else "https"); a text with "://", "about:" or "data:" stays.
std::string normalize_url(std::string_view text);

// Whether an address an extension gives may open: an absolute http or https address with a
// host, after `normalize_url`.
bool openable_from_extension(std::string_view url);

// How addresses reach the system browser; the default asks the desktop (nothing offscreen).
using Opener = std::function<void(const std::string& url)>;
void set_opener(Opener opener);
void open_external(const std::string& url);

class WebTab final : public Content, public std::enable_shared_from_this<WebTab> {
 public:
  static std::shared_ptr<WebTab> create(std::optional<std::string> url);
  ~WebTab() override;

  QWidget* element() override;
  void focus() override;
  std::optional<std::string> title() const override { return std::nullopt; }
  std::optional<std::string> reopen() const override;

  // Puts the address in the bar and hands it to the system browser.
  void open(const std::string& url);
  // Enter in the address bar; the external button.
  void submit();
  void open_outside();
  QLineEdit* address_bar() const { return address_.data(); }

 private:
  WebTab() = default;
  void build();

  QPointer<QWidget> element_;
  QPointer<QLineEdit> address_;
};

}  // namespace tarnwick::content::web
