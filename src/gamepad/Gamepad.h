#pragma once
// The gamepad, through GLFW's gamepad API: the first connected pad's state,
// read once a loop pass, goes through the mapping into the input manager's
// own key, button and wheel handlers, and its right stick turns the
// character. Says in one line when a pad comes or goes. Owns the mapping;
// points to nothing between calls.
#include <vector>

#include "app/TimerFrameIndependency.h"
#include "gamepad/GamepadMapping.h"

class InputManager;

class Gamepad {
 public:
  // Reads "gamepad.deadzone" and "gamepad.turn.speed" (radians a second at
  // full deflection), adds the mappings of gamecontrollerdb.txt beside
  // config.txt when it is there (one line when GLFW refuses it), names the
  // pads already connected and watches for others.
  Gamepad();
  ~Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // One loop pass: the pad's events into input, for play or for the menus
  // (and the game-over screen); in play the right stick turns. Without a pad
  // it does nothing.
  void poll(InputManager& input, GamepadMapping::Context context);

 private:
  GamepadMapping mapping;
  float turnSpeed;
  TimerFrameIndependency clock{1000.0f};
  std::vector<PadEvent> events;  // reused every pass
  int pad = -1;                  // the joystick the last pass read
};
