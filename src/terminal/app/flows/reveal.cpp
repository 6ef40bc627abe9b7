/*
 * Asks the session bus whether a file manager owns its well-known name, then asks that owner to
 * show the file. Without a bus, without an owner or after an error reply, the `open` closure opens
 * the parent folder instead. Both bus calls are asynchronous, and the second is sent from the
 * first one's reply handler.
 */
#include "terminal/app/flows/reveal.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

#include "base/log.hpp"

namespace tarnwick::app {

namespace {

const QString kName = QStringLiteral("org.freedesktop.FileManager1");

QUrl url_of(const std::filesystem::path& p) {
  return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}

}  // namespace

void reveal(const std::filesystem::path& file,
            std::function<void(const std::filesystem::path&)> open_folder) {
  const auto folder = file.parent_path();
  // Captures by value, because the reply handlers run after reveal has returned.
  auto open = [open_folder, folder] {
    if (open_folder) return open_folder(folder);
    QDesktopServices::openUrl(url_of(folder));
  };
  auto bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return open();
  auto ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  ask << kName;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask));
  const QString uri = url_of(file).toString();
  QObject::connect(
      watcher, &QDBusPendingCallWatcher::finished, watcher,
      [open, uri](QDBusPendingCallWatcher* w) {
        // The watcher is still emitting its signal here, so deletion waits for the event loop and
        // the reply can still be read from it.
        w->deleteLater();
        QDBusPendingReply<bool> owned = *w;
        if (owned.isError() || !owned.value()) return open();
        auto show =
            QDBusMessage::createMethodCall(kName, QStringLiteral("/org/freedesktop/FileManager1"),
                                           kName, QStringLiteral("ShowItems"));
        // ShowItems takes a list of URIs and a startup id; the list holds just this file.
        show << QStringList{uri} << QString();
        auto* shown = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(show));
        QObject::connect(
            shown, &QDBusPendingCallWatcher::finished, shown, [open](QDBusPendingCallWatcher* s) {
              s->deleteLater();
              if (!s->isError()) return;
              log::info("reveal: file manager refused: {}", s->error().message().toStdString());
              open();
            });
      });
}

}  // namespace tarnwick::app
