// The local-profile picker on a real window's stack, typed into and clicked.

#include "terminal/dialogs/local_picker.hpp"
#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::dialogs::local_picker {
namespace {

using Events = std::vector<LocalPickEvent>;
using session::local::Profile;

// Pushes a LocalPicker on a stack, types into its search field or clicks in its card, and compares
// the rows shown and the events sent. Rows are found by object names numbered from 0 at the top,
// so after filtering the same name can belong to another profile. The picker only reports Pick or
// Cancel and stays on the stack until a test pops it. Two sample profiles share the name "Bash",
// so an event's id is what tells them apart.
Profile profile(std::string id, std::string name, std::string command,
                std::string icon = "terminal") {
  Profile p;
  p.id = std::move(id);
  p.name = std::move(name);
  p.command = std::move(command);
  p.icon = std::move(icon);
  return p;
}

// The order matters: unfiltered rows 0 to 3 follow it, so "local-pick-1" is Zsh and "local-pick-3"
// is "own-2".
std::vector<Profile> profiles() {
  return {
      profile("shell:/bin/bash", "Bash", "/bin/bash --login"),
      profile("shell:/usr/bin/zsh", "Zsh", "/usr/bin/zsh"),
      profile("own-1", "Python", "python3 -q", "box"),
      profile("own-2", "Bash", "/bin/bash --norc"),
  };
}

class DialogsLocalPicker : public modals::testing::Window {
 protected:
  std::shared_ptr<LocalPicker> show(std::vector<Profile> list = profiles(),
                                    std::optional<std::string> default_id = "shell:/usr/bin/zsh") {
    auto d = LocalPicker::make(std::move(list), std::move(default_id));
    sub = d->events().subscribe([this](const LocalPickEvent& e) { events.push_back(e); });
    stack.push(modal(d));
    return d;
  }
  QWidget* card() const { return stack.card_box(); }
  QWidget* named(const QString& name) const { return find(card(), name); }
  // The names and commands of the rows shown, top first.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    // No upper bound is needed: rows are numbered without gaps, and the first number not found
    // ends the list.
    for (int i = 0;; ++i) {
      QWidget* row = named(QStringLiteral("local-pick-%1").arg(i));
      if (!row) return out;
      auto* name = row->findChild<ui::controls::Text*>(QStringLiteral("local-pick-name"));
      auto* cmd = row->findChild<ui::controls::Text*>(QStringLiteral("local-pick-command"));
      out.push_back(name->text() + " | " + cmd->text());
    }
  }
  void search(const QString& text) {
    // Types into whatever has the focus, so the search field must have it when this is called.
    auto* field = static_cast<QLineEdit*>(focused());
    // With the old query selected, typing replaces it. An empty query types nothing, so there
    // Backspace has to remove the selection.
    field->selectAll();
    if (text.isEmpty())
      key(Qt::Key_Backspace);
    else
      type(text);
  }

  modals::Stack stack{&window};
  Events events;
  content::Subscription sub;
};

