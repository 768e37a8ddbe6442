/*
 * Loads the scene's objects from the configuration, owns them by id and runs the per-object work
 * of the shadow and lighting passes. The create helpers build a SceneObject, give it the position
 * manager and property table, and pass it to enter, which files it by its own id. Enemy types are
 * built as templates outside the object map; spawnEnemy copies one into the map and records its
 * type name. Killed enemies are withdrawn from positions, fade each lighting pass with the frame
 * timer's delta, and are erased by removeObject once their opacity reaches zero. The sky box is
 * created in the constructor but needs loadMap's init before drawLighting draws it.
 */
#include "scene/SceneManager.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ctime>
#include <stdexcept>

#include "app/HighAccuracyTimer.h"
#include "config/Config.h"
#include "game/PositionManager.h"
#include "render/RenderFunctionalityManager.h"
#include "render/Skybox.h"
#include "scene/Animator.h"
#include "scene/SceneObject.h"

namespace {

// Configuration prefixes of the map pieces loaded by loadMap; walls are numbered instead,
// "map.wall0" to "map.wall8".
const char* const kFloors[] = {"map.floor0", "map.floor1", "map.floor1small", "map.floor2", "map.floor2small"};
const char* const kStairs[] = {"map.stairs0", "map.stairs1"};
const char* const kLamps[] = {"lamp1", "lamp2", "lamp3"};
constexpr int kWallCount = 9;

// Looks a key up without inserting, unlike operator[]; an absent key throws std::out_of_range.
template <typename Map>
auto& entryOf(Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  if (found == map.end()) throw std::out_of_range("invalid map<K, T> key");
  return found->second;
}

}  // namespace

SceneManager::SceneManager(const RenderFunctionalityManager* settings, PositionManager* positions,
                           PropertyTable* table, Animator* animationDriver, const Frustum* viewFrustum)
    : positionManager(positions),
      properties(table),
      renderSettings(settings),
      frustum(viewFrustum),
      animator(animationDriver) {
  Config& config = Config::instance();
  // A negative time would never finish fading: like 0, it removes a killed
  // enemy in the next main pass.
  const float fadeOutTime = config.getFloat("scenemanager.fadeouttime");
  // For example a fade-out time of 2 seconds gives 0.5 opacity per second, so a full fade from 1.0
  // takes 2 seconds.
  fadeRate = fadeOutTime > 0.0f ? 1.0f / fadeOutTime : std::numeric_limits<float>::infinity();
  const std::string front = config.getString("skybox.texture.front");
  const std::string back = config.getString("skybox.texture.back");
  const std::string left = config.getString("skybox.texture.left");
  const std::string right = config.getString("skybox.texture.right");
  const std::string top = config.getString("skybox.texture.top");
  const std::string bottom = config.getString("skybox.texture.bottom");
  // Only constructs the sky box; loadMap initialises it with the texture program.
  skybox = std::make_unique<Skybox>(front, back, left, right, top, bottom);
}

SceneManager::~SceneManager() = default;

ObjectId SceneManager::enter(std::unique_ptr<SceneObject> object) {
  const ObjectId id = object->getId();
  // emplace keeps an existing entry under the same id, so a second object with that id would be
  // destroyed here while its id is still returned.
  objects.emplace(id, std::move(object));
  return id;
}

ObjectId SceneManager::createStaticObject(const std::string& name, GLuint lightingProgram, GLuint colorProgram,
                                          GLuint shadowProgram) {
  auto object = std::make_unique<SceneObject>(SceneObject::Kind::Static, name, lightingProgram, colorProgram,
                                              shadowProgram, frustum);
  object->setPositionManager(positionManager);
  object->setProperties(properties);
  // Needs the property table set just above, so the two setters must come first.
  object->readProperties();
  return enter(std::move(object));
}

ObjectId SceneManager::createAnimatedObject(const std::string& name, const std::vector<std::string>& animationNames,
                                            GLuint lightingProgram, GLuint colorProgram, GLuint shadowProgram) {
  auto object = std::make_unique<SceneObject>(SceneObject::Kind::Animated, name, lightingProgram, colorProgram,
                                              shadowProgram, frustum);
  object->setPositionManager(positionManager);
  object->setProperties(properties);
  object->readProperties();
  // Animations are loaded after the properties are read, unlike an enemy template, which loads
  // them alone.
  object->loadAnimations(animationNames);
  return enter(std::move(object));
}

