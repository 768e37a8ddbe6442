/*
 * Owns the game's managers (camera, positions, properties, animator, scene, physics, text, lights,
 * effects, game logic, enemy AI, optional HUD, card and menu), wires them together with callbacks
 * in the constructor, and drives one frame per call. The constructor must run first, then
 * initialise with a current GL context, since it builds the programs, loads the scene and creates
 * the shadow maps. Each frame runs the game stages only while running, then the shadow passes, the
 * main pass and the text, then the overlays and sound. Input reaches filterInput first, which
 * shares the running, cardShowing, menuShowing and gameState flags with the menu and round code.
 * renderShadowMaps and render can also be called on their own; render(false) draws without
 * advancing the scene's time.
 */
#include "app/GraphicManager.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/Clock.h"
#include "app/HighAccuracyTimer.h"
#include "config/Config.h"
#include "game/Camera.h"
#include "game/EnemyAI.h"
#include "game/GameLogicManager.h"
#include "game/InputManager.h"
#include "game/PhysicsManager.h"
#include "game/PositionManager.h"
#include "common/GameState.h"
#include "hud/Hud.h"
#include "hud/ScreenPainter.h"
#include "menu/ControlsCard.h"
#include "menu/MenuOptions.h"
#include "menu/MenuPanel.h"
#include "menu/PauseMenu.h"
#include "player/PlayerSettings.h"
#include "render/EffectManager.h"
#include "render/LightManager.h"
#include "render/SceneTarget.h"
#include "render/ShaderManager.h"
#include "render/ShadowMapFBO.h"
#include "render/TextManager.h"
#include "scene/BoundingBox.h"
#include "scene/Animator.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"

namespace {

// The main pass binds exactly this many shadow maps (texture units 1 to 4).
constexpr std::size_t kShadowMapUnits = 4;
// A start box nearer the character than this counts as in sight.
constexpr float kUnseenDistance = 12.0f;

}  // namespace

