// An HTTPS proxy showed a certificate the system does not trust: the user sees its fingerprint
// and, on "Trust and continue", the catalogue remembers it for that proxy.

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/app/connect/questions.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::app {

namespace {

using i18n::Key;
namespace frame = dialogs::dialog;

std::string text(Key k) { return std::string(i18n::t(k)); }

// The widget starts without a parent; adding it to a layout that is set on a widget gives it one,
// and Qt deletes it with that parent. The stretch of 1 lets the value take the width the label
// leaves.
QWidget* row(const std::string& label, const std::string& value, const ui::UiPalette& palette) {
  auto* w = new QWidget;
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(ui::controls::small(label, palette.text_muted));
  layout->addWidget(ui::controls::small(value, palette.text), 1);
  return w;
}

}  // namespace

// Walks the text two digits at a time and puts the separator before a pair, so none trails at the
// end. A SHA-256 of 64 digits makes 32 pairs: pair 16 gets a line break in place of the colon,
// which gives two lines of 16. Empty input gives empty text, and an odd last digit stands alone.
std::string fingerprint_lines(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::size_t pair = i / 2;
    if (pair > 0) out += pair % 16 == 0 ? '\n' : ':';
    for (std::size_t j = i; j < std::min(i + 2, hex.size()); ++j) {
      const char c = hex[j];
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return out;
}

namespace {

void show_trust_proxy(Shell& shell, const workspace::WorkspaceEvent::TrustProxyCert& e,
                      WindowId win) {
  dialogs::Confirm c(text(Key::proxycert_title), 540);
  c.subtitle(i18n::tf(Key::proxycert_body, {{"name", e.proxy}}));
  c.accept("trust", text(Key::proxycert_trust), ui::Btn::Primary);
  // The body keeps its own copy of the certificate, so it can be built without the event.
  c.body([cert = e.cert](const ui::UiPalette& palette) -> QWidget* {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(frame::fingerprint_box(text(Key::proxycert_cert), std::nullopt, "SHA-256",
                                             fingerprint_lines(cert.sha256), false, palette));
    if (!cert.subject.empty())
      layout->addWidget(row(text(Key::proxycert_subject), cert.subject, palette));
    if (!cert.issuer.empty())
      layout->addWidget(row(text(Key::proxycert_issuer), cert.issuer, palette));
    // One date is enough for the row; a missing one leaves its side of the dash blank.
    if (!cert.not_before.empty() || !cert.not_after.empty()) {
      layout->addWidget(
          row(text(Key::proxycert_valid), cert.not_before + " \u2013 " + cert.not_after, palette));
    }
    return w;
  });
  shell.confirm(win, std::move(c),
                [id = e.tag, sha = e.cert.sha256, reply = e.reply](
                    Shell& s, const dialogs::ConfirmEvent& answer, WindowId) {
                  if (std::holds_alternative<dialogs::confirm::Action>(answer)) {
                    reply.answer(false);
                    return;
                  }
                  // Accept alone counts as a yes: any other event refuses the certificate and
                  // stores nothing.
                  const bool yes = std::holds_alternative<dialogs::confirm::Accept>(answer);
                  if (yes) {
                    // Saved even when the proxy went meanwhile: the catalogue is written as it
                    // stands.
                    (void)s.store().change([&](config::Connections& cat) {
                      for (auto& p : cat.proxies) {
                        if (p.id == id) p.trusted_cert = sha;
                      }
                    });
                  }
                  // Answered last, so the catalogue change is made before whoever waits on the
                  // reply can go on.
                  reply.answer(yes);
                });
}

}  // namespace

// Shows nothing itself: it hands the shell a question bound to the tab. The closures copy the
// reply and the event, since they may run after this function has returned.
void ask_trust_proxy(Shell& shell, const workspace::WorkspaceEvent::TrustProxyCert& e,
                     WindowId win) {
  connect::TabQuestion q;
  q.workspace = e.workspace;
  q.tab = e.tab;
  q.awaited = [reply = e.reply](const Shell&, const connect::TabQuestion&) {
    return reply.awaited();
  };
  q.ask = [e](Shell& s, WindowId w, const connect::TabQuestion&) { show_trust_proxy(s, e, w); };
  shell.ask_in_tab(std::move(q), win);
}

}  // namespace tarnwick::app
