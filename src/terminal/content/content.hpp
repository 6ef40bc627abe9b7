#pragma once

// The interface every kind of tab implements, and the one form in which a workspace holds a
// tab's content whatever its kind.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "layout/ids.hpp"
#include "terminal/content/content_event.hpp"
#include "terminal/content/session_state.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/ui/menu.hpp"

class QWidget;

namespace tarnwick::content {

class Content {
 public:
  Content();
  virtual ~Content() = default;
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  // Unique among the contents of the process and fixed for the content's life.
  std::uint64_t id() const { return id_; }
  // The content as the only child of its pane; none for contents that draw nothing yet.
  virtual QWidget* element() { return nullptr; }
  virtual void focus() {}
  virtual std::optional<SessionState> session_state() const { return std::nullopt; }
  virtual bool is_live() const { return false; }
  virtual void disconnect() {}
  virtual void look_changed() {}
  // The kind's own entries of the tab menu.
  virtual std::vector<ui::MenuEntry> menu_items() { return {}; }
  virtual void menu_closed() {}
  virtual std::optional<std::string> status_detail() const { return std::nullopt; }
  virtual bool unsaved() const { return false; }
  virtual void retry_now() {}
  // A reconnect this content waited behind ended without a connection; `why` is how the one
  // that led it ended, when it says, which the content now shows as its own reason.
  virtual void retry_failed(const ssh::CloseReason* why) { (void)why; }
  virtual bool cancel_retry() { return false; }
  // A reconnect the content asked for ended without a connection; `why` says how, in the
  // user's words.
  virtual void reconnect_failed(const std::string& why) { (void)why; }
  // The changed host key that ended this content's session is asked about in another tab, and
  // the content comes back by itself once that is answered; `line` says so in the user's words.
  // Empty: no other tab asks about it any more.
  virtual void behind_key_question(const std::string& line) { (void)line; }
  virtual std::optional<std::string> title() const { return std::nullopt; }
  virtual bool restart() { return false; }
  virtual std::optional<std::string> address() const { return std::nullopt; }
  virtual std::optional<std::string> reopen() const { return std::nullopt; }

  Subscription subscribe(std::function<void(const ContentEvent&)> fn) {
    return events_.subscribe(std::move(fn));
  }

 protected:
  void report(ContentEvent e) { events_.send(std::move(e)); }

 private:
  std::uint64_t id_;
  Emitter<ContentEvent> events_;
};

// Owns a tab's content and forwards every operation to it.
class ContentView {
 public:
  ContentView() = default;
  explicit ContentView(std::shared_ptr<Content> c) : c_(std::move(c)) {}
  template <class T>
  requires std::is_base_of_v<Content, T> ContentView(std::shared_ptr<T> c) : c_(std::move(c)) {}

  explicit operator bool() const { return c_ != nullptr; }

  std::uint64_t id() const { return c_->id(); }
  QWidget* element() const { return c_->element(); }
  void focus() const { c_->focus(); }
  std::optional<SessionState> session_state() const { return c_->session_state(); }
  bool is_live() const { return c_->is_live(); }
  void disconnect() const { c_->disconnect(); }
  void look_changed() const { c_->look_changed(); }
  std::vector<ui::MenuEntry> menu_items() const { return c_->menu_items(); }
  void menu_closed() const { c_->menu_closed(); }
  std::optional<std::string> status_detail() const { return c_->status_detail(); }
  bool unsaved() const { return c_->unsaved(); }
  void retry_now() const { c_->retry_now(); }
  void retry_failed(const ssh::CloseReason* why = nullptr) const { c_->retry_failed(why); }
  bool cancel_retry() const { return c_->cancel_retry(); }
  void reconnect_failed(const std::string& why) const { c_->reconnect_failed(why); }
  void behind_key_question(const std::string& line) const { c_->behind_key_question(line); }
  std::optional<std::string> title() const { return c_->title(); }
  bool restart() const { return c_->restart(); }
  std::optional<std::string> address() const { return c_->address(); }
  std::optional<std::string> reopen() const { return c_->reopen(); }
  // The handle, for recovering the concrete kind.
  const std::shared_ptr<Content>& as_any() const { return c_; }
  template <class T>
  std::shared_ptr<T> as() const {
    return std::dynamic_pointer_cast<T>(c_);
  }
  // Every event the content emits reaches `handler` with `tab` for as long as the result lives.
  Subscription subscribe_for(
      layout::TabId tab, std::function<void(layout::TabId, const ContentEvent&)> handler) const {
    return c_->subscribe([tab, h = std::move(handler)](const ContentEvent& e) { h(tab, e); });
  }

 private:
  std::shared_ptr<Content> c_;
};

}  // namespace tarnwick::content