// Members are built in dependency order: the position manager, property table, animator and camera
// exist before the scene, physics, lights, logic and AI that keep pointers to them. Several
// callbacks capture `this`, so they stay valid only while this object lives at the same address.
GraphicManager::GraphicManager(InputManager* input) : inputManager(input) {
  camera = std::make_unique<Camera>();
  positionManager = std::make_unique<PositionManager>();
  properties = std::make_unique<PropertyTable>();
  animator = std::make_unique<Animator>(inputManager->getDirections());
  RenderFunctionalityManager* toggles = &inputManager->getRenderSwitches();
  sceneManager = std::make_unique<SceneManager>(toggles, positionManager.get(), properties.get(), animator.get(),
                                                &camera->getFrustum());
  physicsManager = std::make_unique<PhysicsManager>(positionManager.get());
  textManager = std::make_unique<TextManager>(toggles);
  lightManager = std::make_unique<LightManager>(&positionManager->eyePosition, camera.get());
  effectManager = std::make_unique<EffectManager>(toggles);
  // Game logic decides when to spawn or remove an enemy; these callbacks keep the scene and the
  // enemy AI in step with that decision.
  gameLogicManager = std::make_unique<GameLogicManager>(
      positionManager.get(), properties.get(), [this] { return spawnEnemy(); },
      [this](ObjectId id) { removeEnemy(id); });
  GameLogicManager* logic = gameLogicManager.get();
  // The AI reports a contact straight to game logic through a raw pointer, which stays valid
  // because both objects are owned here.
  enemyAI = std::make_unique<EnemyAI>(positionManager.get(), properties.get(),
                                      [logic](ObjectId id) { logic->onEnemyContact(id); });

  const Config& config = Config::instance();
  if (config.isOn("hud.show")) hud = std::make_unique<Hud>();
  // The Hud object is created only here, so a later hud.show change can hide or show an existing
  // HUD but never create one.
  hudShown = hud != nullptr;
  cardBeforePlay = config.isOn("help.show");
  const bool menuOn = config.isOn("menu.show");
  // The card is also needed when only the menu is on, because the menu's Controls command shows
  // it.
  if (cardBeforePlay || menuOn) card = std::make_unique<ControlsCard>();
  if (menuOn) {
    menuOptions = std::make_unique<MenuOptions>(config, hud != nullptr);
    menu = std::make_unique<PauseMenu>(
        *menuOptions, [this](const std::string& key, const std::string& value) { changeSetting(key, value); },
        MenuPanel::configuredTextHeight());
  }
  retryAllowed = config.isOn("gameover.retry");
  if (retryAllowed && config.hasKey("gameover.retry.delay")) retryDelay = config.getFloat("gameover.retry.delay");
  // Example: box min (10,0,10), max (12,2,12), character at the origin: the nearest box point
  // (10,0,10) is about 14.1 away, beyond 12, so the box is accepted if it is also outside the
  // frustum. A box containing the character gives distance 0 and is refused.
  if (config.isOn("gamelogicmanager.spawn.unseen")) {
    // Enemies come in out of the player's sight where a free box allows:
    // not in the camera's view and not right beside the character.
    logic->setSpawnFilter([this](const StartPoint& box) {
      const Vec3 character = positionManager->position(gameLogicManager->mainCharacterId);
      const Vec3 nearest = glm::clamp(character, box.min, box.max);
      return glm::distance(nearest, character) > kUnseenDistance &&
             !isRegionInFrustum(box.min, box.max, camera->getFrustum());
    });
  }
  // The filter returns true when it has consumed the event, so that the game does not see it.
  inputManager->setEventFilter(
      [this](int code, int action, bool isButton) { return filterInput(code, action, isButton); });
  SceneManager* scene = sceneManager.get();
  logic->setEnemyTypeSource([scene](ObjectId id) { return scene->enemyTypeOf(id); });
  // hud and sound are checked at each event, not at construction, so a sound manager attached
  // later by setSound still receives events.
  logic->setEventSink([this](const GameEvent& event) {
    if (hud) hud->onEvent(event);
    if (sound) sound->onEvent(event);
  });

  TextManager* text = textManager.get();
  inputManager->setFrameRateCallback([text](float ms, int fps) { text->setFrameStats(ms, fps); });
  inputManager->setPositionManager(positionManager.get());
  inputManager->setPauseCallback([this] { toggleRunning(); });
  inputManager->setJetpackCallback([logic] { logic->startJetpack(); });
  inputManager->setTriggerPressCallback([logic] { logic->pressTrigger(); });
  inputManager->setTriggerReleaseCallback([logic] { logic->releaseTrigger(); });
}

GraphicManager::~GraphicManager() = default;

