/*
 * Keeps the page and the chosen line, and turns keys, pointer moves and clicks into a new chosen
 * line, an option change or a command. Keys and clicks meet in take, which runs the chosen line,
 * and in change, which hands the sink the keys and values of a new choice only when it differs
 * from the current one. Each call lays the panel out afresh through panelFor, so view, lineAt and
 * onClick agree for the same window size; the options page has one line an option and BACK after
 * them.
 */
#include "menu/PauseMenu.h"

#include <GLFW/glfw3.h>

#include <array>

namespace {

const std::array<const char*, 4> kItems = {"RESUME", "OPTIONS", "CONTROLS", "END GAME"};
const char* const kBack = "BACK";
const char* const kNextStart = "APPLIES AT THE NEXT START";
const char* const kMainHint = "ENTER  CHOOSE     P  PLAY ON";
const char* const kOptionsHint = "LEFT RIGHT  CHANGE   BACKSPACE  BACK";
constexpr int kWidestLine = 38;  // characters of the widest line
constexpr int kFirstLine = 2;    // the title, a gap, then the lines to choose

}  // namespace

PauseMenu::PauseMenu(const MenuOptions& menuOptions, ChangeSink sink, int height)
    : options(&menuOptions), onChange(std::move(sink)), textHeight(height) {}

void PauseMenu::open() {
  page = Page::Main;
  chosen = 0;
}

// Main: four items, nine lines; options with nine offered options: ten lines, so fifteen.
int PauseMenu::panelLines() const {
  // The title, a gap, the lines to choose, a gap, a note and a hint.
  return static_cast<int>(lineCount()) + 5;
}

MenuPanel PauseMenu::panelFor(int width, int height) const {
  return MenuPanel::centred(textHeight, kWidestLine, panelLines(), width, height);
}

std::size_t PauseMenu::lineCount() const { return page == Page::Main ? kItems.size() : options->size() + 1; }

MenuCommand PauseMenu::onKey(int key) {
  // False on the main page and on BACK, where Left and Right do nothing.
  const bool onOption = page == Page::Options && chosen < options->size();
  switch (key) {
    case GLFW_KEY_UP:
    // Adding lineCount before taking one keeps the unsigned index from going below zero: up from 0
    // wraps to the last line.
    case GLFW_KEY_W: chosen = (chosen + lineCount() - 1) % lineCount(); break;
    case GLFW_KEY_DOWN:
    case GLFW_KEY_S: chosen = (chosen + 1) % lineCount(); break;
    case GLFW_KEY_LEFT:
    case GLFW_KEY_A:
      if (onOption) change(options->stepped(chosen, -1));
      break;
    case GLFW_KEY_RIGHT:
    case GLFW_KEY_D:
      if (onOption) change(options->stepped(chosen, 1));
      break;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
    case GLFW_KEY_SPACE: return take();
    case GLFW_KEY_BACKSPACE:
      if (page == Page::Main) return MenuCommand::Resume;
      page = Page::Main;
      chosen = 1;  // OPTIONS, where the player came from
      break;
    default: break;
  }
  return MenuCommand::None;
}

MenuCommand PauseMenu::take() {
  if (page == Page::Options) {
    if (chosen < options->size()) {
      // Enter on an option cycles it, round to the first after the last.
      change(options->next(chosen));
    } else {
      page = Page::Main;
      chosen = 1;
    }
    return MenuCommand::None;
  }
  switch (chosen) {
    case 0: return MenuCommand::Resume;
    case 1:
      page = Page::Options;
      chosen = 0;
      return MenuCommand::None;
    case 2: return MenuCommand::Controls;
    default: return MenuCommand::EndGame;
  }
}

void PauseMenu::change(std::size_t choice) {
  // A CUSTOM value has no current choice, so any step away from it reaches the sink.
  if (options->current(chosen) == choice) return;
  for (const auto& [key, value] : options->at(chosen).choices.at(choice).values) onChange(key, value);
}

