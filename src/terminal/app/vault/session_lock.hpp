#pragma once

// Hears the desktop lock the screen: logind's Lock signal and LockedHint of this process's own
// session on the system bus, and ActiveChanged(true) of the freedesktop and GNOME screen savers
// on the session bus. Signals are taken only from the owners of those well-known names. Without
// a bus nothing is heard.

#include <functional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace tarnwick::app::vaults {

class SessionLockWatch : public QObject {
  Q_OBJECT
 public:
  // `on_lock` runs on the UI thread, once per lock heard.
  SessionLockWatch(QDBusConnection system, QDBusConnection session, std::function<void()> on_lock,
                   QObject* parent = nullptr);
  // On the buses the environment names.
  static SessionLockWatch* on_default_buses(std::function<void()> on_lock, QObject* parent);

  // Whether logind gave this process's session, and at which object path.
  const QString& session_path() const { return session_path_; }

 signals:
  // Once the watch of the system bus is set (or given up): for tests that must wait for it.
  void ready();

 private slots:
  void screen_saver(bool active);
  void session_locked();
  void properties(const QString& interface, const QVariantMap& changed, const QStringList&);

 private:
  void found_session(const QDBusMessage& reply);

  QDBusConnection system_;
  QDBusConnection session_;
  std::function<void()> on_lock_;
  QString session_path_;
};

}  // namespace tarnwick::app::vaults
