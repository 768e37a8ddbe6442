#include "game/CameraBoom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/PositionManager.h"
#include "scene/BoundingBox.h"

namespace {

// Where the segment from + t (to - from), t in [0, 1], first enters the box
// [low, high] (slabs); 1 when it never does, 0 when it starts inside.
float entry(const Vec3& from, const Vec3& to, const Vec3& low, const Vec3& high) {
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float start = from[axis];
    const float span = to[axis] - start;
    if (std::fabs(span) < 1e-9f) {
      if (start < low[axis] || start > high[axis]) return 1.0f;
      continue;
    }
    float near = (low[axis] - start) / span;
    float far = (high[axis] - start) / span;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return 1.0f;
  }
  return enter;
}

}  // namespace

CameraBoom::CameraBoom(const PositionManager* positionManager, std::vector<ObjectId> obstacleIds)
    : positions(positionManager), obstacles(std::move(obstacleIds)) {}

float CameraBoom::freeShare(const Vec3& from, const Vec3& to, float clearance) const {
  float free = 1.0f;
  const Vec3 margin(clearance);
  for (ObjectId id : obstacles) {
    const BoundingBox& box = positions->box(id);
    free = std::min(free, entry(from, to, box.getWorldMin() - margin, box.getWorldMax() + margin));
  }
  return free;
}

namespace {

// At once to `wanted` when that is the safe side, else eased towards it.
float ease(float current, float wanted, bool atOnce, float seconds, float timeConstant) {
  if (atOnce) return wanted;
  return wanted - (wanted - current) * std::exp(-std::max(seconds, 0.0f) / timeConstant);
}

}  // namespace

CameraBoom::View CameraBoom::place(const Vec3& centre, const Vec3& orbitEye, float pitch, float seconds) {
  // In along the line from the character's centre: the view keeps its
  // direction and, brought in close, still has the whole character in it
  // (along the line to the feet it would see only the legs).
  const float free = freeShare(centre, orbitEye);
  share = ease(share, free, free <= share, seconds, kEaseSeconds);
  Vec3 eye = centre + (orbitEye - centre) * share;

  // Brought in nearer than the character's head (its back to a wall), the
  // camera would stand inside the character and lose it: it rises instead,
  // as far as the way up is free, and tips down to keep the character in
  // view, more the nearer it had to come. Half the clearance upwards: the
  // camera already stands that far from the wall it came in front of.
  const float halfClearance = kClearance * 0.5f;
  const float near = glm::length(eye - centre);
  Vec2 wanted(0.0f);  // rise, tip
  if (near < kNearest) {
    const float up = kNearest - near;
    wanted.x = up * freeShare(eye, eye + Vec3(0.0f, up, 0.0f), halfClearance);
    const float across = glm::length(Vec2(eye.x - centre.x, eye.z - centre.z));
    const float looking = std::min(std::atan2(eye.y + wanted.x - centre.y, across), kSteepest);
    wanted.y = std::max(looking - pitch, 0.0f) * (1.0f - near / kNearest);
  }
  // Up at once, back down eased, but never through a ceiling the way up meets now.
  for (int i = 0; i < 2; ++i) lifted[i] = ease(lifted[i], wanted[i], wanted[i] >= lifted[i], seconds, kEaseSeconds);
  const Vec3 raised = eye + Vec3(0.0f, lifted.x, 0.0f);
  if (lifted.x > 0.0f) eye += (raised - eye) * freeShare(eye, raised, halfClearance);
  return {eye, pitch + lifted.y};
}