void SceneManager::createEnemyType(const std::string& name, std::int32_t number,
                                   const std::vector<std::string>& animationNames, GLuint lightingProgram,
                                   GLuint colorProgram, GLuint shadowProgram) {
  auto type = std::make_unique<SceneObject>(SceneObject::Kind::Animated, name, lightingProgram, colorProgram,
                                            shadowProgram, frustum);
  // A template gets no position manager or properties and is never entered into objects, so it is
  // neither placed nor drawn; spawnEnemy gives those to each copy.
  type->loadAnimations(animationNames);
  // The death animation is played by index 1, so every type needs both.
  if (type->animations().size() < 2) {
    throw std::invalid_argument("SCENEMANAGER: enemy type '" + name + "' needs two animations.");
  }
  // A second call with the same number replaces the earlier template and name.
  enemyTypes["enemy" + std::to_string(number)] = std::move(type);
  enemyTypeNames["enemy" + std::to_string(number)] = name;
}

ObjectId SceneManager::loadMainCharacter(GLuint lightingProgram, GLuint colorProgram, GLuint shadowProgram) {
  std::vector<std::string> animationNames;
  // Always five animations, "maincharacter.animation0" to "maincharacter.animation4".
  for (int i = 0; i < 5; ++i) {
    animationNames.push_back(Config::instance().getString("maincharacter.animation" + std::to_string(i)));
  }
  return createAnimatedObject("maincharacter", animationNames, lightingProgram, colorProgram, shadowProgram);
}

std::int32_t SceneManager::loadMap(GLuint lightingProgram, GLuint textureProgram, GLuint colorProgram,
                                   GLuint shadowProgram) {
  skybox->init(textureProgram);
  for (const char* floor : kFloors) {
    const ObjectId id = createStaticObject(floor, lightingProgram, colorProgram, shadowProgram);
    // Floors are registered with the position manager and listed with the walls; stairs are
    // registered but not listed; lamps are only created.
    positionManager->registerFloor(id);
    floorsAndWalls.push_back(id);
  }
  for (const char* stairs : kStairs) {
    positionManager->registerStairs(createStaticObject(stairs, lightingProgram, colorProgram, shadowProgram));
  }
  for (int i = 0; i < kWallCount; ++i) {
    floorsAndWalls.push_back(
        createStaticObject("map.wall" + std::to_string(i), lightingProgram, colorProgram, shadowProgram));
  }
  for (const char* lamp : kLamps) createStaticObject(lamp, lightingProgram, colorProgram, shadowProgram);
  return Config::instance().getInt("lamps.objects.number");
}

void SceneManager::loadEnemyTypes(GLuint lightingProgram, GLuint colorProgram, GLuint shadowProgram) {
  Config& config = Config::instance();
  enemyTypeCount = config.getInt("enemy.types");
  // Types are numbered from 1, so "enemy.type.1" becomes the template key "enemy1"; each takes
  // exactly the two keys "<name>.animation0" and "<name>.animation1".
  for (std::int32_t n = 1; n <= enemyTypeCount; ++n) {
    const std::string name = config.getString("enemy.type." + std::to_string(n));
    createEnemyType(name, n, {config.getString(name + ".animation0"), config.getString(name + ".animation1")},
                    lightingProgram, colorProgram, shadowProgram);
  }
}

ObjectId SceneManager::spawnEnemy() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // Maps the random value into 1..enemyTypeCount; with 3 types a remainder of 1 gives type 2 and
  // key "enemy2".
  const int type = 1 + std::rand() % enemyTypeCount;
  const std::string key = "enemy" + std::to_string(type);
  const SceneObject& source = *entryOf(enemyTypes, key);
  // Copy-constructs the enemy from the template, then gives the copy what the template lacks
  // before reading its properties.
  auto enemy = std::make_unique<SceneObject>(source);
  enemy->setPositionManager(positionManager);
  enemy->setProperties(properties);
  enemy->readProperties();
  const ObjectId id = enter(std::move(enemy));
  spawnedTypes[id] = enemyTypeNames[key];
  return id;
}

