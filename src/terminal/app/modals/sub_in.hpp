#pragma once

// Listening to a view within one window. Each event the view emits reaches the handler on a
// later turn of the event loop, after the code that emitted it has returned, so the handler may
// remove or drop the view. The subscription holds neither the view nor the window: an event
// that arrives after either is gone is dropped, and the subscription ends with it.
//
// The view type V offers `content::Emitter<typename V::Event>& events()`.

#include <functional>
#include <memory>
#include <utility>

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "terminal/model/emitter.hpp"

namespace tarnwick::modals {

template <class V>
using Handler = std::function<void(const std::shared_ptr<V>&, const typename V::Event&)>;

template <class V>
content::Subscription sub_in(QWidget* window, const std::shared_ptr<V>& view, Handler<V> handler) {
  using E = typename V::Event;
  struct Link {
    bool live = true;
    content::Subscription upstream;
  };
  auto link = std::make_shared<Link>();
  std::weak_ptr<V> weak_view = view;
  QPointer<QWidget> win = window;
  auto fn = std::make_shared<Handler<V>>(std::move(handler));
  std::weak_ptr<Link> weak_link = link;
  link->upstream = view->events().subscribe([weak_link, weak_view, win, fn](const E& e) {
    if (win.isNull()) {
      if (auto l = weak_link.lock()) l->live = false;
      return;
    }
    QMetaObject::invokeMethod(
        win.data(),
        [weak_link, weak_view, fn, e] {
          auto l = weak_link.lock();
          if (!l || !l->live) return;
          auto v = weak_view.lock();
          if (!v) {
            l->live = false;
            return;
          }
          (*fn)(v, e);
        },
        Qt::QueuedConnection);
  });
  return content::Subscription([link] {
    link->live = false;
    link->upstream.reset();
  });
}

}  // namespace tarnwick::modals
