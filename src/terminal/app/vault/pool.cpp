/*
 * Makes the one-thread pool at first use and parents it to the application.
 */
#include "terminal/app/vault/pool.hpp"

namespace tarnwick::app::vaults {

QThreadPool& pool() {
  static QThreadPool* one = [] {
    auto* p = new QThreadPool(QCoreApplication::instance());
    p->setMaxThreadCount(1);
    return p;
  }();
  return *one;
}

}  // namespace tarnwick::app::vaults
