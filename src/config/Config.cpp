/*
 * Splits config text into lines and each line into a key and a value, refusing duplicate keys and
 * malformed lines; values stay text, and each getter converts them with stream extraction on every
 * read. A player's value laid over a loaded one with replace remembers the loaded text and its
 * origin. When a getter cannot convert that value, or finds it below a minimum, restoreLoaded
 * reports it on standard error and puts the loaded text back, and the read is tried once more.
 * Every failure throws std::invalid_argument with a "CONFIG: " message.
 */
#include "config/Config.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

const std::string kConfigPath = "../config.txt";

namespace {

constexpr char kComment = '#';  // the rest of a line after it is a comment

[[noreturn]] void fail(const std::string& message) { throw std::invalid_argument("CONFIG: " + message); }

// The name of std::string for getString's error message; the mangled name when demangling fails.
// __cxa_demangle allocates with malloc, so the unique_ptr releases it with std::free.
std::string stringTypeName() {
  const char* mangled = typeid(std::string).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// One T read with operator>>; empty when the stream fails. For std::string this is the first
// whitespace-separated word, for bool only "0" or "1", and for numbers any trailing text is
// ignored: "12px" reads as 12.
template <typename T>
std::optional<T> extract(const std::string& text) {
  std::istringstream stream(text);
  T result{};
  stream >> result;
  if (stream.fail()) return std::nullopt;
  return result;
}

}  // namespace

Config& Config::instance() {
  static Config store;
  return store;
}

void Config::setPath(std::string newPath) { path = std::move(newPath); }

void Config::clear() {
  entries.clear();
  replaced.clear();
}

void Config::load() {
  std::ifstream file(path);
  if (!file.is_open()) fail("File " + path + " couldn't be found.");
  std::ostringstream content;
  content << file.rdbuf();
  loadFromString(content.str());
}

// The line number counts every line, blank and comment ones included, so a message names the
// file's own line. A last line with no newline is still read. A duplicate key throws, and the
// entries before it stay in the map.
void Config::loadFromString(const std::string& text) {
  int number = 0;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    std::string line;
    if (end == std::string::npos) {
      line = text.substr(begin);
      begin = text.size();
    } else {
      line = text.substr(begin, end - begin);
      if (!line.empty() && line.back() == '\r') line.pop_back();  // CR LF line end
      begin = end + 1;
    }
    ++number;
    std::optional<Entry> entry = entryOf(std::move(line), number);
    if (!entry) continue;
    if (entries.count(entry->key) != 0) fail("Can only have unique key names.");
    entries.emplace(std::move(entry->key), std::move(entry->value));
  }
}

// Worked through: "  width = 800  # px" loses its comment, the key starts at index 2, "width " is
// cut at its first blank to "width", and the value trims to "800".
std::optional<Config::Entry> Config::entryOf(std::string line, int number) {
  if (line.empty()) return std::nullopt;
  line = line.substr(0, line.find(kComment));
  if (line.find_first_not_of(' ') == std::string::npos) return std::nullopt;

  const std::size_t separator = line.find('=');
  if (separator == std::string::npos) fail("Couldn't find separator on line: " + std::to_string(number) + ".");

  const std::size_t keyStart = line.find_first_not_of(" \t");
  const bool emptyKey = keyStart == separator;
  const bool nothingAfter = line.find_first_not_of(' ', separator + 1) == std::string::npos;
  if (emptyKey || nothingAfter) fail("Bad format for line: " + std::to_string(number) + ".");

  std::string key = line.substr(keyStart, separator - keyStart);
  key = key.substr(0, key.find_first_of(" \t"));

  std::string value = line.substr(separator + 1);
  const std::size_t valueStart = value.find_first_not_of(" \t");
  if (valueStart == std::string::npos) {
    value.clear();
  } else {
    value = value.substr(valueStart, value.find_last_not_of(" \t") - valueStart + 1);
  }
  return Entry{std::move(key), std::move(value)};
}

// at throws std::out_of_range for a key the file does not hold. Only the first replacement records
// the loaded text, so replacing a key twice still keeps config.txt's value; the origin is the
// latest one.
void Config::replace(const std::string& key, const std::string& newValue, const std::string& origin) {
  std::string& stored = entries.at(key);
  const auto earlier = replaced.find(key);
  const std::string loaded = earlier != replaced.end() ? earlier->second.loaded : stored;
  replaced[key] = Replaced{loaded, origin};
  stored = newValue;
}

const std::string& Config::loadedText(const std::string& key) const {
  const auto found = replaced.find(key);
  return found != replaced.end() ? found->second.loaded : value(key);
}

// Equal texts, or two texts that strtod parses to their end as the same number: "1" and "1.0"
// agree, "1x" and "1" do not. An empty text is never a number.
bool Config::sameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const auto numberOf = [](const std::string& text, double& number) {
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
  };
  double x = 0.0;
  double y = 0.0;
  return numberOf(a, x) && numberOf(b, y) && x == y;
}

// The record is erased, so if the loaded text is refused too, the next attempt throws instead of
// falling back again.
bool Config::restoreLoaded(const std::string& key) const {
  const auto found = replaced.find(key);
  if (found == replaced.end()) return false;
  std::cerr << "SETTINGS: " << found->second.origin << ": '" << entries.at(key) << "' is not a value for " << key
            << "; the line is ignored." << std::endl;
  entries[key] = found->second.loaded;
  replaced.erase(found);
  return true;
}

// At most two attempts: the stored text, then the loaded text when a player's value had replaced
// it.
template <typename T>
T Config::read(const std::string& key, const std::string& typeName) const {
  std::optional<T> result = extract<T>(value(key));
  if (!result && restoreLoaded(key)) result = extract<T>(value(key));
  if (!result) fail("Not a valid " + typeName + " received.");
  return *result;
}

bool Config::hasKey(const std::string& key) const { return entries.count(key) != 0; }

const std::string& Config::value(const std::string& key) const {
  const auto found = entries.find(key);
  if (found == entries.end()) fail("No key named '" + key + "' exists.");
  return found->second;
}

std::int32_t Config::getInt(const std::string& key) const { return read<std::int32_t>(key, "int"); }

float Config::getFloat(const std::string& key) const { return read<float>(key, "float"); }

bool Config::getBool(const std::string& key) const { return read<bool>(key, "bool"); }

bool Config::isOn(const std::string& key) const { return hasKey(key) && getBool(key); }

std::string Config::getString(const std::string& key) const {
  static const std::string typeName = stringTypeName();
  return read<std::string>(key, typeName);
}

// A player's "-5" against a minimum of 0 falls back to the loaded value; if that is below the
// minimum as well, the message names the key and the number.
std::int32_t Config::getIntAtLeast(const std::string& key, std::int32_t minimum) const {
  std::int32_t number = getInt(key);
  if (number < minimum && restoreLoaded(key)) number = getInt(key);
  if (number < minimum) {
    throw std::invalid_argument("CONFIG: " + key + " must be at least " + std::to_string(minimum) + ", got " +
                                std::to_string(number) + ".");
  }
  return number;
}

// When neither key is present, getInt throws for the fallback key.
std::int32_t Config::getIntWithFallback(std::string key, std::string fallbackKey) const {
  return getInt(hasKey(key) ? key : fallbackKey);
}

float Config::getFloatWithFallback(std::string key, std::string fallbackKey) const {
  return getFloat(hasKey(key) ? key : fallbackKey);
}
