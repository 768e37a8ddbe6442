// A pad's states, one after another, and the key, button and wheel events
// they give in play and in the menus.
#include "gamepad/GamepadMapping.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Kind = PadEvent::Kind;
using Context = GamepadMapping::Context;

// Starts from the mapping's rest state and presses only the listed buttons and sets only the
// listed axes, so every other control keeps its rest value.
GLFWgamepadstate pad(std::initializer_list<int> buttons, std::initializer_list<std::pair<int, float>> axes = {}) {
  GLFWgamepadstate state = GamepadMapping::atRest();
  for (const int button : buttons) state.buttons[button] = GLFW_PRESS;
  for (const auto& [axis, value] : axes) state.axes[axis] = value;
  return state;
}

// A key press unless another action is given; the menu and play steps also expect releases built
// this way.
PadEvent key(int code, int action = GLFW_PRESS) { return {Kind::Key, code, action}; }

}  // namespace

// One mapping runs through all the steps, so each step's expected events hold only the changes
// from the state before it; what stays held gives no event again.
TEST(GamepadMapping, StatesGiveTheEventsOfTheKeysAndMouseInPlayAndInTheMenus) {
  // 0.25 is the dead zone: a stick at 0.2 counts as centred, one at 0.3 as deflected.
  GamepadMapping mapping(0.25f);
  const struct {
    const char* what;
    GLFWgamepadstate state;
    Context context;
    std::vector<PadEvent> events;
  } steps[] = {
      {"stick forward", pad({}, {{GLFW_GAMEPAD_AXIS_LEFT_Y, -0.9f}}), Context::Play, {key(GLFW_KEY_W)}},
      {"and right, past the dead zone", pad({}, {{GLFW_GAMEPAD_AXIS_LEFT_Y, -0.9f}, {GLFW_GAMEPAD_AXIS_LEFT_X, 0.3f}}),
       Context::Play, {key(GLFW_KEY_D)}},
      {"stick in the dead zone, trigger and A",
       pad({GLFW_GAMEPAD_BUTTON_A}, {{GLFW_GAMEPAD_AXIS_LEFT_X, 0.2f}, {GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}}),
       Context::Play,
       {key(GLFW_KEY_W, GLFW_RELEASE), key(GLFW_KEY_D, GLFW_RELEASE), {Kind::Button, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS},
        key(GLFW_KEY_SPACE)}},
      {"a shoulder is one notch of the wheel",
       pad({GLFW_GAMEPAD_BUTTON_A, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER}, {{GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}}),
       Context::Play, {{Kind::Wheel, 1, GLFW_PRESS}}},
      {"held, no second notch",
       pad({GLFW_GAMEPAD_BUTTON_A, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER}, {{GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}}),
       Context::Play, {}},
      {"play ends with A held: let go, and A does not choose",
       pad({GLFW_GAMEPAD_BUTTON_A}, {{GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f}}), Context::Menu,
       {{Kind::Button, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE}, key(GLFW_KEY_SPACE, GLFW_RELEASE)}},
      {"the d-pad and the stick are the arrows", pad({GLFW_GAMEPAD_BUTTON_DPAD_DOWN}, {{GLFW_GAMEPAD_AXIS_LEFT_Y, 0.9f}}),
       Context::Menu, {key(GLFW_KEY_DOWN)}},
      {"A, let go and pressed again, is Enter", pad({GLFW_GAMEPAD_BUTTON_A}), Context::Menu,
       {key(GLFW_KEY_DOWN, GLFW_RELEASE), key(GLFW_KEY_ENTER)}},
      {"Start is P in the menu too, B Backspace", pad({GLFW_GAMEPAD_BUTTON_START, GLFW_GAMEPAD_BUTTON_B}),
       Context::Menu, {key(GLFW_KEY_ENTER, GLFW_RELEASE), key(GLFW_KEY_BACKSPACE), key(GLFW_KEY_P)}},
      {"back to play with Start held: P is let go, not pressed again", pad({GLFW_GAMEPAD_BUTTON_START}), Context::Play,
       {key(GLFW_KEY_BACKSPACE, GLFW_RELEASE), key(GLFW_KEY_P, GLFW_RELEASE)}},
      {"Back is Escape", pad({GLFW_GAMEPAD_BUTTON_BACK}), Context::Play, {key(GLFW_KEY_ESCAPE)}},
  };
  // The steps must run in this order, since each one's events depend on what the mapping remembers
  // as held from the step before.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // A fresh vector per step, so the comparison below checks just this step's events, in the
    // order the mapping gives them.
    std::vector<PadEvent> events;
    mapping.step(step.state, step.context, events);
    EXPECT_EQ(events, step.events);
  }
}

TEST(GamepadMapping, TheRightStickTurnsFromTheDeadZonesEdge) {
  // const, since turn reads only the state it is given and keeps nothing between calls.
  const GamepadMapping mapping(0.25f);
  // The turn is scaled from the dead zone's edge to full deflection: 0.625 gives (0.625 - 0.25) /
  // 0.75 = 0.5, anything up to 0.25 gives 0, and the sign follows the stick.
  const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.25f, 0.0f}, {-0.2f, 0.0f}, {0.625f, 0.5f},
                                           {-0.625f, -0.5f}, {1.0f, 1.0f}, {-1.0f, -1.0f}};
  for (const auto& [deflection, turn] : cases) {
    EXPECT_FLOAT_EQ(mapping.turn(pad({}, {{GLFW_GAMEPAD_AXIS_RIGHT_X, deflection}})), turn) << deflection;
  }
}