std::optional<std::size_t> PauseMenu::lineAt(int x, int y, int width, int height) const {
  const std::size_t count = lineCount();
  const MenuPanel panel = panelFor(width, height);
  if (x < panel.left || x >= panel.left + panel.width) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const int bottom = panel.lineY(kFirstLine + static_cast<int>(i)) - (panel.line - panel.size) / 2;
    if (y >= bottom && y < bottom + panel.line) return i;
  }
  return std::nullopt;
}

void PauseMenu::onPointer(int x, int y, int width, int height) {
  // Off every line the choice stays.
  if (const std::optional<std::size_t> line = lineAt(x, y, width, height)) chosen = *line;
}

MenuCommand PauseMenu::onClick(int x, int y, int width, int height) {
  const std::optional<std::size_t> line = lineAt(x, y, width, height);
  if (!line) return MenuCommand::None;
  chosen = *line;
  if (page == Page::Options && chosen < options->size()) {
    // On the value, its "<" half goes down and its ">" half up; elsewhere on
    // the line the next choice, round to the first.
    const MenuPanel panel = panelFor(width, height);
    const int right = valueRight(panel);
    // The value ends at valueRight: "< ON >" at advance 12 spans 72 pixels left of it.
    const int left = right - static_cast<int>(valueText(chosen).size()) * panel.advance;
    if (x >= left && x < right) {
      // Left of the value's middle steps down, right of it steps up, held at the ends.
      change(options->stepped(chosen, x < (left + right) / 2 ? -1 : 1));
      return MenuCommand::None;
    }
  }
  // Elsewhere take: on an option the next choice, on BACK the main page, on the main page the
  // item.
  return take();
}

std::string PauseMenu::valueText(std::size_t index) const {
  const std::optional<std::size_t> now = options->current(index);
  return "< " + (now ? options->at(index).choices[*now].label : std::string("CUSTOM")) + " >";
}

HudView PauseMenu::view(int width, int height) const {
  const MenuPanel panel = panelFor(width, height);
  HudView view;
  view.rects.push_back({static_cast<float>(panel.left), static_cast<float>(panel.bottom),
                        static_cast<float>(panel.width), static_cast<float>(panel.height), MenuPanel::kBackground});
  const int chosenLine = kFirstLine + static_cast<int>(chosen);
  // The highlight is lineAt's band of the chosen line, inset half a glyph size at each side.
  view.rects.push_back({static_cast<float>(panel.left + panel.size / 2),
                        static_cast<float>(panel.lineY(chosenLine) - (panel.line - panel.size) / 2),
                        static_cast<float>(panel.width - panel.size), static_cast<float>(panel.line),
                        MenuPanel::kHighlight});
  const auto text = [&](const std::string& words, int x, int line, const Vec4& colour) {
    view.texts.push_back({words, x, panel.lineY(line), panel.size, panel.advance, colour});
  };
  // The hint is the panel's last line and the note the one above it, leaving a gap after the last
  // line to choose.
  const int last = panelLines() - 1;
  if (page == Page::Main) {
    text("PAUSED", panel.centredX("PAUSED"), 0, MenuPanel::kText);
    for (std::size_t i = 0; i < kItems.size(); ++i) {
      text(kItems[i], panel.centredX(kItems[i]), kFirstLine + static_cast<int>(i), MenuPanel::kText);
    }
    text(kMainHint, panel.centredX(kMainHint), last, MenuPanel::kHint);
    return view;
  }
  text("OPTIONS", panel.centredX("OPTIONS"), 0, MenuPanel::kText);
  for (std::size_t i = 0; i < options->size(); ++i) {
    const std::string value = valueText(i);
    const int line = kFirstLine + static_cast<int>(i);
    text(options->at(i).label, panel.textLeft(), line, MenuPanel::kText);
    text(value, valueRight(panel) - static_cast<int>(value.size()) * panel.advance, line, MenuPanel::kKey);
  }
  text(kBack, panel.textLeft(), kFirstLine + static_cast<int>(options->size()), MenuPanel::kText);
  // The note shows only for an option that applies at the next start; none on BACK.
  if (chosen < options->size() && !options->at(chosen).atOnce) {
    text(kNextStart, panel.centredX(kNextStart), last - 1, MenuPanel::kKey);
  }
  text(kOptionsHint, panel.centredX(kOptionsHint), last, MenuPanel::kHint);
  return view;
}
