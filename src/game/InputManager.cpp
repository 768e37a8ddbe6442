/*
 * Turns GLFW key, button, cursor and wheel events into stored state and forwarded callbacks, and
 * each frame moves the main character and places the camera through the position manager. onKey
 * writes the directions map and update reads it; onScroll changes cameraDistance and orbit reads
 * it. Without a position manager, update and placeCamera do nothing and cursor turning throws, so
 * setPositionManager must come before play. newRound clears held directions and the scrolled
 * distance.
 */
#include "game/InputManager.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <iostream>
#include <stdexcept>

#include "common/GameState.h"
#include "config/Config.h"
#include "game/PositionManager.h"

// All four direction keys exist from the start, so the at() calls in update never throw.
InputManager::InputManager()
    : frameTimer(1.0f),
      directions{{"FORWARD", false}, {"BACKWARD", false}, {"RIGHT", false}, {"LEFT", false}} {
  const Config& config = Config::instance();
  cameraDistance = config.getFloat("inputmanager.camera.distance");
  // Kept so that newRound can undo any scrolling.
  configuredDistance = cameraDistance;
  cameraDistanceMinimum = config.getFloat("inputmanager.camera.distance.minimum");
  cameraDistanceMaximum = config.getFloat("inputmanager.camera.distance.maximum");
  moveSpeed = config.getFloat("maincharacter.property.speed");
  readTurning();
  // Both angles are configured in degrees; pitch's sine and cosine are cached because orbit needs
  // them every frame.
  initialYaw = config.getFloat("inputmanager.camera.initialYaw") * kDegToRad;
  pitch = config.getFloat("inputmanager.camera.pitch") * kDegToRad;
  pitchSin = std::sin(pitch);
  pitchCos = std::cos(pitch);
}

void InputManager::setFrameRateCallback(std::function<void(float, int)> callback) {
  frameTimer.setCallback(std::move(callback));
}

void InputManager::setPositionManager(PositionManager* manager) {
  positionManager = manager;
  // The pitch is written here once; afterwards only orbit rewrites it, and only when a camera boom
  // is set.
  if (positionManager != nullptr) positionManager->cameraPitch = wrapAngle(pitch);
}

void InputManager::newRound() {
  // Without this reset, a key held when a round ended would keep the character walking in the next
  // round.
  for (auto& [direction, held] : directions) held = false;
  cameraDistance = configuredDistance;
  frameTimer.restart();
}

void InputManager::onKey(int key, int action) {
  if (eventFilter && eventFilter(key, action, false)) return;
  // W, A, S, D store press and repeat as held and release as not held, then return, so they never
  // reach the press-only switch below.
  const bool held = action == GLFW_PRESS || action == GLFW_REPEAT;
  switch (key) {
    case GLFW_KEY_W: directions["FORWARD"] = held; return;
    case GLFW_KEY_S: directions["BACKWARD"] = held; return;
    case GLFW_KEY_A: directions["LEFT"] = held; return;
    case GLFW_KEY_D: directions["RIGHT"] = held; return;
    default: break;
  }
  // Repeats and releases are ignored here, so holding P or Space fires its callback once.
  if (action != GLFW_PRESS) return;
  switch (key) {
    case GLFW_KEY_P:
      if (pauseCallback) pauseCallback();
      break;
    case GLFW_KEY_SPACE:
      if (jetpackCallback) jetpackCallback();
      break;
    case GLFW_KEY_ESCAPE: ++gameState; break;
    case GLFW_KEY_F2: renderSwitches.toggleOverlay(); break;
    case GLFW_KEY_F3: renderSwitches.toggleWireframe(); break;
    case GLFW_KEY_F4: renderSwitches.toggleSampling(); break;
    case GLFW_KEY_F5: renderSwitches.cycleMipmap(); break;
    case GLFW_KEY_F6: renderSwitches.toggleFog(); break;
    case GLFW_KEY_F7: renderSwitches.toggleBoundingBoxes(); break;
    case GLFW_KEY_F8: renderSwitches.toggleFrustumCulling(); break;
    case GLFW_KEY_F9: renderSwitches.toggleTransparency(); break;
    default: break;
  }
}

void InputManager::onMouseButton(GLFWwindow*, int button, int action) {
  if (eventFilter && eventFilter(button, action, true)) return;
  if (button == GLFW_MOUSE_BUTTON_LEFT) {
    // Both edges are forwarded, so the receiver can tell how long the trigger is held.
    if (action == GLFW_PRESS && triggerPressCallback) triggerPressCallback();
    if (action == GLFW_RELEASE && triggerReleaseCallback) triggerReleaseCallback();
    return;
  }
  if (action != GLFW_PRESS) return;
  if (button == GLFW_MOUSE_BUTTON_RIGHT) {
    std::cout << "RIGHT MOUSE-BUTTON PRESSED" << "\n";
  } else if (button == GLFW_MOUSE_BUTTON_MIDDLE) {
    std::cout << "MIDDLE MOUSE-BUTTON PRESSED" << "\n";
  } else {
    std::cout << "OTHER MOUSE-BUTTON PRESSED" << "\n";
  }
}

