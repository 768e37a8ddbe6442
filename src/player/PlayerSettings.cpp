/*
 * Reads the player's settings.txt, checks each "key = value" line against what Config already
 * holds, and lays the accepted lines over Config with replace. Every line read, accepted or not,
 * is kept in lines with its raw text, so set can edit, drop or append just one key's line and
 * write rewrites the rest as they were, atomically through playerfiles. The writable and
 * toldUnwritable flags decide whether writes happen and whether a failed write is reported again.
 */
#include "player/PlayerSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "config/Config.h"
#include "player/PlayerFiles.h"

namespace {

enum class Kind { Whole, Number, Word };

bool readsWhole(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  std::strtol(text.c_str(), &end, 10);
  // The errno check rejects overflow and *end rejects trailing text: "12" is whole, "12.5" stops
  // at '.', so it is not.
  return errno == 0 && *end == '\0';
}

std::optional<double> numberOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // Trailing text and infinities are refused: "1e999" parses to inf and gives nullopt.
  if (*end != '\0' || !std::isfinite(number)) return std::nullopt;
  return number;
}

Kind kindOf(const std::string& text) {
  // Whole is tested first, so "3" counts as Whole even though it also reads as a Number.
  if (readsWhole(text)) return Kind::Whole;
  if (numberOf(text)) return Kind::Number;
  return Kind::Word;
}

// A value that reads as what config.txt's own value reads as: a whole number
// where it has one, a number where it has a number, a word anywhere.
bool fits(const std::string& value, const std::string& loaded) {
  // For example, a loaded "0.5" accepts "2", but a loaded "2" rejects "0.5".
  switch (kindOf(loaded)) {
    case Kind::Whole: return kindOf(value) == Kind::Whole;
    case Kind::Number: return kindOf(value) != Kind::Word;
    case Kind::Word: return !value.empty();
  }
  // Reached only for a value outside the three enumerators.
  return false;
}


}  // namespace

PlayerSettings::PlayerSettings(std::filesystem::path folder, Config& store, std::ostream& errorStream)
    : path(std::move(folder) / "settings.txt"), config(&store), errors(&errorStream) {
  std::optional<std::string> text;
  try {
    text = playerfiles::read(path);
  } catch (const std::exception& unreadable) {
    try {
      // Never lost: the file stays beside the new one for the player to look at.
      const std::filesystem::path aside = playerfiles::moveAside(path);
      *errors << "SETTINGS: " << path.string() << " could not be used (" << unreadable.what() << "); moved it to "
              << aside.string() << " and started a new one." << std::endl;
    } catch (const std::exception& stuck) {
      *errors << "SETTINGS: " << stuck.what() << "; the settings are not kept." << std::endl;
      // With the old file still in place, no later write may replace it. After a successful move,
      // writable stays true and the next set starts a new file.
      writable = false;
    }
    return;
  }
  // With no file, nothing is laid over config and lines stays empty.
  if (!text) return;

  // Only accepted keys are recorded, so the first accepted line for a key wins.
  std::map<std::string, int> setOn;  // key -> the line that set it
  std::size_t begin = 0;
  int number = 0;
  while (begin < text->size()) {
    std::size_t end = text->find('\n', begin);
    if (end == std::string::npos) end = text->size();
    // The line keeps its raw text, '\r' included, so it is written back unchanged. Its key stays
    // empty unless the line is applied.
    Line line{text->substr(begin, end - begin), ""};
    // A text ending in '\n' leaves begin equal to size, so no empty line is appended. A last line
    // without '\n' makes begin size + 1.
    begin = end + 1;
    ++number;
    const std::string where = path.string() + ", line " + std::to_string(number);
    std::string parsed = line.text;
    if (!parsed.empty() && parsed.back() == '\r') parsed.pop_back();
    std::optional<Config::Entry> entry;
    try {
      entry = Config::entryOf(parsed, number);
    } catch (const std::invalid_argument&) {
      *errors << "SETTINGS: " << where << ": not a line of the form 'key = value'; the line is ignored." << std::endl;
    }
    if (entry) {
      const auto earlier = setOn.find(entry->key);
      if (!config->hasKey(entry->key)) {
        *errors << "SETTINGS: " << where << ": config.txt has no key '" << entry->key << "'; the line is ignored."
                << std::endl;
      } else if (!fits(entry->value, config->loadedText(entry->key))) {
        *errors << "SETTINGS: " << where << ": '" << entry->value << "' is not a value for " << entry->key
                << "; the line is ignored." << std::endl;
      } else if (earlier != setOn.end()) {
        *errors << "SETTINGS: " << where << ": " << entry->key << " is set on line " << earlier->second
                << " already; the line is ignored." << std::endl;
      } else {
        config->replace(entry->key, entry->value, where);
        setOn.emplace(entry->key, number);
        line.key = entry->key;
      }
    }
    lines.push_back(std::move(line));
  }
}

void PlayerSettings::set(const std::string& key, const std::string& value) {
  config->replace(key, value, "the options menu");
  // Choosing config.txt's own value removes the line instead of storing a copy.
  const bool asShipped = Config::sameValue(value, config->loadedText(key));
  const std::string text = key + " = " + value;
  bool changed = false;
  bool found = false;
  for (auto line = lines.begin(); line != lines.end(); ++line) {
    if (line->key != key) continue;
    found = true;
    if (asShipped) {
      // The loop breaks right after erase, so the invalidated iterator is never advanced.
      lines.erase(line);
      changed = true;
    } else if (line->text != text) {
      line->text = text;
      changed = true;
    }
    break;
  }
  if (!found && !asShipped) {
    lines.push_back({text, key});
    changed = true;
  }
  // Choosing the value already stored writes nothing to disk.
  if (changed) write();
}

void PlayerSettings::write() {
  if (!writable) return;
  std::string text;
  for (const Line& line : lines) text += line.text + "\n";
  try {
    playerfiles::writeAtomically(path, text);
  } catch (const std::exception& failure) {
    // Only the first failure is reported; later writes keep trying without another message.
    if (!toldUnwritable) *errors << "SETTINGS: " << failure.what() << "; the settings are not kept." << std::endl;
    toldUnwritable = true;
  }
}
