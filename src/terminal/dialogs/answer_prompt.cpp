/*
 * Asks a server's questions in one card and sends back a single event, either the answers or a
 * cancel. make() creates a widget for each question before any card exists, and render() later
 * places those same widgets on the card. Enter in a field and the Continue button both end in
 * submit(), which reads the fields in question order. Callbacks hold weak pointers to the prompt
 * and the prompt holds QPointers to its fields, so either side may go first.
 */
#include "terminal/dialogs/answer_prompt.hpp"

#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::answer_prompt {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 460;
constexpr int kRowGap = 12;

// The text is read as UTF-8 and trimmed as a QString, so Unicode spaces go too; line breaks inside
// the text stay.
std::string trimmed(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

}  // namespace

std::optional<std::string> subtitle_of(const std::string& name, const std::string& instructions) {
  std::string out;
  for (const std::string* part : {&name, &instructions}) {
    const std::string t = trimmed(*part);
    // A blank part adds neither text nor a line break: " Login " with "\n" gives "Login", and
    // "Login" with "Enter code" gives "Login\nEnter code". Two blank parts give nullopt, and
    // render() then leaves the block out.
    if (t.empty()) continue;
    if (!out.empty()) out += "\n";
    out += t;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::shared_ptr<AnswerPrompt> AnswerPrompt::make(std::string title, const std::string& name,
                                                 const std::string& instructions,
                                                 const std::vector<ssh::kbd::Question>& questions,
                                                 bool retry) {
  // The constructor is private, so make_shared cannot reach it. The shared_ptr must own the prompt
  // before the weak pointer below is taken.
  std::shared_ptr<AnswerPrompt> prompt(
      new AnswerPrompt(std::move(title), subtitle_of(name, instructions), retry));
  // A strong pointer in the fields' callbacks would keep the prompt alive through its own widgets,
  // and the destructor that deletes unshown fields would not run.
  std::weak_ptr<AnswerPrompt> weak = prompt;
  auto submit = [weak] {
    if (auto self = weak.lock()) self->submit();
  };
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const auto& q = questions[i];
    const QString id = QStringLiteral("answer-%1").arg(i);
    if (q.echo) {
      QLineEdit* input = dialogs::input("", "");
      input->setObjectName(id);
      // Nothing to redraw on an edit: the input shows itself.
      dialogs::on_input(input, input, submit, [] {});
      // Fields are stored in question order, which is all that ties an answer to its question
      // later.
      prompt->fields_.emplace_back(trimmed(q.prompt), QPointer<QLineEdit>(input));
    } else {
      auto* secret = new ui::SecretField();
      secret->setObjectName(id);
      QObject::connect(secret, &ui::SecretField::submitted, secret, submit);
      prompt->fields_.emplace_back(trimmed(q.prompt), QPointer<ui::SecretField>(secret));
    }
  }
  return prompt;
}

AnswerPrompt::AnswerPrompt(std::string title, std::optional<std::string> subtitle, bool retry)
    : title_(std::move(title)), subtitle_(std::move(subtitle)), retry_(retry) {}

AnswerPrompt::~AnswerPrompt() {
  // Fields of a prompt never shown belong to no card; they may hold answers already.
  for (auto& [label, field] : fields_) {
    // A field with a parent is left to that parent. A null QPointer means that Qt has already
    // destroyed the widget.
    std::visit(
        [](auto& w) {
          if (w && !w->parentWidget()) delete w.data();
        },
        field);
  }
}

void AnswerPrompt::send(AnswerEvent e) {
  // Holds the prompt, and events_ with it, until delivery returns, even if a subscriber drops the
  // last other handle.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void AnswerPrompt::submit() {
  Answers out;
  out.answers.reserve(fields_.size());
  for (auto& [label, field] : fields_) {
    if (const auto* secret = std::get_if<QPointer<ui::SecretField>>(&field)) {
      // A field whose widget is gone still adds an empty answer, so answers[i] stays paired with
      // question i.
      out.answers.emplace_back(*secret ? (*secret)->text() : std::string_view());
    } else {
      const auto& input = std::get<QPointer<QLineEdit>>(field);
      QByteArray bytes = input ? input->text().toUtf8() : QByteArray();
      out.answers.emplace_back(std::string_view(bytes.constData(), bytes.size()));
      // The wipe has to follow the line above, which builds the answer from these same bytes.
      base::secure_wipe(bytes.data(), bytes.size());
    }
  }
  send(std::move(out));
}

void AnswerPrompt::escape() { send(Cancel{}); }

void AnswerPrompt::focus() {
  // front() on an empty vector is undefined, and a request may come without questions.
  if (fields_.empty()) return;
  std::visit(
      [](auto& w) {
        if (w) w->setFocus(Qt::OtherFocusReason);
      },
      fields_.front().second);
}

QWidget* AnswerPrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<AnswerPrompt> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(Cancel{});
  };
  // The width left for text once the side padding is taken off both edges; the labels wrap to it.
  const int wrap = static_cast<int>(kWidth) - 2 * dialog::kBodySide;

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kRowGap);
  if (retry_) {
    auto* line = ui::controls::small(text(Key::answer_retry), p.danger);
    line->setObjectName(QStringLiteral("answer-retry"));
    line->set_wrap_width(wrap);
    column->addWidget(line);
  }
  if (subtitle_ || !fields_.empty()) {
    // Everything below comes from the server, which can word it as if the program spoke: say
    // whose words they are before them.
    auto* from = ui::controls::small(text(Key::answer_from_server), p.text_muted);
    from->setObjectName(QStringLiteral("answer-from"));
    from->set_wrap_width(wrap);
    column->addWidget(from);
  }
  if (subtitle_) {
    // Name and instructions each on a line of their own.
    auto* lines = new QWidget();
    lines->setObjectName(QStringLiteral("answer-subtitle"));
    auto* l = new QVBoxLayout(lines);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Undoes the join made by subtitle_of(). Instructions with line breaks of their own are split
    // too: "Login\nStep 1\nStep 2" makes three labels.
    for (const QString& part : QString::fromStdString(*subtitle_).split(QLatin1Char('\n'))) {
      auto* line = ui::controls::label(part.toStdString(), p.text_secondary);
      line->set_wrap_width(wrap);
      l->addWidget(line);
    }
    column->addWidget(lines);
  }
  for (auto& [label, field] : fields_) {
    QWidget* control = nullptr;
    if (auto* secret = std::get_if<QPointer<ui::SecretField>>(&field)) {
      (*secret)->set_palette(p);
      control = secret->data();
    } else {
      control = ui::controls::input_box(std::get<QPointer<QLineEdit>>(field).data(), true);
    }
    // Adding the control to the card gives it a parent, and from then on the destructor leaves it
    // alone.
    column->addWidget(ui::controls::field(label, control, p));
  }
  auto* note = ui::controls::small(text(Key::answer_note), p.text_muted);
  note->setObjectName(QStringLiteral("answer-note"));
  note->set_wrap_width(wrap);
  column->addWidget(note);

  // The frame's title is the program's own wording and its subtitle is title_; the server's name
  // and instructions stay in the body, below the line that says whose words they are.
  dialog::DialogParts parts;
  parts.title = text(Key::answer_title);
  parts.subtitle = title_;
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  auto* go = ui::controls::button("continue", ui::Btn::Primary, text(Key::answer_continue), p);
  // The button is the context object, so the connection ends with the button; the weak pointer
  // covers a prompt that goes before its card.
  QObject::connect(go, &ui::controls::Button::clicked, go, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  parts.right = {quiet, go};
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::answer_prompt
