/*
 * Checks how parse turns a method name and its JSON parameters into a question, or refuses them
 * with an exact message. The first test runs a table of bad input, the second covers missing, null
 * and blank options with the default answers, and the third follows the items of a select. All of
 * them call parse directly, without a bridge or a window.
 */
#include "terminal/extensions/ask.hpp"

#include <gtest/gtest.h>

namespace tarnwick::extensions::ask {
namespace {

using nlohmann::json;

// One row of the table: the call to make and the whole message expected for it.
struct Refusal {
  const char* method;
  json params;
  const char* error;
};

// Messages are compared in full, so rewording one in the parser means changing its row here. Items
// are counted from 0 in the messages, as "item 1" for the second entry shows.
TEST(AskParse, RefusesWithTheFirstFailingCheck) {
  // One character over the limit of 80; the next test covers exactly 80.
  const std::string long_title(81, 't');
  json many = json::array();
  // Numbers are not valid items, so this list breaks two rules. Expecting "more than 200 items"
  // proves that the count is checked before any single item.
  for (int i = 0; i < 201; ++i) many.push_back(i);  // item 0 is malformed too
  const Refusal cases[] = {
      {"ui.confirm",
       {{"text", "Proceed?"}, {"options", {{"danger", "yes"}}}},
       "danger must be true or false"},
      {"ui.select", {{"text", "Pick"}, {"items", json::array()}}, "items is empty"},
      {"ui.select", {{"text", "Pick"}, {"items", many}}, "more than 200 items"},
      {"ui.select",
       {{"text", "Pick"}, {"items", {42}}},
       "item 0: must be text or { label, value }"},
      {"ui.select", {{"text", "Pick"}, {"items", {{{"value", 1}}}}}, "item 0: label is missing"},
      {"ui.select", {{"text", "Pick"}, {"items", {{{"label", " "}}}}}, "item 0: label is empty"},
      {"ui.select",
       {{"text", "Pick"}, {"items", {"a", std::string(201, 'x')}}},
       "item 1: longer than 200 characters"},
      {"ui.select",
       {{"text", "Pick"}, {"items", {{{"label", std::string(201, 'x')}}}}},
       "item 0: label is longer than 200 characters"},
      {"ui.select", {{"text", "Pick"}, {"items", {{{"label", 3}}}}}, "item 0: label must be text"},
      {"ui.select", {{"text", "Pick"}}, "items must be a list"},
      {"ui.prompt", {{"options", json::array()}}, "options must be an object"},
      {"ui.prompt", {{"options", "x"}}, "options must be an object"},
      {"ui.prompt", {{"options", {{"title", long_title}}}}, "title is longer than 80 characters"},
      {"ui.prompt", {{"text", 5}}, "text must be text"},
      {"ui.ask", json::object(), "unknown method ui.ask"},
  };
  for (const auto& c : cases) {
    auto q = parse(c.method, c.params);
    // Stops the test at the first accepted case, since reading error() from a success would make
    // no sense.
    ASSERT_FALSE(q.ok()) << c.error;
    EXPECT_EQ(q.error(), c.error);
  }
}

TEST(AskParse, DefaultsAndBlankLabels) {
  // An empty text is allowed for a prompt and is kept as it is.
  auto empty = parse("ui.prompt", {{"text", ""}});
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->text, "");
  EXPECT_EQ(std::get<Prompt>(empty->kind), (Prompt{"", ""}));

  auto plain =
      parse("ui.confirm",
            {{"text", "Go?"}, {"options", {{"danger", nullptr}, {"ok", "  "}, {"title", "   "}}}});
  ASSERT_TRUE(plain.ok());
  // A title of spaces counts as no title. The blank "ok" label is likewise dropped and a null
  // "danger" is read as false, as the next check shows.
  EXPECT_FALSE(plain->title);
  EXPECT_EQ(std::get<Confirm>(plain->kind), (Confirm{std::nullopt, false}));
  // The default answer to a confirm is false, while a prompt gives null, which differs from an
  // empty text typed by the user.
  EXPECT_EQ(default_answer(*plain), json(false));

  // Null options are the same as none, although a list or a text in that place is refused.
  auto nulls = parse("ui.prompt", {{"options", nullptr}});
  ASSERT_TRUE(nulls.ok());
  EXPECT_EQ(default_answer(*nulls), json(nullptr));

  // A title counts in characters, not bytes.
  auto wide = parse("ui.prompt", {{"options", {{"title", std::string(80 * 3 / 3, 'a')}}}});
  EXPECT_TRUE(wide.ok());
  std::string cjk;
  // Each of these characters takes three bytes in UTF-8, so the title is 240 bytes long but only
  // 80 characters, and must pass.
  for (int i = 0; i < 80; ++i) cjk += "字";
  EXPECT_TRUE(parse("ui.prompt", {{"options", {{"title", cjk}}}}).ok());
}

TEST(AskParse, SelectItemsKeepTheirValues) {
  auto q = parse("ui.select", {{"text", "Pick"},
                               {"items",
                                {"plain",
                                 {{"label", "A"}, {"value", nullptr}},
                                 {{"label", "B"}, {"value", 0}, {"detail", "zero"}},
                                 {{"label", "C"}, {"value", {{"k", 1}}}}}}});
  ASSERT_TRUE(q.ok());
  const auto& items = std::get<Select>(q->kind).items;
  ASSERT_EQ(items.size(), 4u);
  // An item given as bare text serves as both its label and its value.
  EXPECT_EQ(items[0], (Choice{"plain", "", json("plain")}));
  // A null value is replaced by the label, as if it had been left out.
  EXPECT_EQ(items[1].value, json("A"));
  // Zero is a real value and must not be mistaken for a missing one.
  EXPECT_EQ(items[2].value, json(0));
  EXPECT_EQ(items[2].detail, "zero");
  // Values may be whole objects and come back unaltered.
  EXPECT_EQ(items[3].value, (json{{"k", 1}}));
}

}  // namespace
}  // namespace tarnwick::extensions::ask
