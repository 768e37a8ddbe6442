/*
 * Builds the pause menu's options and answers which choice the configuration holds now and which
 * one a step or a cycle leads to. Each choice is a set of key and value pairs; current compares
 * them with the configuration's text through Config::sameValue, and stepped and next start from
 * current, stepped falling back to comparing numbers when no choice matches.
 */
#include "menu/MenuOptions.h"

#include <cstdio>
#include <cstdlib>

#include "config/Config.h"
#include "render/RenderQuality.h"

namespace {

std::string number(double value) {
  char text[32];
  // %g keeps numbers short: 0.5 is "0.5" and 1.0 is "1".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::optional<double> numberOf(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be a number; on empty text strtod stops at the start, which is also the
  // end, so the empty check is what rejects it.
  if (text.empty() || *end != '\0') return std::nullopt;
  return value;
}

MenuOption onOff(const char* label, const char* key, bool atOnce) {
  return {label, {{"OFF", {{key, "0"}}}, {"ON", {{key, "1"}}}}, atOnce};
}

// 0% to 100% in steps of 10.
MenuOption volume(const char* label, const char* key) {
  MenuOption option{label, {}, true};
  for (int step = 0; step <= 10; ++step) {
    // Step 3 gives the label "30%" and the value "0.3".
    option.choices.push_back({std::to_string(step * 10) + "%", {{key, number(step / 10.0)}}});
  }
  return option;
}

// FULL is the game's own frame, LOW the lighter one a software renderer
// gets, AUTO leaves the choice to the renderer.
MenuOption quality() {
  const RenderQuality low = RenderQuality::low();
  return {"QUALITY",
          {{"FULL",
            {{"render.auto", "0"}, {"render.scale", "1"}, {"render.shadow.size", "0"}, {"render.shadow.cull", "0"}}},
           {"LOW",
            {{"render.auto", "0"},
             {"render.scale", number(low.scale)},
             {"render.samples", std::to_string(low.samples)},
             {"render.shadow.size", std::to_string(low.shadowSize)},
             {"render.shadow.cull", low.shadowCull ? "1" : "0"}}},
           {"AUTO",
            {{"render.auto", "1"}, {"render.scale", "1"}, {"render.shadow.size", "0"}, {"render.shadow.cull", "0"}}}},
          false};
}

}  // namespace

MenuOptions::MenuOptions(const Config& store, bool hudAtOnce) : config(&store) {
  MenuOption sensitivity{"MOUSE SENSITIVITY", {}, true};
  for (int step = 1; step <= 12; ++step) {
    // 0.001 to 0.012; the value is also its label.
    const std::string value = number(step / 1000.0);
    sensitivity.choices.push_back({value, {{"inputmanager.sensitivity", value}}});
  }
  const MenuOption catalogue[] = {
      sensitivity,
      onOff("INVERT TURNING", "inputmanager.invert", true),
      volume("MASTER VOLUME", "sound.volume"),
      volume("EFFECTS VOLUME", "sound.mix.effects"),
      volume("AMBIENCE VOLUME", "sound.mix.ambience"),
      {"SCREEN", {{"WINDOW", {{"glfw.fullscreen", "0"}}}, {"FULL SCREEN", {{"glfw.fullscreen", "1"}}}}, false},
      quality(),
      onOff("HUD", "hud.show", hudAtOnce),
      onOff("CONTROLS AT START", "help.show", false),
  };
  for (const MenuOption& option : catalogue) {
    bool offered = true;
    for (const MenuChoice& choice : option.choices) {
      // An option is offered only when every key of every choice is in the configuration: QUALITY
      // also needs render.samples, which only LOW sets.
      for (const auto& [key, value] : choice.values) offered = offered && config->hasKey(key);
    }
    if (offered) options.push_back(option);
  }
}

std::optional<std::size_t> MenuOptions::current(std::size_t index) const {
  const MenuOption& option = options.at(index);
  for (std::size_t i = 0; i < option.choices.size(); ++i) {
    bool matches = true;
    for (const auto& [key, value] : option.choices[i].values) {
      matches = matches && Config::sameValue(config->text(key), value);
    }
    if (matches) return i;
  }
  return std::nullopt;
}

std::size_t MenuOptions::stepped(std::size_t index, int delta) const {
  const MenuOption& option = options.at(index);
  const std::size_t last = option.choices.size() - 1;
  if (const std::optional<std::size_t> now = current(index)) {
    if (delta < 0) return *now > 0 ? *now - 1 : 0;
    return *now < last ? *now + 1 : last;
  }
  // A value of the player's own: the nearest choice on that side of it.
  const std::optional<double> own = numberOf(config->text(option.choices.front().values.front().first));
  if (own) {
    for (std::size_t i = 0; i <= last; ++i) {
      const std::size_t k = delta < 0 ? last - i : i;
      const std::optional<double> choice = numberOf(option.choices[k].values.front().second);
      if (choice && (delta < 0 ? *choice < *own : *choice > *own)) return k;
    }
  }
  // Text that is no number, or no choice past it that way, goes to the end that way.
  return delta < 0 ? 0 : last;
}

std::size_t MenuOptions::next(std::size_t index) const {
  const std::optional<std::size_t> now = current(index);
  // A CUSTOM value, like the last choice, goes round to the first.
  return now && *now + 1 < options.at(index).choices.size() ? *now + 1 : 0;
}
