/*
 * Holds a fixed table of menu actions and makes a new action from a registered name. The actions
 * share one template and differ only in their name argument. Each table entry pairs that name with
 * a factory and a type, and `build` runs the factory of the first match.
 */
#include "terminal/app/mac_menu.hpp"

namespace tarnwick::app::mac_menu {

namespace {

template <const char* Name>
class Named final : public Action {
 public:
  std::string_view name() const override { return Name; }
  std::unique_ptr<Action> clone() const override { return std::make_unique<Named>(); }
};

// `Quit` becomes `Named<Quit_name>`, a type of its own, which `Action::operator==` needs. The
// named array is there because a string literal cannot be a template argument.
#define TARNWICK_MENU_ACTION(type)                        \
  constexpr char type##_name[] = "tarnwick_menu::" #type; \
  using type = Named<type##_name>;
TARNWICK_MENU_ACTION(Fullscreen)
TARNWICK_MENU_ACTION(Docs)
TARNWICK_MENU_ACTION(Download)
TARNWICK_MENU_ACTION(About)
TARNWICK_MENU_ACTION(Quit)
TARNWICK_MENU_ACTION(NewWindow)
TARNWICK_MENU_ACTION(Minimize)
TARNWICK_MENU_ACTION(Zoom)
TARNWICK_MENU_ACTION(OpenSettings)
TARNWICK_MENU_ACTION(HideApp)
TARNWICK_MENU_ACTION(HideOthers)
TARNWICK_MENU_ACTION(ShowAll)
#undef TARNWICK_MENU_ACTION

template <class T>
Entry entry() {
  // The temporary ends here, but the view points into a static array and stays valid.
  return {T().name(),
          [](std::string_view) -> std::unique_ptr<Action> { return std::make_unique<T>(); },
          std::type_index(typeid(T))};
}

}  // namespace

const std::vector<Entry>& registry() {
  static const std::vector<Entry> entries = {
      entry<Fullscreen>(),   entry<Docs>(),      entry<Download>(),   entry<About>(),
      entry<Quit>(),         entry<NewWindow>(), entry<Minimize>(),   entry<Zoom>(),
      entry<OpenSettings>(), entry<HideApp>(),   entry<HideOthers>(), entry<ShowAll>(),
  };
  return entries;
}

// Needs the full name: "tarnwick_menu::Quit" matches, "Quit" gives null.
std::unique_ptr<Action> build(std::string_view name, std::string_view json) {
  for (const auto& e : registry()) {
    if (e.name == name) return e.build(json);
  }
  return nullptr;
}

}  // namespace tarnwick::app::mac_menu
