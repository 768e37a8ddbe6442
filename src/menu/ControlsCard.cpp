/*
 * Builds the card's rows once from the configuration and lays them out on each view call in a
 * panel MenuPanel sizes for the window: the title, a gap, one line a row with the input in the key
 * colour and the action beside it, a gap and the footer.
 */
#include "menu/ControlsCard.h"

#include "config/Config.h"
#include "menu/MenuPanel.h"

namespace {

const char* const kTitle = "NIGHT SHOOTER";
const char* const kFooter = "PRESS ANY KEY";
// LEFT BUTTON, the longest input, is eleven glyphs, so the actions start three glyphs after it.
constexpr int kKeyColumn = 14;   // characters of the key column, gap included
// The key column's 14 plus the 24 glyphs of FIRE, HOLD FOR AUTOMATIC.
constexpr int kWidestLine = 38;  // characters of the widest line

}  // namespace

ControlsCard::ControlsCard() {
  const Config& config = Config::instance();
  textHeight = MenuPanel::configuredTextHeight();
  const bool menu = config.isOn("menu.show");
  rows = {
      {"W A S D", "WALK AND STRAFE"},
      {"MOUSE", "TURN"},
      {"LEFT BUTTON", "FIRE, HOLD FOR AUTOMATIC"},
      {"SPACE", "JETPACK"},
      {"WHEEL", "CAMERA NEARER / FARTHER"},
      {"P", menu ? "PAUSE AND MENU" : "PAUSE"},
      {"F1", "THESE CONTROLS"},
      {"F2 - F9", "RENDER SWITCHES"},
      {"ESC", "GAME OVER, AGAIN TO QUIT"},
  };
  if (config.isOn("gamepad.enabled")) {
    rows.insert(rows.end(), {{"PAD STICKS", "WALK AND TURN"},
                             {"PAD RT  A", "FIRE  JETPACK"},
                             {"PAD START", menu ? "PAUSE AND MENU" : "PAUSE"}});
  }
}

HudView ControlsCard::view(int width, int height) const {
  // Nine rows give 13 lines, twelve with the pad 16.
  const int lines = static_cast<int>(rows.size()) + 4;  // title, gap, the controls, gap, footer
  const MenuPanel panel = MenuPanel::centred(textHeight, kWidestLine, lines, width, height);
  HudView view;
  view.rects.push_back({static_cast<float>(panel.left), static_cast<float>(panel.bottom),
                        static_cast<float>(panel.width), static_cast<float>(panel.height), MenuPanel::kBackground});
  const auto text = [&](const std::string& words, int x, int line, const Vec4& colour) {
    view.texts.push_back({words, x, panel.lineY(line), panel.size, panel.advance, colour});
  };
  text(kTitle, panel.centredX(kTitle), 0, MenuPanel::kText);
  int line = 2;
  for (const auto& [input, action] : rows) {
    text(input, panel.textLeft(), line, MenuPanel::kKey);
    text(action, panel.textLeft() + kKeyColumn * panel.advance, line, MenuPanel::kText);
    ++line;
  }
  // Here line is one past the last row; the footer skips one more, to lines - 1.
  text(kFooter, panel.centredX(kFooter), line + 1, MenuPanel::kHint);
  return view;
}
