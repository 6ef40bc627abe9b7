// The screen lock heard on private buses: a system bus where a peer plays logind (this
// process's session, its Lock signal and LockedHint) and a session bus where it plays the
// screen saver. Only signals of the owners of those names lock the vault.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

#include "config/settings_file.hpp"
#include "terminal/app/local_services.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/vault/session_lock.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"

namespace tarnwick::app::vaults {
namespace {

namespace t = tarnwick::testing;

// Run with the system bus address first and the session bus address second. The script opens two
// connections to the session bus: one owns the screen saver's name, while `stranger` sends the
// same signal from the same path without owning it, so the sender is all that tells them apart. A
// test calls `Emit` with a key of `acts` to have one signal sent. The names are claimed after the
// objects exist, so whoever sees a name can already call what stands behind it.
const char* kPeer = R"(
import sys, dbus, dbus.service, dbus.bus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib
DBusGMainLoop(set_as_default=True)
system = dbus.bus.BusConnection(sys.argv[1])
session = dbus.bus.BusConnection(sys.argv[2])
stranger = dbus.bus.BusConnection(sys.argv[2])
PATH = '/org/freedesktop/login1/session/_3'

class Manager(dbus.service.Object):
    @dbus.service.method('org.freedesktop.login1.Manager', in_signature='u', out_signature='o')
    def GetSessionByPID(self, pid):
        return dbus.ObjectPath(PATH)

class Session(dbus.service.Object):
    @dbus.service.signal('org.freedesktop.login1.Session')
    def Lock(self): pass
    @dbus.service.signal('org.freedesktop.DBus.Properties', signature='sa{sv}as')
    def PropertiesChanged(self, interface, changed, invalidated): pass

class Saver(dbus.service.Object):
    @dbus.service.signal('org.freedesktop.ScreenSaver', signature='b')
    def ActiveChanged(self, on): pass

session_obj = Session(system, PATH)
saver = Saver(session, '/org/freedesktop/ScreenSaver')
impostor = Saver(stranger, '/org/freedesktop/ScreenSaver')
hint = lambda on: session_obj.PropertiesChanged('org.freedesktop.login1.Session',
                                                 {'LockedHint': dbus.Boolean(on)}, [])
acts = {'saver': lambda: saver.ActiveChanged(True), 'saver-off': lambda: saver.ActiveChanged(False),
        'lock': session_obj.Lock, 'hint': lambda: hint(True), 'hint-off': lambda: hint(False),
        'impostor': lambda: impostor.ActiveChanged(True)}

class Control(dbus.service.Object):
    @dbus.service.method('org.tarnwick.Peer', in_signature='s')
    def Emit(self, what):
        acts[what]()

control = Control(session, '/peer')
Manager(system, '/org/freedesktop/login1')
names = [dbus.service.BusName('org.freedesktop.ScreenSaver', session),
         dbus.service.BusName('org.tarnwick.Peer', session),
         dbus.service.BusName('org.freedesktop.login1', system)]
GLib.MainLoop().run()
)";

// Makes a private bus on a socket in the test's folder. The policy lets any client own any name,
// without which the peer could not take logind's name; a usual system bus reserves it.
std::string bus_config(const std::string& type, const std::filesystem::path& socket) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
         "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>" +
         type + "</type><listen>unix:path=" + socket.string() +
         "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
         "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
}

// Brings up both daemons, then the peer, then the test's own connections, each step waiting for
// what the next one needs. The tests can therefore send signals at once, and no bus of the desktop
// is involved.
class SessionLock : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: `addresses[0]` is the system bus and `addresses[1]` the session bus, for
    // the peer's arguments and for the tests.
    for (const char* type : {"system", "session"}) {
      const auto conf = dir.path() / (std::string(type) + ".conf");
      const auto socket = dir.path() / (std::string(type) + ".socket");
      t::write_file(conf, bus_config(type, socket));
      buses.emplace_back(
          std::vector<std::string>{"dbus-daemon", "--nofork", "--config-file=" + conf.string()},
          dir.path() / (std::string(type) + ".log"));
      // The daemon starts in its own time, and connecting before its socket exists would fail.
      ASSERT_TRUE(t::wait_for_path(socket)) << buses.back().log();
      addresses.push_back("unix:path=" + socket.string());
    }
    t::write_file(dir.path() / "peer.py", kPeer);
    peer = t::Process(
        {"/usr/bin/python3", (dir.path() / "peer.py").string(), addresses[0], addresses[1]},
        dir.path() / "peer.log");
    // Qt keeps connections by name for the whole process and returns an existing one for a known
    // name. `TearDown` drops both names, or the next test would get a connection to a bus that has
    // been stopped.
    system = QDBusConnection::connectToBus(QString::fromStdString(addresses[0]), "test-system");
    session = QDBusConnection::connectToBus(QString::fromStdString(addresses[1]), "test-session");
    ASSERT_TRUE(system.isConnected() && session.isConnected());
    // The peer claims the screen saver's name first and logind's last, so once these two are
    // registered all three are.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return system.interface()->isServiceRegistered("org.freedesktop.login1").value() &&
                 session.interface()->isServiceRegistered("org.tarnwick.Peer").value();
        },
        60000))
        << peer.log();
  }
  void TearDown() override {
    peer.stop();
    for (auto& b : buses) b.stop();
    QDBusConnection::disconnectFromBus("test-system");
    QDBusConnection::disconnectFromBus("test-session");
  }
  // The call blocks until the peer has run the action. An unknown key raises in the script and
  // comes back as an error reply, which fails here with the peer's log.
  void emit_signal(const char* what) {
    auto call =
        QDBusMessage::createMethodCall("org.tarnwick.Peer", "/peer", "org.tarnwick.Peer", "Emit");
    call << QString::fromLatin1(what);
    ASSERT_EQ(session.call(call).type(), QDBusMessage::ReplyMessage) << peer.log();
  }
  // Signals are delivered in order on one connection: a marker after them shows they arrived.
  void round_trip() {
    QDBusMessage ping = QDBusMessage::createMethodCall("org.tarnwick.Peer", "/peer",
                                                       "org.freedesktop.DBus.Peer", "Ping");
    session.call(ping);
    system.call(QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                               "org.freedesktop.DBus.Peer", "Ping"));
    QCoreApplication::processEvents();
  }

  t::TempDir dir{"tarnwick-session-lock"};
  std::vector<t::Process> buses;
  std::vector<std::string> addresses;
  t::Process peer;
  // `QDBusConnection` has no default constructor; these stand unconnected until `SetUp` assigns
  // them.
  QDBusConnection system{QString()};
  QDBusConnection session{QString()};
};

