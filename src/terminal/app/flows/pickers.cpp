/*
 * Builds file and folder choosers on Qt's non-blocking dialogs. Each picker creates a one-shot
 * reply and answer pair, opens a dialog that owns itself, and returns the answer while the user is
 * still choosing. The reply is shared by two signal handlers: one sends the chosen path or paths,
 * the other cancels when the dialog finishes. Callers reach the functions through one shared,
 * replaceable set.
 */
#include "terminal/app/flows/pickers.hpp"

#include <QAbstractItemView>
#include <QFileDialog>
#include <memory>

namespace tarnwick::app {

namespace {

std::filesystem::path path_of(const QString& text) {
  return std::filesystem::path(text.toStdString());
}

// The dialog deletes itself once closed, and with it the reply: an unanswered one cancels.
template <class T>
std::shared_ptr<base::Reply<T>> held(base::Reply<T> reply) {
  // Both signal handlers capture a copy of this pointer, so one reply serves the choice and the
  // cancel. The last copies go when the dialog is destroyed along with its connections.
  return std::make_shared<base::Reply<T>>(std::move(reply));
}

// A dialog for one path: a file or a folder to open.
PickedFile one(QWidget* parent, QFileDialog::FileMode mode) {
  auto [reply, answer] = base::oneshot<std::filesystem::path>();
  auto* d = new QFileDialog(parent);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setFileMode(mode);
  if (mode == QFileDialog::Directory) d->setOption(QFileDialog::ShowDirsOnly);
  auto r = held(std::move(reply));
  QObject::connect(d, &QFileDialog::filesSelected, d, [r](const QStringList& files) {
    // An empty selection sends nothing and leaves the finished handler to cancel.
    if (!files.isEmpty()) r->send(path_of(files.front()));
  });
  // Qt emits finished after an accepted dialog as well as a dismissed one, so this also runs once
  // a path was sent. It counts on the send having come first and on a cancel after it changing
  // nothing.
  QObject::connect(d, &QDialog::finished, d, [r] { r->cancel(); });
  d->open();
  // A structured binding is not moved implicitly on return, so the move has to be spelled out.
  return std::move(answer);
}

}  // namespace

Pickers qt_pickers() {
  Pickers p;
  p.open_files = [](QWidget* parent) {
    auto [reply, answer] = base::oneshot<std::vector<std::filesystem::path>>();
    auto* d = new QFileDialog(parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setFileMode(QFileDialog::ExistingFiles);
    auto r = held(std::move(reply));
    QObject::connect(d, &QFileDialog::filesSelected, d, [r](const QStringList& files) {
      std::vector<std::filesystem::path> paths;
      for (const auto& f : files) paths.push_back(path_of(f));
      r->send(std::move(paths));
    });
    QObject::connect(d, &QDialog::finished, d, [r] { r->cancel(); });
    d->open();
    return std::move(answer);
  };
  p.pick_folders = [](QWidget* parent) {
    auto [reply, answer] = base::oneshot<std::vector<std::filesystem::path>>();
    auto* d = new QFileDialog(parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setFileMode(QFileDialog::Directory);
    d->setOption(QFileDialog::ShowDirsOnly);
    // The desktop's own dialogs pick one folder only; Qt's takes an extended selection in both
    // of its views, and its selected files then name every selected folder.
    d->setOption(QFileDialog::DontUseNativeDialog);
    auto r = held(std::move(reply));
    // The folders are read from the dialog itself at acceptance. With the dialog as the
    // connection's context, the captured pointer cannot outlive it here.
    QObject::connect(d, &QDialog::accepted, d, [r, d] {
      std::vector<std::filesystem::path> paths;
      for (const auto& f : d->selectedFiles()) paths.push_back(path_of(f));
      r->send(std::move(paths));
    });
    QObject::connect(d, &QDialog::finished, d, [r] { r->cancel(); });
    d->open();
    // The views exist once the dialog is shown.
    for (auto* view : d->findChildren<QAbstractItemView*>())
      view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return std::move(answer);
  };
  p.open_file = [](QWidget* parent) { return one(parent, QFileDialog::ExistingFile); };
  p.pick_folder = [](QWidget* parent) { return one(parent, QFileDialog::Directory); };
  p.save_file = [](QWidget* parent, const std::filesystem::path& folder,
                   const std::string& suggested) {
    auto [reply, answer] = base::oneshot<std::filesystem::path>();
    auto* d = new QFileDialog(parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet; Qt asks by default before an existing file
    // is replaced.
    d->setFileMode(QFileDialog::AnyFile);
    d->setDirectory(QString::fromStdString(folder.string()));
    d->selectFile(QString::fromStdString(suggested));
    auto r = held(std::move(reply));
    QObject::connect(d, &QFileDialog::fileSelected, d,
                     [r](const QString& file) { r->send(path_of(file)); });
    QObject::connect(d, &QDialog::finished, d, [r] { r->cancel(); });
    d->open();
    return std::move(answer);
  };
  return p;
}

// Built on the first call and shared from then on. The reference is mutable, so an assignment
// through it changes what later calls hand out.
Pickers& pickers() {
  static Pickers p = qt_pickers();
  return p;
}

}  // namespace tarnwick::app
