#pragma once
// The options the pause menu offers: each a list of choices, and each choice
// the config keys it sets. Knows which choice the configuration holds now;
// holds no values of its own, only points to the configuration.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Config;

struct MenuChoice {
  std::string label;                                        // as the menu shows it
  std::vector<std::pair<std::string, std::string>> values;  // key, value
};

struct MenuOption {
  std::string label;
  std::vector<MenuChoice> choices;
  bool atOnce = false;  // takes effect at once; otherwise at the next start
};

class MenuOptions {
 public:
  // The options whose keys config holds (one config.txt lacks is not
  // offered). hudAtOnce: the HUD can be switched during play.
  MenuOptions(const Config& config, bool hudAtOnce);

  std::size_t size() const { return options.size(); }
  const MenuOption& at(std::size_t index) const { return options.at(index); }
  // The choice the configuration holds now; none when no choice matches
  // (a value of the player's own, shown as CUSTOM).
  std::optional<std::size_t> current(std::size_t index) const;
  // The choice delta steps away from the current one, held at the ends; from
  // a value of the player's own, the nearest choice that way.
  std::size_t stepped(std::size_t index, int delta) const;
  // The choice after the current one, back to the first after the last.
  std::size_t next(std::size_t index) const;

 private:
  const Config* config;
  std::vector<MenuOption> options;
};
