#pragma once
// The look the menu's pages and the controls card share: a dark panel
// centred in the window, lines of glyphs sized to fit it, and their colours.
// A plain value: where the panel and its lines stand in window pixels
// (origin at the bottom left).
#include <string>

#include "common/Types.h"

struct MenuPanel {
  static constexpr float kAdvance = 0.62f;  // glyph to glyph, a share of the glyph size
  static constexpr Vec4 kBackground{0.02f, 0.03f, 0.08f, 0.82f};
  static constexpr Vec4 kText{0.90f, 0.92f, 1.00f, 1.0f};
  static constexpr Vec4 kKey{1.00f, 0.80f, 0.20f, 1.0f};
  static constexpr Vec4 kHint{0.60f, 0.85f, 1.00f, 1.0f};
  static constexpr Vec4 kHighlight{0.25f, 0.35f, 0.60f, 0.85f};

  int size = 0;     // glyph size
  int advance = 0;  // from one glyph to the next
  int line = 0;     // from one line to the next
  int left = 0, bottom = 0, width = 0, height = 0;

  // The glyph size the card and the menu use: "help.text.height", 20 when absent.
  static int configuredTextHeight();
  // A panel of lines lines whose widest is columns glyphs, centred in a
  // window of windowWidth x windowHeight; glyphs of textHeight, smaller where
  // the window is too narrow for the widest line.
  static MenuPanel centred(int textHeight, int columns, int lines, int windowWidth, int windowHeight);

  // The bottom of line index (0 at the top).
  int lineY(int index) const { return bottom + height - size / 2 - (index + 1) * line; }
  // Where text starts to stand centred in the panel.
  int centredX(const std::string& text) const;
  // Where the text of the panel's columns starts.
  int textLeft() const { return left + size; }
};
