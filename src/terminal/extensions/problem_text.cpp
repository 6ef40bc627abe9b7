/*
 * Turns a Problem into one translated sentence. problem_text picks the message by kind and hands
 * the fields that kind uses to a small helper. Faults inside the manifest pass through
 * in_manifest, which wraps the reason with as much of its position as is known; faults of paths,
 * triggers and the folder are worded without a position. Nothing is stored here, so the text
 * follows the language in force at the call.
 */
#include "terminal/extensions/problem_text.hpp"

#include "i18n/i18n.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::extensions {
namespace {

using K = i18n::Key;
using Kind = config::extensions::Problem::Kind;
using config::extensions::Problem;

std::string say(K key) { return std::string(i18n::t(key)); }

// A fault found in extension.toml, with the place it stands at when that is known.
std::string in_manifest(std::string why, std::uint32_t line, std::uint32_t column = 0) {
  if (line == 0) return i18n::tf(K::ext_in_manifest, {{"why", why}});
  if (column == 0)
    return i18n::tf(K::ext_in_manifest_line, {{"line", std::to_string(line)}, {"why", why}});
  return i18n::tf(
      K::ext_in_manifest_at,
      {{"line", std::to_string(line)}, {"column", std::to_string(column)}, {"why", why}});
}

// One argument list serves several messages, with `number` passed as "max". No column is handed
// on, so these faults are placed by line at best.
std::string of_key(const Problem& p, K key) {
  return in_manifest(i18n::tf(key, {{"key", p.key}, {"max", std::to_string(p.number)}}), p.line);
}

std::string of_path(const Problem& p, K key) {
  return i18n::tf(key, {{"field", p.key}, {"value", p.value}});
}

// Here `number` is passed as "n", while of_key passes the same field as "max": its meaning depends
// on the kind, so a kind moved to another helper needs its message's placeholders checked.
std::string of_trigger(const Problem& p, K key) {
  return i18n::tf(key, {{"n", std::to_string(p.number)}, {"key", p.key}, {"value", p.value}});
}

}  // namespace

std::string problem_text(const Problem& p) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // kind added later without a message.
  switch (p.kind) {
    case Kind::FolderName: return i18n::tf(K::ext_why_folder_name, {{"name", p.value}});
    case Kind::ManifestUnreadable:
      return in_manifest(i18n::tf(K::ext_why_unreadable, {{"error", model::os_error_text(p.code)}}),
                         0);
    case Kind::ManifestTooLarge: return in_manifest(say(K::ext_why_too_large), 0);
    case Kind::ManifestNotUtf8: return in_manifest(say(K::ext_why_not_utf8), 0);
    case Kind::Syntax:
      // A syntax fault takes its position from the TOML error, not from `p.line`, and is the one
      // kind that also gives a column.
      return in_manifest(model::toml_fault_text(p.toml.kind), p.toml.line, p.toml.column);
    case Kind::NotText: return of_key(p, K::ext_why_not_text);
    case Kind::NotTexts: return of_key(p, K::ext_why_not_texts);
    case Kind::NotWhole: return of_key(p, K::ext_why_not_whole);
    case Kind::UnknownKey: return of_key(p, K::ext_why_unknown_key);
    case Kind::NotTable: return of_key(p, K::ext_why_not_table);
    case Kind::TriggerNotArray: return of_key(p, K::ext_why_trigger_array);
    case Kind::NoName: return in_manifest(say(K::ext_why_no_name), p.line);
    case Kind::NoKind: return of_key(p, K::ext_why_no_kind);
    case Kind::UnknownPermission: return i18n::tf(K::ext_why_permission, {{"value", p.value}});
    case Kind::Outside: return of_path(p, K::ext_why_outside);
    case Kind::NotFound: return of_path(p, K::ext_why_not_found);
    case Kind::Link: return of_path(p, K::ext_why_link);
    case Kind::NotJs: return i18n::tf(K::ext_why_not_js, {{"value", p.value}});
    case Kind::NoEntry: return say(K::ext_why_no_entry);
    case Kind::TriggerNeedsScript: return say(K::ext_why_needs_script);
    // The limit comes from the constant and not from the Problem, so the message follows a change
    // of MAX_TRIGGERS. TooManyFiles does the same with MAX_FILES.
    case Kind::TooManyTriggers:
      return i18n::tf(K::ext_why_many_triggers,
                      {{"max", std::to_string(config::extensions::MAX_TRIGGERS)}});
    case Kind::MinutesForConnect: return of_trigger(p, K::ext_why_minutes_for_connect);
    case Kind::ProtocolsEmpty: return of_trigger(p, K::ext_why_protocols_empty);
    case Kind::UnknownProtocol: return of_trigger(p, K::ext_why_protocol);
    case Kind::EmptyEntry: return of_trigger(p, K::ext_why_empty_entry);
    case Kind::FiltersForInterval: return of_trigger(p, K::ext_why_filters_for_interval);
    case Kind::MinutesRange: return of_trigger(p, K::ext_why_minutes_range);
    case Kind::UnknownTriggerKind: return of_trigger(p, K::ext_why_trigger_kind);
    case Kind::FolderUnreadable:
      return i18n::tf(K::ext_why_folder_unreadable, {{"error", model::os_error_text(p.code)}});
    case Kind::TooManyFiles:
      return i18n::tf(K::ext_why_many_files,
                      {{"max", std::to_string(config::extensions::MAX_FILES)}});
    case Kind::TooLarge: return say(K::ext_why_folder_too_large);
    case Kind::FileUnreadable:
      return i18n::tf(K::ext_why_file_unreadable,
                      {{"file", p.key}, {"error", model::os_error_text(p.code)}});
    case Kind::FileChanged: return i18n::tf(K::ext_why_file_changed, {{"file", p.key}});
  }
  // Reached only by a value that matches no case above; it falls back to the text the registry
  // writes to the log.
  return p.text();
}

}  // namespace tarnwick::extensions
