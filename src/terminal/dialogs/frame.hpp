#pragma once

// The card every dialog but the settings, connections and quick-connect views is drawn in: a
// header with the title, an optional subtitle and a close button; a scrolling body; an optional
// error line; an optional footer of buttons. The frame keeps no state and handles nothing but
// the close button; placement, keys, dragging and the entry animation are the modal layer's.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/ui/styles.hpp"

class QWidget;

namespace tarnwick::ui::controls {
class Text;
}

namespace tarnwick::dialogs::dialog {

struct DialogParts {
  std::string title;
  std::optional<std::string> subtitle;
  QWidget* body = nullptr;  // taken over by the card
  std::optional<std::string> error;
  std::vector<QWidget*> left;   // footer items at the start
  std::vector<QWidget*> right;  // footer items at the end
  float width = 460;
  bool danger = false;  // a red dot before the title
};

// Sizes of the card, as the layer and the tests see them.
inline constexpr float kRadius = 12;
inline constexpr int kHeaderTop = 18, kHeaderRight = 14, kHeaderBottom = 4, kHeaderLeft = 20;
inline constexpr int kHeaderGap = 10, kTitleGap = 4;
inline constexpr int kCloseSize = 24, kCloseIcon = 16;
inline constexpr int kDot = 8, kTitleLine = 22;
inline constexpr float kTitlePx = 15;
inline constexpr int kBodyTop = 12, kBodySide = 20, kBodyBottom = 20, kBodyGap = 14;
inline constexpr int kNoBodyGap = 16;
inline constexpr int kFooterHeight = 56, kFooterSide = 20, kFooterGap = 8;

// The card. `on_close` runs when the close button ("dialog-close") is clicked.
QWidget* dialog(DialogParts parts, const ui::UiPalette& palette, std::function<void()> on_close);

// An error line in the danger colour that breaks into as many lines as its reason needs, at
// the width of the column it stands in: the frame's own, and those of the dialogs' bodies.
ui::controls::Text* error_line(std::string text, const ui::UiPalette& palette);

// A boxed SSH key fingerprint: the label, the key type and the fingerprint whole, an optional
// note; `danger` turns the border red.
QWidget* fingerprint_box(const std::string& label, const std::optional<std::string>& note,
                         const std::string& key_type, const std::string& fingerprint, bool danger,
                         const ui::UiPalette& palette);

// "ssh-ed25519" → "ED25519", "ecdsa-sha2-nistp384" → "ECDSA P-384", other names upper-cased.
std::string key_type_label(const std::string& algorithm);

// The path with "~/" for the home folder, compared by whole components.
std::string tilde(const std::string& path);

}  // namespace tarnwick::dialogs::dialog
