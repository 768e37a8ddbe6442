#pragma once
// The card with the game's controls, shown over the frozen first frame until
// a key or a click starts play, again on F1, and from the pause menu. Knows
// its text and lays it out; the graphic manager decides when it shows and
// paints it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hud/HudState.h"

class ControlsCard {
 public:
  // Reads "help.text.height" (the glyph size in pixels, 20 when absent;
  // smaller in narrow windows); names the menu ("menu.show") and the gamepad
  // ("gamepad.enabled") when they are on.
  ControlsCard();

  // The panel, the controls in two columns and "PRESS ANY KEY", centred in a
  // window of width x height.
  HudView view(int width, int height) const;

 private:
  std::int32_t textHeight;
  std::vector<std::pair<std::string, std::string>> rows;  // input, action
};
