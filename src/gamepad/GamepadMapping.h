#pragma once
// From a gamepad's state to the key, button and wheel events the keyboard and
// mouse give, so that a pad works through the same handlers beside them. In
// play: the left stick is W A S D, the right trigger the left mouse button,
// A Space, Start P, Back Escape, the shoulders the wheel. In the menus and on
// the game-over screen: the d-pad and left stick are the arrow keys, A Enter,
// B Backspace. Pure: no device, no window.
#include <GLFW/glfw3.h>

#include <array>
#include <vector>

struct PadEvent {
  enum class Kind { Key, Button, Wheel };
  Kind kind = Kind::Key;
  int code = 0;    // GLFW key or mouse button; for the wheel, the offset (+1 nearer)
  int action = 0;  // GLFW_PRESS or GLFW_RELEASE
  bool operator==(const PadEvent&) const = default;
};

class GamepadMapping {
 public:
  enum class Context { Play, Menu };
  // Stick deflections up to deadZone (0..1) count as rest.
  explicit GamepadMapping(float deadZone);

  // The events that go from the last state to state, in context. A control
  // held while the context changes is released and acts again only after it
  // has been let go, so the button that ended play does not also choose on
  // the game-over screen.
  void step(const GLFWgamepadstate& state, Context context, std::vector<PadEvent>& events);
  // The right stick's turn, -1 (left) to 1 (right), 0 within the dead zone,
  // scaled from the dead zone's edge.
  float turn(const GLFWgamepadstate& state) const;
  // A pad with every button up, the sticks centred and the triggers out.
  static GLFWgamepadstate atRest();

 private:
  // Buttons, then the left stick's four directions and the right trigger.
  static constexpr int kControls = GLFW_GAMEPAD_BUTTON_LAST + 1 + 5;
  std::array<bool, kControls> controlsOf(const GLFWgamepadstate& state) const;

  float deadZone;
  Context context = Context::Play;
  std::array<bool, kControls> spent{};  // held across a change of context
  std::array<bool, kControls> down{};   // as of the last step
  std::vector<PadEvent> held;           // presses not yet released
};