std::string SceneManager::enemyTypeOf(ObjectId id) const {
  const auto found = spawnedTypes.find(id);
  return found == spawnedTypes.end() ? std::string() : found->second;
}

void SceneManager::startFadeOut(ObjectId id) {
  SceneObject& object = *entryOf(objects, id);
  // Switches the secondary animation to index 1, the death animation every type is required to
  // have.
  object.animationState().secondary = 1;
  // Withdrawn rather than erased: the object stays in the map and keeps drawing while it fades.
  positionManager->withdraw(id);
  fadingObjects.push_back(id);
}

void SceneManager::removeObject(ObjectId id) {
  const auto found = objects.find(id);
  // Checked before anything is erased, so an absent id changes nothing.
  if (found == objects.end()) throw std::out_of_range("invalid map<K, T> key");
  positionManager->erase(id);
  objects.erase(found);
  spawnedTypes.erase(id);
  // Nothing reads a removed object's record again; dropping it keeps a long
  // game's table from growing with every enemy killed.
  properties->erase(id);
}

void SceneManager::removeEnemies() {
  std::vector<ObjectId> spawned;
  // Ids are copied first because removeObject erases from spawnedTypes, which would invalidate
  // this loop's iterators.
  for (const auto& [id, type] : spawnedTypes) spawned.push_back(id);
  for (ObjectId id : spawned) removeObject(id);
  fadingObjects.clear();
  // Restarting the timer keeps the time since the last pass out of the next fade step.
  frameTimer.restart();
}

void SceneManager::fadeOut(float delta) {
  // An infinite rate times a zero delta would be NaN, which never reaches 0.
  const bool instant = std::isinf(fadeRate);
  const float step = instant ? 0.0f : fadeRate * delta;
  for (auto it = fadingObjects.begin(); it != fadingObjects.end();) {
    // at throws if a fading id has no property record.
    ObjectProperties& record = properties->at(*it);
    // With a 0.5 per second rate and a 0.5 second delta, an opacity of 1.0 becomes 0.75, and
    // reaches 0 on the fourth such pass.
    const float opacity = instant ? 0.0f : record.opacity - step;
    if (opacity <= 0.0f) {
      removeObject(*it);
      // erase returns the next element, so the loop advances without skipping any id.
      it = fadingObjects.erase(it);
    } else {
      record.opacity = opacity;
      ++it;
    }
  }
}

void SceneManager::drawShadow(const Mat4& view, const Mat4& projection, bool cull) {
  // Culls against the light's own view and projection rather than the camera's frustum; the
  // default frustum is unused when cull is false.
  const Frustum light = cull ? Frustum::of(projection * view) : Frustum{};
  for (auto& [id, object] : objects) {
    if (cull && !isBoxInFrustum(object->boundingBox(), light)) continue;
    object->uploadBonesShadow();
    object->renderShadow(view, projection);
  }
}

std::uint32_t SceneManager::drawLighting(const Mat4& view, const Mat4& projection,
                                         const std::array<Mat4, 4>& lightViews,
                                         const std::array<Mat4, 4>& lightProjections, bool advanceTime) {
  if (advanceTime) {
    frameTimer.update();
    // Fading runs before drawing, so an enemy that reaches zero is gone from this frame.
    fadeOut(frameTimer.getDelta());
  }
  skybox->draw(view, projection);

  // One copy of the settings serves the whole pass, so every object is drawn with the same
  // toggles.
  const RenderFunctionalityManager toggles = *renderSettings;
  std::uint32_t count = 0;
  HighAccuracyTimer stage;
  stage.setPrint(kPrintStageLaps);
  for (auto& [id, object] : objects) {
    // Only with advanceTime are objects re-posed; the bones are uploaded either way.
    if (advanceTime) animator->animate(id, object->animationState(), object->skeleton(), object->animations());
    stage.lap("ANIM");
    object->uploadBonesLighting();
    stage.lap("UPDT");
    count += object->render(view, projection, lightViews, lightProjections, toggles);
    stage.lap("DRAW");
  }
  return count;
}
