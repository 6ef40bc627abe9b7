/*
 * Turns several desktop lock signals into calls of one callback. The constructor subscribes to the
 * screen savers straight away, then asks logind which session this process belongs to; the reply
 * leads to subscriptions on that session's object. The slots drop unlocks and unrelated changes
 * before calling back. Different routes may report the same lock, so the callback has to bear
 * repeats. Each way the logind set-up can end emits `ready`, with or without a session.
 */
#include "terminal/app/vault/session_lock.hpp"

#include <unistd.h>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "base/log.hpp"

namespace tarnwick::app::vaults {

namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");

struct Saver {
  const char* service;
  const char* path;
};
// The service name is also used as the interface name when connecting, so an entry fits here only
// if the two are the same.
constexpr Saver kSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
};

}  // namespace

SessionLockWatch::SessionLockWatch(QDBusConnection system, QDBusConnection session,
                                   std::function<void()> on_lock, QObject* parent)
    : QObject(parent),
      system_(std::move(system)),
      session_(std::move(session)),
      on_lock_(std::move(on_lock)) {
  if (session_.isConnected()) {
    for (const Saver& s : kSavers) {
      session_.connect(QString::fromLatin1(s.service), QString::fromLatin1(s.path),
                       QString::fromLatin1(s.service), QStringLiteral("ActiveChanged"), this,
                       SLOT(screen_saver(bool)));
    }
  }
  if (!system_.isConnected()) {
    // Queued, because nobody can have connected to `ready` while the constructor is still running;
    // a direct emit would go unheard.
    QMetaObject::invokeMethod(this, &SessionLockWatch::ready, Qt::QueuedConnection);
    return;
  }
  // Asked without waiting: logind may be slow or absent, and the window must not wait for it.
  auto call = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                             QStringLiteral("org.freedesktop.login1.Manager"),
                                             QStringLiteral("GetSessionByPID"));
  call << static_cast<quint32>(::getpid());
  // As a child of this object the pending call's watcher dies with it, so a late reply cannot
  // reach a destroyed watch.
  auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    found_session(w->reply());
  });
}

SessionLockWatch* SessionLockWatch::on_default_buses(std::function<void()> on_lock,
                                                     QObject* parent) {
  return new SessionLockWatch(QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
                              std::move(on_lock), parent);
}

void SessionLockWatch::found_session(const QDBusMessage& reply) {
  // An error reply and a reply without arguments both mean no session. The screen saver
  // subscriptions remain in force.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    log::debug("session lock: no logind session ({})", reply.errorMessage().toStdString());
    emit ready();
    return;
  }
  session_path_ = qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
  if (session_path_.isEmpty()) {
    emit ready();
    return;
  }
  // Possible only now, since both subscriptions are bound to the path from the reply.
  system_.connect(kLogin, session_path_, kSession, QStringLiteral("Lock"), this,
                  SLOT(session_locked()));
  system_.connect(kLogin, session_path_, QStringLiteral("org.freedesktop.DBus.Properties"),
                  QStringLiteral("PropertiesChanged"), this,
                  SLOT(properties(QString, QVariantMap, QStringList)));
  emit ready();
}

void SessionLockWatch::screen_saver(bool active) {
  // False reports the saver ending, which must not lock anything.
  if (active) on_lock_();
}

void SessionLockWatch::session_locked() { on_lock_(); }

void SessionLockWatch::properties(const QString& interface, const QVariantMap& changed,
                                  const QStringList&) {
  // The signal covers every interface of the object, so changes of others are dropped. For the
  // session, LockedHint = true calls back, while false or an absent entry does nothing.
  if (interface != kSession) return;
  auto it = changed.find(QStringLiteral("LockedHint"));
  if (it != changed.end() && it->toBool()) on_lock_();
}

}  // namespace tarnwick::app::vaults
