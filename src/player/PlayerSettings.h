#pragma once
// The options a player changed, kept in "settings.txt" in the player's
// config folder in config.txt's own format and laid over config.txt's values
// at start. Holds the file's lines as they were read, so that a change
// rewrites only its own key's line and every other line (a bad one too)
// stays as it was. config.txt itself is never written.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

class Config;

class PlayerSettings {
 public:
  // Reads folder/settings.txt (none is fine) and lays each good line over
  // config, which it points to from then on. A line it cannot take (no "=",
  // a key config.txt lacks, a value of another kind than config.txt's, a key
  // set twice) is one line on errors and is ignored; a file it cannot read
  // is moved aside with one line, and a new one starts.
  PlayerSettings(std::filesystem::path folder, Config& config, std::ostream& errors = std::cerr);

  // The player chose value for key, a key config.txt has: config holds it
  // from now on, and the file keeps it, or loses its line when it is
  // config.txt's own value. A file that cannot be written is one line (once);
  // config still holds the value for this run.
  void set(const std::string& key, const std::string& value);

  const std::filesystem::path& file() const { return path; }

 private:
  struct Line {
    std::string text;  // as read, or as the last change wrote it
    std::string key;   // the key it sets; empty for any line not applied
  };
  void write();

  std::filesystem::path path;
  Config* config;
  std::ostream* errors;
  std::vector<Line> lines;
  bool writable = true;       // false when an unreadable file could not be moved aside
  bool toldUnwritable = false;
};
