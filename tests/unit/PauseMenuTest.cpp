// The pause menu driven as a player would, by keys and by clicks on what it
// shows, over a configuration that lacks some options' keys.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/Config.h"
#include "menu/MenuOptions.h"
#include "menu/PauseMenu.h"
#include "render/RenderQuality.h"
#include "support/ConfigFixture.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class PauseMenuTest : public ConfigFixture {
 protected:
  void SetUp() override {
    load("inputmanager.sensitivity = 0.0045\n"  // a value of the player's own
         "inputmanager.invert = 0\n"
         "sound.volume = 1.0\n"
         "render.auto = 1\nrender.scale = 1\nrender.samples = 4\nrender.shadow.size = 0\nrender.shadow.cull = 0\n"
         "hud.show = 1\n");
    options = std::make_unique<MenuOptions>(Config::instance(), true);
    menu = std::make_unique<PauseMenu>(
        *options,
        [this](const std::string& key, const std::string& value) {
          changes.push_back(key + "=" + value);
          Config::instance().replace(key, value, "the test");
        },
        20);
    menu->open();
  }
  // The middle of the first text the menu shows that starts with words.
  std::pair<int, int> whereIs(const std::string& words) const {
    for (const HudText& text : menu->view(kWidth, kHeight).texts) {
      if (text.text.rfind(words, 0) == 0) {
        return {text.x + static_cast<int>(text.text.size()) * text.advance / 2, text.y + text.size / 2};
      }
    }
    ADD_FAILURE() << "the menu shows no " << words;
    return {0, 0};
  }
  MenuCommand click(const std::string& words, int shift = 0) {
    const auto [x, y] = whereIs(words);
    return menu->onClick(x + shift, y, kWidth, kHeight);
  }

  std::unique_ptr<MenuOptions> options;
  std::unique_ptr<PauseMenu> menu;
  std::vector<std::string> changes;
};

}  // namespace

TEST_F(PauseMenuTest, KeysChooseTakeAndChangeWhatTheConfigurationOffers) {
  // Offered: sensitivity, invert, master volume, quality, HUD; the rest lack keys.
  EXPECT_EQ(options->size(), 5u);
  const RenderQuality low = RenderQuality::low();
  std::ostringstream lowScale;
  lowScale << "render.scale=" << low.scale;
  const struct {
    std::vector<int> keys;
    MenuCommand last;
    std::vector<std::string> changes;
  } steps[] = {
      {{GLFW_KEY_DOWN, GLFW_KEY_ENTER}, MenuCommand::None, {}},
      {{GLFW_KEY_RIGHT}, MenuCommand::None, {"inputmanager.sensitivity=0.005"}},  // the nearest above 0.0045
      {{GLFW_KEY_LEFT, GLFW_KEY_LEFT}, MenuCommand::None,
       {"inputmanager.sensitivity=0.004", "inputmanager.sensitivity=0.003"}},
      {{GLFW_KEY_S, GLFW_KEY_S, GLFW_KEY_S, GLFW_KEY_RIGHT}, MenuCommand::None, {}},  // AUTO is the last
      {{GLFW_KEY_LEFT},
       MenuCommand::None,
       {"render.auto=0", lowScale.str(), "render.samples=" + std::to_string(low.samples),
        "render.shadow.size=" + std::to_string(low.shadowSize), "render.shadow.cull=1"}},
      {{GLFW_KEY_UP, GLFW_KEY_W, GLFW_KEY_ENTER}, MenuCommand::None, {"inputmanager.invert=1"}},
      {{GLFW_KEY_BACKSPACE, GLFW_KEY_DOWN, GLFW_KEY_ENTER}, MenuCommand::Controls, {}},
      {{GLFW_KEY_DOWN, GLFW_KEY_SPACE}, MenuCommand::EndGame, {}},
      {{GLFW_KEY_DOWN, GLFW_KEY_ENTER}, MenuCommand::Resume, {}},  // round from END GAME to RESUME
      {{GLFW_KEY_BACKSPACE}, MenuCommand::Resume, {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys.front());
    changes.clear();
    MenuCommand last = MenuCommand::None;
    for (const int key : step.keys) last = menu->onKey(key);
    EXPECT_EQ(last, step.last);
    EXPECT_EQ(changes, step.changes);
  }
}

TEST_F(PauseMenuTest, AClickTakesTheLineItLandsOnAsShown) {
  EXPECT_EQ(click("END GAME"), MenuCommand::EndGame);
  EXPECT_EQ(click("RESUME"), MenuCommand::Resume);
  EXPECT_EQ(click("PAUSED"), MenuCommand::None) << "the title is not a line to choose";
  EXPECT_EQ(click("OPTIONS"), MenuCommand::None);
  EXPECT_TRUE(changes.empty());

  // On the options page: "<" half down, ">" half up, the label the next choice.
  const int quarter = 3 * 12 / 2;  // a quarter of "< CUSTOM >" at glyphs 12 apart, or so
  click("< CUSTOM", -quarter);
  click("< 0.004", quarter);
  click("HUD");
  EXPECT_EQ(changes, (std::vector<std::string>{"inputmanager.sensitivity=0.004", "inputmanager.sensitivity=0.005",
                                               "hud.show=0"}));
  EXPECT_EQ(click("BACK"), MenuCommand::None);
  EXPECT_EQ(click("RESUME"), MenuCommand::Resume) << "BACK leads to the first page";

  // Hovering chooses: Enter then takes what the pointer is over.
  const auto [x, y] = whereIs("CONTROLS");
  menu->onPointer(x, y, kWidth, kHeight);
  EXPECT_EQ(menu->onKey(GLFW_KEY_ENTER), MenuCommand::Controls);
}
