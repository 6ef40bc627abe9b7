/*
 * Checks how key presses become the bytes a program reads, in two stages: first what
 * KeyEncoder::describe writes into an engine key event, then what encode returns for a terminal in
 * a given mode. Two small builders make the presses, and run feeds tables of them through one
 * encoder, with a new terminal per row whose modes are set by writing escape sequences to it.
 * Modes thus belong to the terminal and not to the encoder, which a later test pins down by
 * changing a mode between two presses. The last test arms engine faults and expects errors or
 * empty output.
 */
#include "vt/key.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.hpp"
#include "vt/engine/engine.hpp"

namespace tarnwick::vt {
namespace {

using engine::Key;
using testing::FaultGuard;
using testing::Fixture;
namespace fault = engine::fault;

// Relies on the engine numbering its letter keys consecutively, so letter('c') is Key::a + 2. The
// argument must be a lowercase letter.
constexpr Key letter(char c) { return static_cast<Key>(static_cast<uint16_t>(Key::a) + (c - 'a')); }
// Relies on consecutive values too; n must stay within 0 to 9.
constexpr Key digit(int n) { return static_cast<Key>(static_cast<uint16_t>(Key::digit_0) + n); }

// The character is passed as typed, with shift already applied: Shift+A is U'A' with shift true. A
// text of nullopt stands for a press that produces none, such as Ctrl+C.
KeyPress chr(char32_t c, std::optional<std::string> text, bool shift = false, bool ctrl = false,
             bool alt = false) {
  KeyPress p;
  p.key = vt::Key::Char(c);
  p.text = std::move(text);
  p.shift = shift;
  p.ctrl = ctrl;
  p.alt = alt;
  return p;
}

KeyPress named(NamedKey k, bool shift = false, bool ctrl = false, bool alt = false,
               std::optional<std::string> text = std::nullopt) {
  KeyPress p;
  p.key = vt::Key::Named(k);
  p.text = std::move(text);
  p.shift = shift;
  p.ctrl = ctrl;
  p.alt = alt;
  return p;
}

TEST(KeyDescribe, WhatTheEngineIsTold) {
  // mods and consumed are bit sets: shift 1, ctrl 2, alt 4, super 8, so alt with ctrl is 6.
  // consumed holds the modifiers already spent on producing the text, and unshifted is the code
  // point the key gives without shift, or 0 for keys such as the arrows.
  struct Case {
    const char* name;
    KeyPress press;
    Key key;
    uint8_t mods, consumed;
    uint32_t unshifted;
  };
  // chr has no parameter for super, so the flag is set on a finished press.
  auto super = [] {
    KeyPress p = chr(U'q', std::nullopt);
    p.super_key = true;
    return p;
  };
  // Shift counts as consumed when the press carries text: Shift+A with "A" gives 1, Shift+Up
  // without text gives 0. A character with no engine key, like e acute, is still identified by its
  // code point.
  const Case cases[] = {
      {"shift A types A", chr(U'A', "A", true), Key::a, 1, 1, U'a'},
      {"ctrl c, no text", chr(U'c', std::nullopt, false, true), letter('c'), 2, 0, U'c'},
      {"e acute", chr(U'\u00e9', "\u00e9"), Key::unidentified, 0, 0, U'\u00e9'},
      {"digit", chr(U'7', "7"), digit(7), 0, 0, U'7'},
      {"backquote", chr(U'`', "`"), Key::backquote, 0, 0, U'`'},
      {"blank", chr(U' ', " "), Key::space, 0, 0, U' '},
      {"shift without text is not consumed", named(NamedKey::Up, true), Key::arrow_up, 1, 0, 0},
      {"named space", named(NamedKey::Space), Key::space, 0, 0, 32},
      {"alt ctrl", chr(U'x', std::nullopt, false, true, true), letter('x'), 6, 0, U'x'},
      {"super", super(), letter('q'), 8, 0, U'q'},
      {"F12", named(NamedKey::F(12)), Key::f12, 0, 0, 0},
      {"F13 is unknown", named(NamedKey::F(13)), Key::unidentified, 0, 0, 0},
      {"F0 is unknown", named(NamedKey::F(0)), Key::unidentified, 0, 0, 0},
      {"delete", named(NamedKey::Delete), Key::delete_, 0, 0, 0},
  };
  // One event is reused for the whole table, so describe must overwrite what the previous row
  // left; otherwise the shift bit of the first row would show up in the Ctrl+C row.
  std::unique_ptr<engine::KeyEvent> ev;
  ASSERT_EQ(engine::KeyEvent::create(ev), engine::Status::ok);
  for (const auto& c : cases) {
    KeyEncoder::describe(c.press, *ev);
    EXPECT_EQ(ev->action(), engine::KeyAction::press) << c.name;
    EXPECT_EQ(ev->key(), c.key) << c.name;
    EXPECT_EQ(ev->mods(), c.mods) << c.name;
    EXPECT_EQ(ev->consumed_mods(), c.consumed) << c.name;
    EXPECT_EQ(ev->unshifted_codepoint(), c.unshifted) << c.name;
    EXPECT_FALSE(ev->composing()) << c.name;
    EXPECT_EQ(ev->utf8(), c.press.text.value_or("")) << c.name;
  }
}

// bytes is a std::string because Ctrl+Space yields a single NUL, which a C string could not hold.
struct EncodeCase {
  const char* name;
  const char* modes;  // written to the terminal first
  KeyPress press;
  std::string bytes;
};

// Rows share the encoder but not the terminal, so a mode set by one row cannot reach the next. The
// ASSERT returns from run only, not from the test that called it.
void run(const std::vector<EncodeCase>& cases) {
  auto enc = KeyEncoder::create();
  ASSERT_TRUE(enc.ok());
  for (const auto& c : cases) {
    Fixture f;
    f.term.write(c.modes);
    EXPECT_EQ(enc->encode(f.term, c.press), c.bytes) << c.name;
  }
}

// Modified cursor and editing keys carry 1 plus shift 1, alt 2, ctrl 4, so Ctrl+Left sends 5 and
// Alt+Right sends 3. These weights differ from the mods bits in the describe table, where ctrl is
// 2 and alt is 4.
TEST(KeyEncode, Legacy) {
  run({
      {"letter", "", chr(U'a', "a"), "a"},
      {"shifted letter", "", chr(U'A', "A", true), "A"},
      {"utf-8 text", "", chr(U'\u00e9', "\u00e9"), "\u00e9"},
      {"enter", "", named(NamedKey::Enter), "\r"},
      {"tab", "", named(NamedKey::Tab), "\t"},
      {"back tab", "", named(NamedKey::Tab, true), "\x1b[Z"},
      {"backspace", "", named(NamedKey::Backspace), "\x7f"},
      {"escape", "", named(NamedKey::Escape), "\x1b"},
      {"ctrl c", "", chr(U'c', std::nullopt, false, true), "\x03"},
      {"ctrl space", "", named(NamedKey::Space, false, true), std::string("\0", 1)},
      {"alt prefixes escape", "", chr(U'a', "a", false, false, true),
       "\x1b"
       "a"},
      {"up", "", named(NamedKey::Up), "\x1b[A"},
      {"shift up", "", named(NamedKey::Up, true), "\x1b[1;2A"},
      {"ctrl left", "", named(NamedKey::Left, false, true), "\x1b[1;5D"},
      {"alt right", "", named(NamedKey::Right, false, false, true), "\x1b[1;3C"},
      {"home", "", named(NamedKey::Home), "\x1b[H"},
      {"end", "", named(NamedKey::End), "\x1b[F"},
      {"page up", "", named(NamedKey::PageUp), "\x1b[5~"},
      {"insert", "", named(NamedKey::Insert), "\x1b[2~"},
      {"delete", "", named(NamedKey::Delete), "\x1b[3~"},
      {"ctrl delete", "", named(NamedKey::Delete, false, true), "\x1b[3;5~"},
      {"F1", "", named(NamedKey::F(1)), "\x1bOP"},
      {"F4", "", named(NamedKey::F(4)), "\x1bOS"},
      {"F5", "", named(NamedKey::F(5)), "\x1b[15~"},
      {"F12", "", named(NamedKey::F(12)), "\x1b[24~"},
      {"shift F1", "", named(NamedKey::F(1), true), "\x1b[1;2P"},
      {"unknown key without text", "", named(NamedKey::F(13)), ""},
  });
}

// Mode ?1 replaces the ESC [ introducer with ESC O. That short form has no place for a modifier
// parameter, which is why Shift+Up stays with ESC [.
TEST(KeyEncode, ApplicationCursorKeys) {
  run({
      {"up", "\x1b[?1h", named(NamedKey::Up), "\x1bOA"},
      {"left", "\x1b[?1h", named(NamedKey::Left), "\x1bOD"},
      {"home", "\x1b[?1h", named(NamedKey::Home), "\x1bOH"},
      {"modified keeps the CSI form", "\x1b[?1h", named(NamedKey::Up, true), "\x1b[1;2A"},
      {"switched back", "\x1b[?1h\x1b[?1l", named(NamedKey::Up), "\x1b[A"},
  });
}

// A report reads 27, modifier, code point: Ctrl+a gives 27;5;97. Level 1 leaves Ctrl+a as its
// control byte 1 and reports Ctrl+semicolon, which has no such byte.
TEST(KeyEncode, ModifyOtherKeys) {
  run({
      {"level 2 ctrl letter", "\x1b[>4;2m", chr(U'a', std::nullopt, false, true), "\x1b[27;5;97~"},
      {"level 2 ctrl semicolon", "\x1b[>4;2m", chr(U';', std::nullopt, false, true),
       "\x1b[27;5;59~"},
      {"level 2 plain letter", "\x1b[>4;2m", chr(U'a', "a"), "a"},
      {"level 1 ctrl letter stays a control", "\x1b[>4;1m", chr(U'a', std::nullopt, false, true),
       "\x01"},
      {"level 1 ctrl semicolon", "\x1b[>4;1m", chr(U';', std::nullopt, false, true),
       "\x1b[27;5;59~"},
      {"reset", "\x1b[>4;2m\x1b[>4m", chr(U'a', std::nullopt, false, true), "\x01"},
  });
}

// The number after > is a sum of flags: 1 disambiguate, 2 event types, 4 alternate keys, 8 all
// keys as escapes. 12 is therefore 4 + 8, and Shift+A gives the unshifted 97, then the shifted 65
// after a colon. > pushes flags on a stack and < pops them, while = with mode 1 replaces the
// current ones.
TEST(KeyEncode, KittyFlags) {
  run({
      {"disambiguate escape", "\x1b[>1u", named(NamedKey::Escape), "\x1b[27u"},
      {"disambiguate ctrl letter", "\x1b[>1u", chr(U'a', std::nullopt, false, true), "\x1b[97;5u"},
      {"disambiguate alt letter", "\x1b[>1u", chr(U'a', "a", false, false, true), "\x1b[97;3u"},
      {"disambiguate plain text", "\x1b[>1u", chr(U'a', "a"), "a"},
      {"disambiguate enter stays", "\x1b[>1u", named(NamedKey::Enter), "\r"},
      {"disambiguate arrow", "\x1b[>1u", named(NamedKey::Up), "\x1b[A"},
      {"event types still send presses", "\x1b[>3u", named(NamedKey::Escape), "\x1b[27u"},
      {"all as escapes letter", "\x1b[>8u", chr(U'a', "a"), "\x1b[97u"},
      {"all as escapes enter", "\x1b[>8u", named(NamedKey::Enter), "\x1b[13u"},
      {"alternate key", "\x1b[>12u", chr(U'A', "A", true), "\x1b[97:65;2u"},
      {"set with mode 1 replaces", "\x1b[>8u\x1b[=1;1u", chr(U'a', "a"), "a"},
      {"pop returns to legacy", "\x1b[>1u\x1b[<u", named(NamedKey::Escape), "\x1b"},
      {"the alternate screen has its own stack", "\x1b[>1u\x1b[?1049h", named(NamedKey::Escape),
       "\x1b"},
  });
}

TEST(KeyEncode, KittyAssociatedText) {
  auto enc = KeyEncoder::create();
  ASSERT_TRUE(enc.ok());
  Fixture f;
  // 24 is 8 + 16: all keys as escapes, plus the associated text as code points in a third field.
  f.term.write("\x1b[>24u");
  // An empty modifier field and an explicit 1 mean the same to every reader of the protocol.
  EXPECT_THAT(enc->encode(f.term, chr(U'a', "a")),
              ::testing::AnyOf("\x1b[97;;97u", "\x1b[97;1;97u"));
  EXPECT_THAT(enc->encode(f.term, chr(U'A', "A", true)),
              ::testing::AnyOf("\x1b[97;2;65u", "\x1b[97:65;2;65u"));
}

TEST(KeyEncode, KittyQueryAndModesTakenAtEachPress) {
  Fixture f;
  f.term.write("\x1b[>5u\x1b[?u");
  EXPECT_EQ(f.take_replies(), "\x1b[?5u");

  auto enc = KeyEncoder::create();
  ASSERT_TRUE(enc.ok());
  Fixture g;
  // The same encoder gets both presses, so one that kept its options from the first would still
  // send ESC [ A for the second.
  EXPECT_EQ(enc->encode(g.term, named(NamedKey::Up)), "\x1b[A");
  g.term.write("\x1b[?1h");
  EXPECT_EQ(enc->encode(g.term, named(NamedKey::Up)), "\x1bOA") << "the very next key";
}

TEST(KeyEncode, FailuresGiveNothing) {
  FaultGuard guard;
  // An armed fault hits one call and is then spent, which is why create succeeds further down
  // without a clear. The error holds the name of the engine call and the status as a number.
  fault::fail(fault::Call::key_encoder_new, engine::Status::out_of_memory);
  EXPECT_EQ(KeyEncoder::create().error(), (Error{"key_encoder_new", -1}));
  // create needs an engine event besides the encoder, and losing either one fails the whole call.
  fault::fail(fault::Call::key_event_new, engine::Status::out_of_memory);
  EXPECT_EQ(KeyEncoder::create().error(), (Error{"key_event_new", -1}));

  auto enc = KeyEncoder::create();
  ASSERT_TRUE(enc.ok());
  Fixture f;
  fault::fail(fault::Call::key_encode, engine::Status::invalid_value);
  // Failure comes back as an empty string, the same result as for a key that sends nothing.
  EXPECT_EQ(enc->encode(f.term, chr(U'a', "a")), "");
  // A text longer than the 128-byte buffer cannot be encoded; nothing half is sent.
  EXPECT_EQ(enc->encode(f.term, chr(U'a', std::string(200, 'a'))), "");
  // The encoder stays usable after both failures, and nothing of the 200-byte text reaches this
  // press.
  EXPECT_EQ(enc->encode(f.term, chr(U'a', "a")), "a");
}

}  // namespace
}  // namespace tarnwick::vt
