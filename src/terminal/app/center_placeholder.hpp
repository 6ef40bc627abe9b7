#pragma once

// The stand-in a window shows for its connection centre until the centre exists.

class QWidget;

namespace tarnwick::app {

QWidget* center_placeholder(QWidget* parent);

}  // namespace tarnwick::app
