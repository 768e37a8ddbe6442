#pragma once
// Six view-frustum planes (a, b, c, d), in the order top, bottom, left, right,
// near, far. A point p is inside a plane when a*p.x + b*p.y + c*p.z + d >= 0.
#include <array>

#include "common/Types.h"

struct Frustum {
  std::array<Vec4, 6> planes{};

  // The planes of the clip volume of viewProjection (each a third of the
  // sum or difference of two of its rows).
  static Frustum of(const Mat4& viewProjection) {
    const auto row = [&viewProjection](int i) {
      return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
    };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    return {{(r3 - r1) / 3.0f, (r3 + r1) / 3.0f, (r3 + r0) / 3.0f, (r3 - r0) / 3.0f, (r3 + r2) / 3.0f,
             (r3 - r2) / 3.0f}};
  }
};
