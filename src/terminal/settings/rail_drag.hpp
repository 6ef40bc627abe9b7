#pragma once

// Dragging the rows of the settings pages: a private MIME payload, a 260 x 36 ghost card, and
// drop targets that take only their own kind and hand the payload to a plain function.

#include <functional>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

namespace tarnwick::settings::rail_drag {

enum class Kind { RailItem, TitleBench, TitleMini, Profile };

struct Payload {
  Kind kind = Kind::RailItem;
  std::string id;  // the item id, or the profile's list position
  std::string label;
  std::string icon;
  bool operator==(const Payload&) const = default;
};

QMimeData* mime_of(const Payload& p);
std::optional<Payload> payload_of(const QMimeData* mime);

// Pressing and moving past the drag distance on `w` drags the payload.
void source(QWidget* w, Payload p);
// `w` takes drops of `kind`, with the hover highlight while one is over it.
void target(QWidget* w, Kind kind, std::function<void(const Payload&)> drop);

}  // namespace tarnwick::settings::rail_drag
