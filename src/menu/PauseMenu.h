#pragma once
// The pause menu over the frozen frame: RESUME, OPTIONS, CONTROLS and END
// GAME, and the options page. Takes key presses and the pointer, says what
// the game is to do, hands each changed option's keys to a sink, and lays
// its pages out as a view to paint. Holds no OpenGL object; points to the
// options, which it does not own.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "hud/HudState.h"
#include "menu/MenuOptions.h"
#include "menu/MenuPanel.h"

enum class MenuCommand { None, Resume, Controls, EndGame };

class PauseMenu {
 public:
  // Receives every key and value of a chosen option.
  using ChangeSink = std::function<void(const std::string& key, const std::string& value)>;
  // Glyphs of textHeight pixels (smaller in narrow windows).
  PauseMenu(const MenuOptions& options, ChangeSink onChange, int textHeight);

  // The first page, RESUME chosen.
  void open();
  // A key pressed (GLFW code): Up/Down or W/S choose, Enter or Space take,
  // Left/Right or A/D change an option, Backspace goes back.
  MenuCommand onKey(int key);
  // The pointer at (x, y) in window pixels, origin at the bottom left, in a
  // window of width x height: the line under it is chosen.
  void onPointer(int x, int y, int width, int height);
  // A click there: the line under it is chosen and taken.
  MenuCommand onClick(int x, int y, int width, int height);

  HudView view(int width, int height) const;

 private:
  enum class Page { Main, Options };
  int panelLines() const;
  MenuPanel panelFor(int width, int height) const;
  std::size_t lineCount() const;
  // "< VALUE >" of option index, and where such texts end on the panel.
  std::string valueText(std::size_t index) const;
  static int valueRight(const MenuPanel& panel) { return panel.left + panel.width - panel.size; }
  std::optional<std::size_t> lineAt(int x, int y, int width, int height) const;
  MenuCommand take();
  void change(std::size_t choice);

  const MenuOptions* options;
  ChangeSink onChange;
  int textHeight;
  Page page = Page::Main;
  std::size_t chosen = 0;
};
