// The player's settings.txt laid over config.txt: which lines count, what the
// file says when a change is written, and that nothing the player wrote is lost.
#include <algorithm>
#include <sstream>
#include <string>

#include "config/Config.h"
#include "player/PlayerSettings.h"
#include "support/TempFolder.h"

namespace {

// Stands in the role of config.txt here: the keys and values that settings.txt may override, so a
// key not listed here, such as 'no.such.key', is refused.
const char* const kShipped =
    "inputmanager.sensitivity = 0.004\n"
    "sound.volume = 1.0\n"
    "glfw.fullscreen = 0\n"
    "glfw.window.name = NightShooter\n"
    "hud.show = 1\n";

// Each test gets a fresh temporary folder (folder, write and textOf come from TempFolder) and a
// Config holding only kShipped.
class PlayerSettingsTest : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    // Config::instance() is shared by the whole process, so it is cleared before loading and
    // cleared again in TearDown to keep keys from crossing between tests.
    Config::instance().clear();
    Config::instance().loadFromString(kShipped);
  }
  void TearDown() override {
    Config::instance().clear();
    TempFolder::TearDown();
  }
  // Counts newline characters, so a text whose last line lacks a newline counts one line short.
  static std::size_t linesIn(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }
};

}  // namespace

TEST_F(PlayerSettingsTest, GoodLinesOverrideBadOnesAreNamedAndAChangeKeepsEveryOtherLine) {
  const std::string file =
      "# mine\n"
      "sound.volume = 0.7\n"
      "no.such.key = 3\n"
      "inputmanager.sensitivity = fast\n"
      "just words\n"
      "glfw.window.name = Other\n"
      "sound.volume = 0.2\n"
      "glfw.fullscreen = 2\n";
  write("settings.txt", file);
  std::ostringstream errors;
  PlayerSettings settings(folder, Config::instance(), errors);
  Config& config = Config::instance();

  EXPECT_FLOAT_EQ(config.getFloat("sound.volume"), 0.7f) << "the first line for a key counts";
  EXPECT_EQ(config.getString("glfw.window.name"), "Other");
  // The 'fast' line is refused, so the sensitivity stays at kShipped's 0.004.
  EXPECT_FLOAT_EQ(config.getFloat("inputmanager.sensitivity"), 0.004f);
  const std::string path = (folder / "settings.txt").string();
  const std::string expected =
      "SETTINGS: " + path + ", line 3: config.txt has no key 'no.such.key'; the line is ignored.\n" +
      "SETTINGS: " + path + ", line 4: 'fast' is not a value for inputmanager.sensitivity; the line is ignored.\n" +
      "SETTINGS: " + path + ", line 5: not a line of the form 'key = value'; the line is ignored.\n" +
      "SETTINGS: " + path + ", line 7: sound.volume is set on line 2 already; the line is ignored.\n";
  EXPECT_EQ(errors.str(), expected);
  EXPECT_EQ(textOf("settings.txt"), file) << "reading never writes";

  // A whole number where config.txt has one, but not one its getter takes:
  // the getter names it once and reads config.txt's value instead.
  testing::internal::CaptureStderr();
  // Read twice, but the expected stderr holds one message, and it goes to stderr rather than to
  // the errors stream.
  EXPECT_FALSE(config.getBool("glfw.fullscreen"));
  EXPECT_FALSE(config.getBool("glfw.fullscreen"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "SETTINGS: " + path + ", line 8: '2' is not a value for glfw.fullscreen; the line is ignored.\n");

  settings.set("sound.volume", "0.5");
  settings.set("inputmanager.sensitivity", "0.006");
  EXPECT_EQ(textOf("settings.txt"),
            "# mine\nsound.volume = 0.5\nno.such.key = 3\ninputmanager.sensitivity = fast\njust words\n"
            "glfw.window.name = Other\nsound.volume = 0.2\nglfw.fullscreen = 2\ninputmanager.sensitivity = 0.006\n");
  EXPECT_FLOAT_EQ(config.getFloat("inputmanager.sensitivity"), 0.006f);

  // Back to config.txt's own value ("1" for "1.0"): the line goes.
  settings.set("sound.volume", "1");
  EXPECT_EQ(textOf("settings.txt").find("sound.volume = 0.5"), std::string::npos);
  // There were nine lines before, and removing the 0.5 line leaves eight.
  EXPECT_EQ(linesIn(textOf("settings.txt")), 8u);
  EXPECT_FLOAT_EQ(config.getFloat("sound.volume"), 1.0f);
}

TEST_F(PlayerSettingsTest, NoFileIsWrittenUntilAValueDiffersAndAnUnreadableOneIsMovedAside) {
  std::ostringstream errors;
  {
    // The 'made' folder does not exist yet, and nothing creates it until a write is needed.
    PlayerSettings settings(folder / "made", Config::instance(), errors);
    // "1" equals kShipped's hud.show, so there is nothing to write.
    settings.set("hud.show", "1");
    EXPECT_FALSE(std::filesystem::exists(folder / "made" / "settings.txt"));
    settings.set("hud.show", "0");
    EXPECT_EQ(textOf("made/settings.txt"), "hud.show = 0\n");
  }
  // A folder where the file should be: moved aside whole, and a new file starts.
  std::filesystem::create_directories(folder / "settings.txt" / "inside");
  PlayerSettings settings(folder, Config::instance(), errors);
  settings.set("glfw.fullscreen", "1");
  EXPECT_EQ(textOf("settings.txt"), "glfw.fullscreen = 1\n");
  bool movedAside = false;
  // Only the prefix 'settings.txt.bad-' is checked, not what follows it. The 'inside' check shows
  // the whole directory was moved, not recreated.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.txt.bad-", 0) == 0) movedAside = std::filesystem::exists(entry.path() / "inside");
  }
  EXPECT_TRUE(movedAside);
  // Moving the directory aside costs exactly one line of errors.
  EXPECT_EQ(linesIn(errors.str()), 1u) << errors.str();
  EXPECT_NE(errors.str().find("moved it to"), std::string::npos) << errors.str();
}
