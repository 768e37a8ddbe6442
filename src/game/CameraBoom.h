#pragma once
// Keeps the orbit camera in the open. When the line from the character to
// its orbit position enters a wall, a floor or the ceiling a floor's
// underside makes, the camera comes in along that line at once, to stand a
// little in front of the surface; once the way is free it goes back out
// smoothly, never in one jump. Where that would put it inside the character
// (its back to a wall), it rises over the head and looks down at it instead.
// Points to the position manager for the boxes.
#include <vector>

#include "common/Types.h"

class PositionManager;

class CameraBoom {
 public:
  // Tests against the world boxes of these objects (the map's floors and walls).
  CameraBoom(const PositionManager* positions, std::vector<ObjectId> obstacles);

  struct View {
    Vec3 eye;
    float pitch;  // radians down
  };
  // Where the camera stands and how far down it looks, `seconds` after the
  // last call, for a character whose box centre is `centre` and an orbit
  // position `orbitEye` looking `pitch` down: in along the line from the
  // centre at once when the way is shorter, back out over kEaseSeconds; and
  // when that brings it nearer than kNearest (inside the character), raised
  // over the head as far as the way up is free and tipped down towards it.
  View place(const Vec3& centre, const Vec3& orbitEye, float pitch, float seconds);

  // The share (0..1) of the way from `from` to `to` along which a point stays
  // at least `clearance` from every box; 1 when nothing is in the way.
  float freeShare(const Vec3& from, const Vec3& to, float clearance = kClearance) const;

  static constexpr float kClearance = 0.3f;   // less than a walker's radius: its centre is never that near
  static constexpr float kEaseSeconds = 0.3f;  // time constant of going back out
  // Nearer the character's centre than this the camera is in its head: it
  // rises (as far as the way up is free) and tips down, at most this steeply.
  static constexpr float kNearest = 2.0f;
  static constexpr float kSteepest = 1.3f;  // radians, about 75 degrees

 private:
  const PositionManager* positions;  // not owned
  std::vector<ObjectId> obstacles;
  float share = 1.0f;  // of the orbit distance, as last placed
  Vec2 lifted{0.0f};   // rise over the line and tip down, as last placed
};
