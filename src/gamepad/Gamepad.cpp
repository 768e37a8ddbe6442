#include "gamepad/Gamepad.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "config/Config.h"
#include "game/InputManager.h"

namespace {

// The longest a pass may turn for: after a long stall the stick turns as
// far as a tenth of a second would, not all the time it stood still.
constexpr float kLongestTurn = 0.1f;

// Names of the pads seen connected, for the line when one goes (GLFW no
// longer has the name then).
std::map<int, std::string>& connected() {
  static std::map<int, std::string> names;
  return names;
}

void announce(int jid, int event) {
  if (event == GLFW_CONNECTED) {
    if (glfwJoystickIsGamepad(jid)) {
      const char* name = glfwGetGamepadName(jid);
      connected()[jid] = name != nullptr ? name : "";
      std::cout << "INPUT: gamepad '" << connected()[jid] << "' connected." << std::endl;
    } else {
      const char* name = glfwGetJoystickName(jid);
      std::cout << "INPUT: joystick '" << (name != nullptr ? name : "")
                << "' connected; GLFW has no gamepad mapping for it (gamecontrollerdb.txt beside config.txt can "
                   "add one), so it is not used."
                << std::endl;
    }
  } else if (event == GLFW_DISCONNECTED) {
    const auto found = connected().find(jid);
    if (found == connected().end()) return;
    std::cout << "INPUT: gamepad '" << found->second << "' disconnected." << std::endl;
    connected().erase(found);
  }
}

}  // namespace

Gamepad::Gamepad()
    : mapping(Config::instance().getFloat("gamepad.deadzone")),
      turnSpeed(Config::instance().getFloat("gamepad.turn.speed")) {
  const std::filesystem::path file = std::filesystem::path(Config::instance().getPath()).parent_path() /
                                     "gamecontrollerdb.txt";
  std::ifstream mappings(file);
  if (mappings) {
    std::ostringstream text;
    text << mappings.rdbuf();
    if (glfwUpdateGamepadMappings(text.str().c_str()) != GLFW_TRUE) {
      std::cerr << "INPUT: GLFW did not take the gamepad mappings of " << file.string()
                << "; it uses its own." << std::endl;
    }
  }
  for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
    if (glfwJoystickPresent(jid)) announce(jid, GLFW_CONNECTED);
  }
  glfwSetJoystickCallback(announce);
}

Gamepad::~Gamepad() { glfwSetJoystickCallback(nullptr); }

void Gamepad::poll(InputManager& input, GamepadMapping::Context context) {
  const bool any = !connected().empty();
  if (!any && pad < 0) return;
  // A pad that has just gone reads as one at rest: whatever it held is let go.
  GLFWgamepadstate state = GamepadMapping::atRest();
  if (any) {
    if (connected().count(pad) == 0) pad = connected().begin()->first;
    if (!glfwGetGamepadState(pad, &state)) state = GamepadMapping::atRest();
  } else {
    pad = -1;
  }
  clock.update();
  events.clear();
  mapping.step(state, context, events);
  for (const PadEvent& event : events) {
    switch (event.kind) {
      case PadEvent::Kind::Key: input.onKey(event.code, event.action); break;
      case PadEvent::Kind::Button: input.onMouseButton(nullptr, event.code, event.action); break;
      case PadEvent::Kind::Wheel: input.onScroll(event.code); break;
    }
  }
  const float share = mapping.turn(state);
  if (context == GamepadMapping::Context::Play && share != 0.0f) {
    // Right turns the way the mouse moved right does.
    input.turnBy(-share * turnSpeed * std::min(clock.getDelta(), kLongestTurn));
  }
}
