#include "terminal/backdrop/pool.hpp"

namespace tarnwick::backdrop {

QThreadPool& picture_pool() {
  // Never destroyed: leaving the program does not wait for a picture still being decoded.
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(2);
    p->setObjectName(QStringLiteral("pictures"));
    return p;
  }();
  return *pool;
}

}  // namespace tarnwick::backdrop
