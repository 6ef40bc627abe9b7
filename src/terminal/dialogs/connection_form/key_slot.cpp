#include "terminal/dialogs/connection_form/key_slot.hpp"

#include <QPointer>
#include <QWidget>

#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::connection_form {

namespace {

// Until the key chooser is part of the program, the row shows the connection's key as it is
// saved and hands it back unchanged.
class SavedKey final : public KeySlot {
 public:
  SavedKey(std::optional<std::filesystem::path> path, std::optional<std::string> key_id,
           const std::vector<config::StoredKey>& keys) {
    if (key_id) {
      for (const auto& k : keys) {
        if (k.id == *key_id) {
          value_.key_id = key_id;
          shown_ = k.name;
        }
      }
    }
    if (!value_.key_id && path) {
      value_.key_path = path;
      shown_ = dialog::tilde(path->string());
    }
    const auto& p = *ui::look::current().palette;
    widget_ = ui::controls::mono(shown_, p.text_secondary);
    widget_->setObjectName(QStringLiteral("key-saved"));
    widget_->setFixedWidth(320);
  }
  ~SavedKey() override {
    if (widget_ && !widget_->parentWidget()) delete widget_.data();
  }
  QWidget* widget() override { return widget_; }
  KeyValue value() const override { return value_; }
  void* chooser() override { return nullptr; }

 private:
  KeyValue value_;
  std::string shown_;
  QPointer<QWidget> widget_;
};

}  // namespace

std::unique_ptr<KeySlot> make_key_slot(std::optional<std::filesystem::path> path,
                                       std::optional<std::string> key_id,
                                       std::vector<config::StoredKey> keys, KeySlot::Requests) {
  return std::make_unique<SavedKey>(std::move(path), std::move(key_id), keys);
}

}  // namespace tarnwick::dialogs::connection_form