TEST_F(DialogsLocalPicker, TypingFiltersByNameOrCommand) {
  auto d = show();
  EXPECT_EQ(focused(), d->search());
  EXPECT_EQ(d->search()->placeholderText(), QStringLiteral("Search profiles"));
  struct Case {
    const char* typed;
    std::vector<std::string> rows;
  };
  // Case and outer spaces do not count: "BASH" finds both Bash rows, " zsh " finds Zsh, and a
  // query of spaces alone shows the whole list.
  const Case cases[] = {
      {"   ",
       {"Bash | /bin/bash --login", "Zsh | /usr/bin/zsh", "Python | python3 -q",
        "Bash | /bin/bash --norc"}},
      {"BASH", {"Bash | /bin/bash --login", "Bash | /bin/bash --norc"}},
      {"--norc", {"Bash | /bin/bash --norc"}},
      {"PYTHON3", {"Python | python3 -q"}},
      {"own-1", {}},  // the id is not searched
      {"box", {}},    // nor the icon
      {" zsh ", {"Zsh | /usr/bin/zsh"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    search(QString::fromLatin1(c.typed));
    EXPECT_EQ(rows(), c.rows);
    // The "no matches" text must be there exactly when there are no rows.
    EXPECT_EQ(named("local-pick-empty") != nullptr, c.rows.empty());
  }
  EXPECT_TRUE(events.empty());
  // None of the typed keys may reach the probe.
  EXPECT_EQ(probe->keys, 0);
}

TEST_F(DialogsLocalPicker, EnterPicksTheTopRowOrNothing) {
  show();
  // Leaves "shell:/bin/bash" as row 0 and "own-2" as row 1, so a pick that followed the pointer
  // would show up as "own-2".
  search("bash");
  // The pointer over another row changes nothing: there is no selection.
  QTest::mouseMove(window.windowHandle(),
                   named("local-pick-1")->mapTo(&window, named("local-pick-1")->rect().center()));
  key(Qt::Key_Return);
  key(Qt::Key_Enter, Qt::ControlModifier);
  search("nothing like it");
  key(Qt::Key_Return);
  // Two events for three presses: the one on the empty list sends nothing.
  EXPECT_EQ(events, (Events{Pick{"shell:/bin/bash"}, Pick{"shell:/bin/bash"}}));
  // Picking does not close the dialog; it is still on the stack.
  EXPECT_EQ(stack.size(), 1u);
}

TEST_F(DialogsLocalPicker, ClicksPickByIdAndEveryWayOutCancels) {
  show();
  click(named("local-pick-3"));  // the second "Bash": told apart by its id
  // None of the ways out takes the card away by itself, so they can be tried one after another on
  // the same dialog.
  click(named("cancel"));
  click(named("dialog-close"));
  key(Qt::Key_Escape);
  click_at(QPoint(20, 680));  // beside the card: nothing
  EXPECT_EQ(events, (Events{Pick{"own-2"}, Cancel{}, Cancel{}, Cancel{}}));
  // The click beside the card must not get through to the probe either.
  EXPECT_EQ(probe->presses, 0);
}

TEST_F(DialogsLocalPicker, TheDefaultMarker) {
  struct Case {
    const char* name;
    std::optional<std::string> default_id;
    int marked_row;  // -1: none
  };
  const Case cases[] = {
      {"listed default", "shell:/usr/bin/zsh", 1},
      {"no default", std::nullopt, -1},
      {"default not listed (hidden)", "shell:/bin/sh", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(profiles(), c.default_id);
    // The row alone would not be enough: marked keeps only the last match, so count is what shows
    // up a second marker.
    int marked = -1, count = 0;
    for (int i = 0; i < 4; ++i) {
      QWidget* row = named(QStringLiteral("local-pick-%1").arg(i));
      ASSERT_NE(row, nullptr);
      if (auto* m = row->findChild<ui::controls::Text*>(QStringLiteral("local-pick-default"))) {
        marked = i;
        ++count;
        EXPECT_EQ(m->text(), "Default");
      }
    }
    EXPECT_EQ(marked, c.marked_row);
    EXPECT_LE(count, 1);
    stack.pop();
  }
}

TEST_F(DialogsLocalPicker, EmptyListAndLongCommands) {
  // The default id still names Zsh, which this empty list does not have.
  show({});
  EXPECT_TRUE(rows().empty());
  auto* none = static_cast<ui::controls::Text*>(named("local-pick-empty"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), "No matching connections");
  key(Qt::Key_Return);
  EXPECT_TRUE(events.empty());
  stack.pop();

  // A long command is cut while the name keeps its width; the card stays 520 px.
  show({profile("x", "Long one", "/usr/bin/env " + std::string(400, 'a'))});
  EXPECT_EQ(card()->width(), 520);
  QWidget* row = named("local-pick-0");
  auto* name = row->findChild<ui::controls::Text*>(QStringLiteral("local-pick-name"));
  auto* cmd = row->findChild<ui::controls::Text*>(QStringLiteral("local-pick-command"));
  // As wide as its size hint, so the name has not been squeezed.
  EXPECT_EQ(name->width(), name->sizeHint().width());
  EXPECT_LE(cmd->geometry().right(), row->width());
  EXPECT_EQ(row->height(), 36);
  auto* list = named("local-pick-list");
  ASSERT_NE(list, nullptr);
  EXPECT_LE(list->height(), 320);
}

TEST_F(DialogsLocalPicker, ManyProfilesScrollInside320Pixels) {
  std::vector<Profile> many;
  // Only the ids differ; equal names and commands must not merge the rows.
  for (int i = 0; i < 30; ++i) many.push_back(profile("p" + std::to_string(i), "P", "cmd"));
  show(many);
  // 30 rows of 36 px would need 1080 px, so the list has to stop at its limit.
  EXPECT_EQ(named("local-pick-list")->height(), 320);
}

}  // namespace
}  // namespace tarnwick::dialogs::local_picker