// Requires a current GL context. Each program is built from the shader.<name>.vertex and
// shader.<name>.fragment configuration keys.
void GraphicManager::initialise(int width, int height) {
  Config& config = Config::instance();
  {
    ShaderManager shaders;
    auto build = [&](const char* program) {
      const std::string prefix = std::string("shader.") + program;
      const std::string fragment = config.getString(prefix + ".fragment");
      const std::string vertex = config.getString(prefix + ".vertex");
      return shaders.createProgram(vertex, fragment);
    };
    lightingProgram = build("lighting");
    shadowProgram = build("shadow");
    textureProgram = build("texture");
    colorProgram = build("color");
    textProgram = build("text");
    shadowTestProgram = build("shadowTest");
  }

  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  depthFar = config.getFloat("opengl.depthrange.max");
  depthNear = config.getFloat("opengl.depthrange.min");
  glDepthRange(depthNear, depthFar);

  // glGetString can return null; an empty renderer name is then passed on.
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = rendererName != nullptr ? rendererName : "";
  quality = RenderQuality::fromConfig(renderer);
  if (quality.automatic) std::cout << quality.notice(renderer) << std::endl;

  lightManager->bindProgram(lightingProgram.name());
  effectManager->bindProgram(lightingProgram.name());
  textManager->init(textProgram.name(), width, height);

  // The main character is loaded before the map, and its id is handed to input, AI and game logic.
  // Its start position and health are kept for newRound.
  const ObjectId mainCharacterId =
      sceneManager->loadMainCharacter(lightingProgram.name(), colorProgram.name(), shadowProgram.name());
  inputManager->setMainCharacterId(mainCharacterId);
  enemyAI->mainCharacterId = mainCharacterId;
  gameLogicManager->mainCharacterId = mainCharacterId;
  windowWidth = width;
  windowHeight = height;
  characterStart = positionManager->position(mainCharacterId);
  characterHealth = properties->at(mainCharacterId).health;
  if (hud) hud->setFullHealth(characterHealth);
  if (hud || card) painter = std::make_unique<ScreenPainter>(config.getString("hud.font.path"), width, height);


  // lampCount + 1 must equal the four shadow-map units. Example: 2 lamps give 3, which is not 4,
  // so start-up throws.
  const std::int32_t lampCount = sceneManager->loadMap(lightingProgram.name(), textureProgram.name(),
                                                       colorProgram.name(), shadowProgram.name());
  // The main pass binds one shadow map per texture unit 1 to 4 and the shaders
  // light exactly three lamps, so any other count is refused here, at start-up.
  if (lampCount + 1 != static_cast<std::int32_t>(kShadowMapUnits)) {
    throw std::invalid_argument("LIGHTMANAGER: lamps.objects.number must be 3, got " + std::to_string(lampCount) +
                                ".");
  }
  lightManager->createLamps(static_cast<std::uint32_t>(lampCount));
  lightSpaces = lightManager->computeLightSpaces();

  // One shadow map per lamp plus one more. renderShadowMaps indexes these maps with .at() for
  // every light space, so a longer lightSpaces list would throw there.
  shadowMaps.resize(static_cast<std::size_t>(lampCount) + 1);
  const RenderSize shadow = quality.shadowMap(width, height);
  for (ShadowMapFBO& map : shadowMaps) map.init(shadow.width, shadow.height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (quality.offscreen()) {
    sceneTarget = std::make_unique<SceneTarget>();
    const RenderSize target = quality.target(width, height);
    sceneTarget->resize(target.width, target.height, quality.samples, textureProgram.name());
  }
  // Example: a 1024 x 768 window drawn straight to the screen with 2048 x 2048 shadow maps gives
  // true, so the window viewport is restored after the shadow passes.
  viewportMoves = quality.offscreen() || shadow.width != width || shadow.height != height;

  if (config.isOn("camera.collision")) {
    inputManager->setCameraBoom(
        std::make_unique<CameraBoom>(positionManager.get(), sceneManager->getFloorsAndWalls()));
  }
  // Play stays stopped behind the card; the key that dismisses it starts a fresh round in
  // filterInput.
  if (cardBeforePlay) {
    // Play begins once the player has seen the controls, over the first frame.
    cardShowing = true;
    running = false;
    inputManager->placeCamera();
  }

  sceneManager->loadEnemyTypes(lightingProgram.name(), colorProgram.name(), shadowProgram.name());
  // Without types a spawn has nothing to copy; without spawning none is needed.
  const std::int32_t types = sceneManager->enemyTypeTotal();
  // With spawning off, zero enemy types is accepted.
  if (types < 1 && gameLogicManager->spawnsEnemies()) {
    throw std::invalid_argument("CONFIG: enemy.types must be at least 1 while enemies spawn, got " +
                                std::to_string(types) + ".");
  }
}

// The stage timer is reset before the game stages and again before drawing, so each lap measures
// one stage. While not running, only SMP, RP, TM (and HUD when shown) reach the stage sink.
void GraphicManager::frame() {
  HighAccuracyTimer overall;
  HighAccuracyTimer stage;
  overall.setPrint(kPrintStageLaps);
  stage.setPrint(kPrintStageLaps);
  auto lap = [&](const char* label) {
    const double microseconds = stage.lap(label);
    if (stageSink) stageSink(label, microseconds);
  };
  if (running) {
    stage.reset();
    gameLogicManager->update();
    lap("GLM");
    physicsManager->update();
    lap("PHD");
    inputManager->update();
    lap("IM");
    enemyAI->update();
    lap("AI");
  }
  stage.reset();
  renderShadowMaps();
  lap("SMP");
  const std::uint32_t drawn = render();
  lap("RP");
  textManager->update(drawn);
  lap("TM");
  // The play status is read once and shared by the HUD and sound.
  if (hud || sound || cardShowing || menuShowing) {
    const PlayStatus status = gameLogicManager->status();
    if (hud && hudShown) {
      // The card and the menu say why play stands still; "PAUSED" would only cover them.
      painter->draw(hud->view(status, !running && !cardShowing && !menuShowing, gameLogicManager->aim(),
                              camera->getProjection() * camera->getView(), windowWidth, windowHeight));
      lap("HUD");
    }
    if (cardShowing) {
      painter->draw(card->view(windowWidth, windowHeight));
    } else if (menuShowing) {
      painter->draw(menu->view(windowWidth, windowHeight));
    }
    // Sound follows the eye and the character only during play; while paused it was silenced by
    // toggleRunning.
    if (sound && running) {
      const ObjectId character = gameLogicManager->mainCharacterId;
      sound->update(positionManager->eyePosition, viewDirection, positionManager->position(character),
                    status.jetpack == JetpackPhase::Flying);
    }
  }
  overall.lap("OVERALL");
}

// The scene creates the enemy and returns its id, which the AI then starts driving; game logic
// receives the same id.
ObjectId GraphicManager::spawnEnemy() {
  const ObjectId id = sceneManager->spawnEnemy();
  enemyAI->addEnemy(id);
  return id;
}

// The AI stops driving the enemy at once, while the scene only begins fading it out.
void GraphicManager::removeEnemy(ObjectId id) {
  enemyAI->removeEnemy(id);
  sceneManager->startFadeOut(id);
}

void GraphicManager::setSound(SoundManager* soundManager) { sound = soundManager; }

// Pausing and resuming keep the sound's pause state equal to the inverse of running.
bool GraphicManager::toggleRunning() {
  running = !running;
  if (sound) sound->setPaused(!running);
  return running;
}

void GraphicManager::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;  // a minimised window has no framebuffer to draw
  windowWidth = width;
  windowHeight = height;
  glViewport(0, 0, width, height);
  camera->setRatio(static_cast<float>(width) / static_cast<float>(height));
  if (quality.shadowSize <= 0) {
    for (ShadowMapFBO& map : shadowMaps) map.init(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (sceneTarget) {
    const RenderSize target = quality.target(width, height);
    sceneTarget->resize(target.width, target.height, quality.samples, textureProgram.name());
  }
  textManager->resize(width, height);
  if (painter) painter->resize(width, height);
}

// The time stored here starts the retry delay checked in filterInput.
void GraphicManager::gameOverShown() {
  gameOverAt = gameclock::now();
  retryWanted = false;
}

// Every manager is reset, the character is returned to its saved start, facing and health, the
// menu and card flags are cleared, and play resumes if it was paused.
void GraphicManager::newRound() {
  sceneManager->removeEnemies();
  enemyAI->newRound();
  gameLogicManager->newRound();
  physicsManager->newRound();
  inputManager->newRound();
  const ObjectId character = gameLogicManager->mainCharacterId;
  positionManager->place(character, characterStart);
  positionManager->setFacing(character, 0.0f);
  properties->at(character).health = characterHealth;
  if (hud) hud->clear();
  retryWanted = false;
  menuShowing = false;
  cardFromMenu = false;
  if (!running) toggleRunning();
}

// Returns true when the press is consumed. Example of the retry rule: with retryDelay 1.5, a press
// 1.0 s after gameOverShown is consumed without asking for a retry; one at 2.0 s sets retryWanted.
bool GraphicManager::filterInput(int code, int action, bool isButton) {
  if (action != GLFW_PRESS) return false;  // releases and repeats go on to the game
  // From the moment gameState reaches 1 (the menu's EndGame raises it), only the retry key is
  // taken here.
  if (gameState >= 1) {
    const bool retryKey =
        isButton ? code == GLFW_MOUSE_BUTTON_LEFT : code == GLFW_KEY_ENTER || code == GLFW_KEY_KP_ENTER;
    if (!retryAllowed || !retryKey) return false;
    // A press this soon was meant for the play that just ended (a shot as
    // the character fell): it must not skip the score.
    if (gameclock::now() - gameOverAt >= retryDelay) retryWanted = true;
    return true;
  }
  // Three ways out of the card: back to the menu, the first round starting, or resuming play that
  // the card paused.
  if (cardShowing) {
    // The key or click that takes the card away does nothing else.
    cardShowing = false;
    if (cardFromMenu) {
      cardFromMenu = false;  // back to the menu, play still paused
    } else if (cardBeforePlay) {
      cardBeforePlay = false;
      newRound();  // every clock, the start delay among them, from now
    } else if (cardPaused) {
      toggleRunning();
    }
    cardPaused = false;
    return true;
  }
  // Other keys go to the menu, so it is the only thing that reacts while it is open.
  if (menuShowing) {
    // Escape ends the game as ever, and the render switches still switch.
    if (!isButton && (code == GLFW_KEY_ESCAPE || (code >= GLFW_KEY_F2 && code <= GLFW_KEY_F9))) return false;
    MenuCommand command = MenuCommand::None;
    if (isButton) {
      if (code == GLFW_MOUSE_BUTTON_LEFT) command = menu->onClick(pointerX, pointerY, windowWidth, windowHeight);
    } else if (code == GLFW_KEY_P) {
      command = MenuCommand::Resume;
    } else if (code == GLFW_KEY_F1) {
      command = MenuCommand::Controls;
    } else {
      command = menu->onKey(code);
    }
    switch (command) {
      case MenuCommand::Resume: closeMenu(); break;
      case MenuCommand::Controls:
        cardShowing = true;
        cardFromMenu = true;
        break;
      case MenuCommand::EndGame: ++gameState; break;
      case MenuCommand::None: break;
    }
    return true;
  }
  // P opens the menu only when one was built; F1 shows the card only when one exists.
  if (menu && !isButton && code == GLFW_KEY_P) {
    openMenu();
    return true;
  }
  if (card && !isButton && code == GLFW_KEY_F1) {
    cardShowing = true;
    // cardPaused remembers whether play was running, so dismissing the card resumes only play it
    // paused.
    cardPaused = running;
    if (running) toggleRunning();
    return true;
  }
  return false;
}

// Opening the menu pauses play; closeMenu resumes it.
void GraphicManager::openMenu() {
  menu->open();
  menuShowing = true;
  if (running) toggleRunning();
}

void GraphicManager::closeMenu() {
  menuShowing = false;
  if (!running) toggleRunning();
}

// The pointer position is always kept for a later click, but hover is passed to the menu only when
// the card does not cover it.
void GraphicManager::onPointer(int x, int y) {
  pointerX = x;
  pointerY = y;
  if (menuShowing && !cardShowing) menu->onPointer(x, y, windowWidth, windowHeight);
}

// The pointer is wanted only for the menu during play, not after the game has ended.
bool GraphicManager::wantsPointer() const { return menuShowing && gameState < 1; }

// With a settings store the change goes there, otherwise into the global configuration; then only
// the part that reads that key is refreshed.
void GraphicManager::changeSetting(const std::string& key, const std::string& value) {
  if (settings != nullptr) {
    settings->set(key, value);
  } else {
    Config::instance().replace(key, value, "the options menu");
  }
  if (key == "inputmanager.sensitivity" || key == "inputmanager.invert") {
    inputManager->readTurning();
  } else if (key.rfind("sound.", 0) == 0) {
    if (sound) sound->readVolumes();
  } else if (key == "hud.show" && hud) {
    hudShown = Config::instance().isOn("hud.show");
  }
}

// Each map is cleared and filled with the scene's depth from its light, then the default
// framebuffer is bound again. The polygon offset (factor 4, slope-scaled) pushes the stored depths
// back so lit surfaces are not shadowed by themselves.
void GraphicManager::renderShadowMaps() {
  // The objects' light matrices map a light's depth to 0..1, so the shadow
  // maps are written over that whole range whatever range the frame uses.
  glDepthRange(0.0, 1.0);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(4.0f, 0.0f);
  for (std::size_t i = 0; i < lightSpaces.size(); ++i) {
    const ShadowMapFBO& map = shadowMaps.at(i);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, map.getFramebuffer());
    glViewport(0, 0, map.getWidth(), map.getHeight());
    glClear(GL_DEPTH_BUFFER_BIT);
    sceneManager->drawShadow(lightSpaces[i].view, lightSpaces[i].projection, quality.shadowCull);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // The frame's own depth range comes back before the main pass.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthRange(depthNear, depthFar);
  // Shadow maps of another size than the window leave their viewport behind.
  if (viewportMoves && !sceneTarget) glViewport(0, 0, windowWidth, windowHeight);
}

// All four shadow units are bound whatever the light count, and any light slot without a light
// space keeps an identity matrix, so the shaders always receive four valid pairs.
void GraphicManager::beginMainPass(std::array<Mat4, 4>& lightViews, std::array<Mat4, 4>& lightProjections) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (sceneTarget) {
    sceneTarget->bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  effectManager->update();
  lightManager->update();

  for (std::size_t k = 0; k < kShadowMapUnits; ++k) {
    glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(k));
    glBindTexture(GL_TEXTURE_2D, shadowMaps.at(k).getDepthTexture());
  }
  glActiveTexture(GL_TEXTURE0);

  lightViews.fill(Mat4(1.0f));
  lightProjections.fill(Mat4(1.0f));
  for (std::size_t k = 0; k < lightSpaces.size() && k < kShadowMapUnits; ++k) {
    lightViews[k] = lightSpaces[k].view;
    lightProjections[k] = lightSpaces[k].projection;
  }

  const float yaw = positionManager->cameraYaw;
  const float pitch = positionManager->cameraPitch;
  // Example: yaw 0 and pitch 0 give (1, 0, 0); a positive pitch gives a negative y, so the camera
  // looks down.
  const Vec3 direction(std::cos(-pitch) * std::cos(yaw), std::sin(-pitch), std::sin(yaw) * std::cos(-pitch));
  camera->update(positionManager->eyePosition, direction);
  viewDirection = direction;
}

// advanceTime is passed on to the scene's lighting pass. The returned count comes from that pass
// and ends up in the text manager's frame stats.
std::uint32_t GraphicManager::render(bool advanceTime) {
  std::array<Mat4, 4> lightViews;
  std::array<Mat4, 4> lightProjections;
  beginMainPass(lightViews, lightProjections);
  const std::uint32_t count = sceneManager->drawLighting(camera->getView(), camera->getProjection(), lightViews,
                                                         lightProjections, advanceTime);
  // Blending is enabled again at the start of each main pass.
  glDisable(GL_BLEND);
  // The lighter frame's scene, scaled up to the window for the overlay and HUD to go on top.
  if (sceneTarget) sceneTarget->present(windowWidth, windowHeight);
  return count;
}

// The score is read from game logic, which keeps it.
std::int32_t GraphicManager::points() const { return gameLogicManager->points; }
