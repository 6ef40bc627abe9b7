#pragma once

// The first-run window's state and actions: where the data directory of a new installation
// goes, or which folder of an earlier one to use. The window never opens the main interface:
// once a folder is recorded the program restarts and the next start finds it. The drawing is in
// first_run_view.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "config/location.hpp"

namespace tarnwick::first_run {

namespace fs = std::filesystem;

struct Welcome {
  bool operator==(const Welcome&) const = default;
};
struct Existing {
  bool operator==(const Existing&) const = default;
};
struct New {
  bool operator==(const New&) const = default;
};
struct Ready {
  fs::path dir;
  bool operator==(const Ready&) const = default;
};
struct Missing {
  fs::path dir;
  bool operator==(const Missing&) const = default;
};
using Step = std::variant<Welcome, Existing, New, Ready, Missing>;

enum class DataPlace : std::uint8_t { Default = 0, Portable = 1, Other = 2 };

struct DataSummary {
  fs::path dir;
  unsigned connections = 0;
  unsigned schemes = 0;
  bool vault = false;
  bool operator==(const DataSummary&) const = default;
};

// What was found in a folder that holds data; none when it holds none.
std::optional<DataSummary> summarise(const fs::path& dir);

// A typed folder as the program records it: blanks around it removed, "~" and "~/…" taken from
// the home folder and a relative path made absolute, so the pointer file never depends on the
// working folder of a later start. None for blank text.
std::optional<fs::path> folder_from_text(std::string_view text);

class FirstRun {
 public:
  FirstRun(const config::location::Found& found, config::Places places);

  const Step& step() const { return step_; }
  const config::Places& places() const { return places_; }
  const std::optional<DataSummary>& summary() const { return summary_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::string& text() const { return text_; }
  DataPlace place() const { return place_; }

  // The folder field changed (typed or picked): checks it at once.
  void set_text(std::string text);
  std::optional<fs::path> typed() const { return folder_from_text(text_); }
  void check_path();
  // The folder the "new user" step would use for the chosen place.
  std::optional<fs::path> new_dir() const;
  // Whether the portable folder is known and may be chosen.
  bool portable_free() const;

  void go(Step step);
  // A place card; a portable folder that is taken cannot be chosen.
  void choose_place(DataPlace place);

  // The buttons. Each that ends in a restart quits through `on_quit` once the new process runs;
  // a restart that fails shows why and keeps the window.
  void use_existing();
  void make_new();
  void start();
  void retry();

  // Runs after every change that needs a redraw.
  std::function<void()> on_change;
  // Ends the first-run loop after a successful restart.
  std::function<void()> on_quit;

 private:
  void changed();
  void restart();

  Step step_;
  config::Places places_;
  std::optional<DataSummary> summary_;
  std::optional<std::string> error_;
  std::string text_;
  DataPlace place_ = DataPlace::Default;
};

}  // namespace tarnwick::first_run