void InputManager::onCursor(GLFWwindow* window, double x) {
  int width = 0;
  int height = 0;
  // The size is asked for on every event, so a resized window moves the centre column with it.
  glfwGetWindowSize(window, &width, &height);
  turnFromCursor(width, x);
}

void InputManager::turnFromCursor(int windowWidth, double x) {
  // The integer halving drops the odd pixel. For example, width 800 and x 350 give dx 50, a
  // positive turn while the cursor is left of centre.
  const float dx = static_cast<float>(static_cast<double>(windowWidth / 2) - x);
  if (positionManager == nullptr) throw std::runtime_error("InputManager: No PositionManager is set.");
  turnBy(sensitivity * dx);
}

void InputManager::turnBy(float radians) {
  if (positionManager == nullptr) throw std::runtime_error("InputManager: No PositionManager is set.");
  // For example, with sensitivity 0.002 and dx 50 the turn is 0.1 radians, and -0.1 when invert is
  // on.
  const float turn = invert ? -radians : radians;
  positionManager->setFacing(mainCharacterId, positionManager->facing(mainCharacterId) + turn);
}

void InputManager::readTurning() {
  const Config& config = Config::instance();
  sensitivity = config.getFloat("inputmanager.sensitivity");
  invert = config.isOn("inputmanager.invert");
}

void InputManager::onScroll(double yOffset) {
  cameraDistance -= static_cast<float>(yOffset);
  // For example, distance 10 scrolled up by 1 becomes 9. The minimum is applied first, so if the
  // bounds cross, the maximum wins.
  if (cameraDistance < cameraDistanceMinimum) cameraDistance = cameraDistanceMinimum;
  if (cameraDistance > cameraDistanceMaximum) cameraDistance = cameraDistanceMaximum;
}

void InputManager::update() {
  if (positionManager == nullptr) return;
  frameTimer.update();
  const float step = moveSpeed * frameTimer.getDelta();

  Vec3 p = positionManager->position(mainCharacterId);
  const float theta = positionManager->facing(mainCharacterId);
  // Forward follows this angle, and right is forward turned a quarter turn in the xz plane.
  const float a = 3.14159274f - (initialYaw + theta);
  const Vec3 forward = glm::normalize(Vec3(std::cos(a), 0.0f, std::sin(a)));
  const Vec3 right = glm::normalize(Vec3(-forward.z, 0.0f, forward.x));

  const bool ahead = directions.at("FORWARD");
  const bool back = directions.at("BACKWARD");
  const bool toRight = directions.at("RIGHT");
  const bool toLeft = directions.at("LEFT");
  Vec3 m(0.0f);
  if (ahead) m += forward * step;
  if (back) m -= forward * step;
  if (toRight) m += right * step;
  if (toLeft) m -= right * step;
  // Scaling happens only on a true diagonal. With step 1, forward plus right has length 1.414, and
  // scaling by 1/√2 brings it to about 1. Opposite keys cancel without any scaling.
  if (ahead != back && toRight != toLeft) {
    m.x *= 0.7071f;
    m.z *= 0.7071f;
  }

  // One axis at a time, so that a wall across one axis still lets the other
  // slide. A long frame's step goes in safe sub-steps up to the first refused
  // one, so the character ends where the last allowed one left it.
  if (m != Vec3(0.0f)) {
    positionManager->moveInSteps(mainCharacterId, Vec3(p.x + m.x, p.y, p.z));
    // The x position is read back because the move may be refused or cut short part of the way;
    // the z move then starts from where x actually ended.
    p.x = positionManager->position(mainCharacterId).x;
    positionManager->moveInSteps(mainCharacterId, Vec3(p.x, p.y, p.z + m.z));
    p.z = positionManager->position(mainCharacterId).z;
  }

  // The character is not turned during update, so theta still matches its facing.
  orbit(p, theta, frameTimer.getDelta());
}

void InputManager::placeCamera() {
  if (positionManager == nullptr) return;
  // No time to ease over: the camera stands where the way allows.
  orbit(positionManager->position(mainCharacterId), positionManager->facing(mainCharacterId), 1e6f);
}

void InputManager::orbit(const Vec3& p, float theta, float seconds) {
  const float a = 3.14159274f - (initialYaw + theta);
  const float horizontal = pitchCos * cameraDistance;
  // The eye sits behind the character, opposite its direction (sin theta, cos theta). With pitch
  // 30° and distance 10, it is 8.66 behind and 5 above.
  Vec3 eye(p.x - std::sin(theta) * horizontal, p.y + pitchSin * cameraDistance, p.z - std::cos(theta) * horizontal);
  if (cameraBoom) {
    // The boom gets the character's centre from the octree and may move the eye and pitch nearer
    // to it.
    const CameraBoom::View view =
        cameraBoom->place(positionManager->octree().centreOf(mainCharacterId), eye, pitch, seconds);
    eye = view.eye;
    positionManager->cameraPitch = wrapAngle(view.pitch);
  }
  positionManager->eyePosition = eye;
  positionManager->cameraYaw = wrapAngle(a);
}
