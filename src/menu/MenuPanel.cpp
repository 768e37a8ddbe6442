/*
 * Fits a glyph size to the window, derives the spacing and the panel around it, and centres the
 * panel.
 */
#include "menu/MenuPanel.h"

#include <algorithm>

#include "config/Config.h"

int MenuPanel::configuredTextHeight() {
  const Config& config = Config::instance();
  return config.hasKey("help.text.height") ? config.getInt("help.text.height") : 20;
}

MenuPanel MenuPanel::centred(int textHeight, int columns, int lines, int windowWidth, int windowHeight) {
  MenuPanel panel;
  // Text 20, 38 columns, a window 400 wide: 360 / 23.56 floors to 15, so glyphs of 15; never under
  // 6.
  panel.size = std::max(6, std::min(textHeight, static_cast<int>(windowWidth * 0.9f / (columns * kAdvance))));
  // Rounded to the nearest pixel: size 20 gives 12.4, so 12.
  panel.advance = static_cast<int>(static_cast<float>(panel.size) * kAdvance + 0.5f);
  panel.line = panel.size * 3 / 2;
  panel.width = columns * panel.advance + 2 * panel.size;
  panel.height = lines * panel.line + panel.size;
  panel.left = (windowWidth - panel.width) / 2;
  panel.bottom = (windowHeight - panel.height) / 2;
  return panel;
}

int MenuPanel::centredX(const std::string& text) const {
  return left + (width - static_cast<int>(text.size()) * advance) / 2;
}
