/*
 * Turns a pad state into flat controls (the buttons, then the left stick's four directions and the
 * right trigger), looks them up in the play or menu table, and sends only what changed since the
 * last step. Across steps, held keeps the presses sent and not released, down every control as of
 * the last step, and spent the controls held through a change of context, which bind nothing until
 * let go.
 */
#include "gamepad/GamepadMapping.h"

#include <algorithm>
#include <cmath>

namespace {

// The controls past the buttons: the left stick's directions and the right trigger.
constexpr int kStickUp = GLFW_GAMEPAD_BUTTON_LAST + 1;
constexpr int kStickDown = kStickUp + 1;
constexpr int kStickLeft = kStickUp + 2;
constexpr int kStickRight = kStickUp + 3;
constexpr int kTrigger = kStickUp + 4;
// Past this the right trigger (-1 out, 1 in; 0 when the pad has none) is pulled.
constexpr float kTriggerPulled = 0.5f;

struct Binding {
  int control;
  PadEvent::Kind kind;
  int code;
};

using Kind = PadEvent::Kind;

const Binding kPlay[] = {
    {kStickUp, Kind::Key, GLFW_KEY_W},
    {kStickDown, Kind::Key, GLFW_KEY_S},
    {kStickLeft, Kind::Key, GLFW_KEY_A},
    {kStickRight, Kind::Key, GLFW_KEY_D},
    {kTrigger, Kind::Button, GLFW_MOUSE_BUTTON_LEFT},
    {GLFW_GAMEPAD_BUTTON_A, Kind::Key, GLFW_KEY_SPACE},
    {GLFW_GAMEPAD_BUTTON_START, Kind::Key, GLFW_KEY_P},
    {GLFW_GAMEPAD_BUTTON_BACK, Kind::Key, GLFW_KEY_ESCAPE},
};

// The d-pad and the stick share each arrow; bind keeps one press of it, so the arrow is released
// only when both are let go.
const Binding kMenu[] = {
    {GLFW_GAMEPAD_BUTTON_DPAD_UP, Kind::Key, GLFW_KEY_UP},
    {kStickUp, Kind::Key, GLFW_KEY_UP},
    {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, Kind::Key, GLFW_KEY_DOWN},
    {kStickDown, Kind::Key, GLFW_KEY_DOWN},
    {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, Kind::Key, GLFW_KEY_LEFT},
    {kStickLeft, Kind::Key, GLFW_KEY_LEFT},
    {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, Kind::Key, GLFW_KEY_RIGHT},
    {kStickRight, Kind::Key, GLFW_KEY_RIGHT},
    {GLFW_GAMEPAD_BUTTON_A, Kind::Key, GLFW_KEY_ENTER},
    {GLFW_GAMEPAD_BUTTON_B, Kind::Key, GLFW_KEY_BACKSPACE},
    {GLFW_GAMEPAD_BUTTON_START, Kind::Key, GLFW_KEY_P},
    {GLFW_GAMEPAD_BUTTON_BACK, Kind::Key, GLFW_KEY_ESCAPE},
};

bool sameInput(const PadEvent& a, const PadEvent& b) { return a.kind == b.kind && a.code == b.code; }

}  // namespace

GamepadMapping::GamepadMapping(float zone) : deadZone(zone) {}

GLFWgamepadstate GamepadMapping::atRest() {
  GLFWgamepadstate state{};
  for (unsigned char& button : state.buttons) button = GLFW_RELEASE;
  state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
  state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
  return state;
}

// Stick directions need strictly more than deadZone: with 0.2, a y of -0.25 is up and -0.2 is not;
// a diagonal turns on two directions, W and D together.
std::array<bool, GamepadMapping::kControls> GamepadMapping::controlsOf(const GLFWgamepadstate& state) const {
  std::array<bool, kControls> controls{};
  for (int button = 0; button <= GLFW_GAMEPAD_BUTTON_LAST; ++button) controls[button] = state.buttons[button] == GLFW_PRESS;
  const float x = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
  const float y = state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];  // down is positive
  controls[kStickUp] = y < -deadZone;
  controls[kStickDown] = y > deadZone;
  controls[kStickLeft] = x < -deadZone;
  controls[kStickRight] = x > deadZone;
  controls[kTrigger] = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] > kTriggerPulled;
  return controls;
}

void GamepadMapping::step(const GLFWgamepadstate& state, Context now, std::vector<PadEvent>& events) {
  const std::array<bool, kControls> controls = controlsOf(state);
  // On a change of context every control now on becomes spent and binds nothing in the new table;
  // the presses held from the old table are released below, being no longer wanted.
  if (now != context) {
    context = now;
    spent = controls;
  }
  // A spent control is freed once it reads off and stays free until the next change of context.
  for (int i = 0; i < kControls; ++i) spent[i] = spent[i] && controls[i];

  std::vector<PadEvent> wanted;
  const auto bind = [&](const Binding& binding) {
    if (!controls[binding.control] || spent[binding.control]) return;
    const PadEvent press{binding.kind, binding.code, GLFW_PRESS};
    if (std::none_of(wanted.begin(), wanted.end(), [&](const PadEvent& e) { return sameInput(e, press); })) {
      wanted.push_back(press);
    }
  };
  if (context == Context::Play) {
    for (const Binding& binding : kPlay) bind(binding);
  } else {
    for (const Binding& binding : kMenu) bind(binding);
  }

  // Releases go out before presses: moving the stick in play from up to right gives W released,
  // then D pressed, in one step.
  for (const PadEvent& press : held) {
    if (std::none_of(wanted.begin(), wanted.end(), [&](const PadEvent& e) { return sameInput(e, press); })) {
      events.push_back({press.kind, press.code, GLFW_RELEASE});
    }
  }
  for (const PadEvent& press : wanted) {
    if (std::none_of(held.begin(), held.end(), [&](const PadEvent& e) { return sameInput(e, press); })) {
      events.push_back(press);
    }
  }
  held = std::move(wanted);

  // The shoulders are notches of the wheel, one a press.
  if (context == Context::Play) {
    // A notch only on the step the bumper goes down, not while it is held, and none from a bumper
    // held into play; the wheel has no release.
    const auto notch = [&](int button, int offset) {
      if (controls[button] && !down[button] && !spent[button]) events.push_back({Kind::Wheel, offset, GLFW_PRESS});
    };
    notch(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, 1);
    notch(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, -1);
  }
  down = controls;
}

float GamepadMapping::turn(const GLFWgamepadstate& state) const {
  const float x = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X];
  const float beyond = std::abs(x) - deadZone;
  if (beyond <= 0.0f || deadZone >= 1.0f) return 0.0f;
  // With deadZone 0.2 and x -0.6, beyond is 0.4 and the turn -0.4 / 0.8 = -0.5; a zone of 1 or
  // more leaves no range to scale over, so no turn.
  return std::copysign(std::min(beyond / (1.0f - deadZone), 1.0f), x);
}