TEST_F(SessionLock, LocksComeFromTheSessionAndTheScreenSaverOnly) {
  int locks = 0;
  SessionLockWatch watch(system, session, [&] { ++locks; });
  // `ready` is connected after the watch is built, so the test relies on its coming later, from
  // the event loop. Waiting for it also ensures that the session's path is known before the peer
  // sends `Lock`.
  bool ready = false;
  QObject::connect(&watch, &SessionLockWatch::ready, [&] { ready = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }, 60000));
  EXPECT_EQ(watch.session_path(), "/org/freedesktop/login1/session/_3");

  struct Step {
    const char* signal;
    int locks_after;
  };
  // The counts add up over the run: the saver turning on gives 1, `Lock` gives 2 and the hint
  // turning on gives 3. The two "off" signals and the impostor leave the count alone.
  const Step steps[] = {
      {"saver", 1}, {"saver-off", 1}, {"impostor", 1}, {"lock", 2}, {"hint-off", 2}, {"hint", 3},
  };
  for (const Step& s : steps) {
    emit_signal(s.signal);
    // An expected lock can be waited for. The absence of one cannot, so the other branch first
    // makes sure that the signal has arrived and then compares; checking at once would pass even
    // for a signal still on its way.
    if (s.locks_after > locks) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return locks >= s.locks_after; }, 60000)) << s.signal;
    } else {
      round_trip();
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(locks, s.locks_after) << s.signal;
  }
}

// The program's services on those buses: an unlocked vault locks; one lent to a job is locked
// when the job gives it back.
TEST_F(SessionLock, TheVaultLocksAtOnceOrAtGiveBack) {
  const auto data = dir.path() / "data";
  std::filesystem::create_directories(data);
  Shell::Options o;
  o.quit = [] {};
  o.compositor = false;
  auto shell = Shell::create(data, config::SettingsFile::load(data), std::move(o));
  auto v =
      vault::Vault::create(data, "correct horse battery",
                           std::make_unique<vault::MemoryDeviceStore>(), vault::KdfCost{64, 1, 1});
  ASSERT_TRUE(v.ok()) << v.error().text();
  auto services = std::make_unique<LocalServices>(
      session::local::Shells{},
      session::Credentials::with_vault(data, session::vault_state::Open{std::move(v).value()}));
  // The pointer is taken before ownership moves to the shell, and it is used only while the shell
  // is alive.
  auto* local = services.get();
  shell->set_services(std::move(services));
  local->watch_session_lock(*shell, QString::fromStdString(addresses[0]),
                            QString::fromStdString(addresses[1]));
  auto* broker = local->credentials();
  ASSERT_TRUE(broker->unlocked());

  // The session's own Lock is heard once logind named the session: retried until then.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Sent again on each poll, because a `Lock` that comes before the watch knows the
        // session's path goes unheard.
        emit_signal("lock");
        QCoreApplication::processEvents();
        return !broker->unlocked();
      },
      60000));

  auto lent = broker->lend();
  // The vault was locked just above, so it is lent out locked and has to be opened by the
  // borrower.
  ASSERT_TRUE(lent && lent->unlock("correct horse battery").ok());
  emit_signal("saver");
  // Heard while lent: nothing to lock yet.
  round_trip();
  QCoreApplication::processEvents();
  EXPECT_TRUE(broker->lent());
  // The signal came while the broker had no vault to lock, so it has to be remembered. The vault
  // returns unlocked and must be locked on the way in, or the screen lock would have had no
  // effect.
  EXPECT_TRUE(broker->give_back(std::move(*lent)));
  EXPECT_FALSE(broker->unlocked());
  shell.reset();
}

// No connection is registered under the name "none", so both are unconnected. `ready` must still
// come, or a caller waiting for it would hang; the empty session path is what tells that no
// session was found.
TEST(SessionLockWithoutBus, HearsNothingAndSaysSo) {
  int locks = 0;
  SessionLockWatch watch(QDBusConnection(QStringLiteral("none")),
                         QDBusConnection(QStringLiteral("none")), [&] { ++locks; });
  bool ready = false;
  QObject::connect(&watch, &SessionLockWatch::ready, [&] { ready = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return ready; }, 60000));
  EXPECT_TRUE(watch.session_path().isEmpty());
  EXPECT_EQ(locks, 0);
}

}  // namespace
}  // namespace tarnwick::app::vaults
