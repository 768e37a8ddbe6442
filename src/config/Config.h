#pragma once
// The process-wide key/value store read from config.txt. Values are kept as
// text and converted on every read; every failure throws std::invalid_argument
// with a "CONFIG: " message.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class Config {
 public:
  // The one store, created empty on the first call.
  static Config& instance();

  void setPath(std::string path);
  const std::string& getPath() const { return path; }

  // Reads the file at the path and adds its entries; stops at the first bad line.
  void load();
  // Parses text as if it were the file's content (tests and tools use it).
  void loadFromString(const std::string& text);
  // Forgets every entry (tests only: the game loads exactly once).
  void clear();

  struct Entry {
    std::string key;
    std::string value;
  };
  // The entry one line of a config file holds (its number is for the
  // message): none for a blank or comment line; a malformed line throws the
  // load's "CONFIG: " message.
  static std::optional<Entry> entryOf(std::string line, int number);

  // Lays a player's value over the loaded one. origin names where it came
  // from ("<file>, line <n>"): when a getter refuses the value, one line on
  // standard error names it, and the loaded value is read instead.
  void replace(const std::string& key, const std::string& value, const std::string& origin);
  // The value text as stored, the player's if one was laid over it.
  const std::string& text(const std::string& key) const { return value(key); }
  // The value text config.txt itself gave.
  const std::string& loadedText(const std::string& key) const;
  // Two value texts that give the same setting ("0.5" and "0.50").
  static bool sameValue(const std::string& a, const std::string& b);

  bool hasKey(const std::string& key) const;
  std::int32_t getInt(const std::string& key) const;
  float getFloat(const std::string& key) const;
  std::string getString(const std::string& key) const;  // first word of the value
  bool getBool(const std::string& key) const;           // 0 or 1 only
  // The switch of an addition to the game (the HUD, sound, ...): absent means
  // off, so a file holding only the game's own keys plays without it;
  // present, it reads as getBool.
  bool isOn(const std::string& key) const;

  // getInt for a setting that cannot be below a minimum (a window side):
  // "CONFIG: <key> must be at least <minimum>, got <value>.".
  std::int32_t getIntAtLeast(const std::string& key, std::int32_t minimum) const;

  // Read the specific key when present, otherwise the fallback key.
  std::int32_t getIntWithFallback(std::string key, std::string fallbackKey) const;
  float getFloatWithFallback(std::string key, std::string fallbackKey) const;

 private:
  Config() = default;
  const std::string& value(const std::string& key) const;
  // Gives a refused player's value up for the loaded one; false when key has none.
  bool restoreLoaded(const std::string& key) const;
  template <typename T>
  T read(const std::string& key, const std::string& typeName) const;

  // Mutable: a getter that refuses a player's value goes back to the loaded one.
  mutable std::map<std::string, std::string> entries;
  struct Replaced {
    std::string loaded;
    std::string origin;
  };
  mutable std::map<std::string, Replaced> replaced;
  std::string path;
};

// The path the game loads, relative to the working directory (build/game/bin).
extern const std::string kConfigPath;
