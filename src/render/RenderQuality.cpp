#include "render/RenderQuality.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "config/Config.h"

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

RenderQuality RenderQuality::low() {
  // Measured with frame_bench on llvmpipe at 1024 x 768 with 20 enemies, in
  // the same runs: 0.30 to 0.32 of the game's frame, where 0.4 of the window
  // took 0.32 to 0.36, 0.5 took 0.35 and 0.5 without the culled shadow maps
  // 0.44; the scene and its shadows still clearly drawn. About 17 ms of a
  // lighter frame do not shrink with the scale (the window-sized picture,
  // the HUD, the swap).
  RenderQuality quality;
  quality.scale = 0.35f;
  quality.samples = 0;
  quality.shadowSize = 512;
  quality.shadowCull = true;
  return quality;
}

bool RenderQuality::isSoftware(const std::string& renderer) {
  const std::string name = lowered(renderer);
  for (const char* software : {"llvmpipe", "softpipe", "swrast"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

RenderQuality RenderQuality::fromConfig(const std::string& renderer) {
  const Config& config = Config::instance();
  RenderQuality quality;
  if (config.hasKey("render.scale")) quality.scale = config.getFloat("render.scale");
  if (config.hasKey("render.samples")) quality.samples = std::max(0, config.getInt("render.samples"));
  if (config.hasKey("render.shadow.size")) quality.shadowSize = std::max(0, config.getInt("render.shadow.size"));
  quality.shadowCull = config.isOn("render.shadow.cull");
  // A scale the player chose is kept; only the game's own frame gives way.
  if (config.isOn("render.auto") && quality.scale == 1.0f && isSoftware(renderer)) {
    quality = low();
    quality.automatic = true;
  }
  return quality;
}

RenderSize RenderQuality::target(int windowWidth, int windowHeight) const {
  const auto side = [this](int window) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(window) * scale)));
  };
  return {side(windowWidth), side(windowHeight)};
}

RenderSize RenderQuality::shadowMap(int windowWidth, int windowHeight) const {
  if (shadowSize <= 0) return {windowWidth, windowHeight};
  return {shadowSize, shadowSize};
}

std::string RenderQuality::notice(const std::string& renderer) const {
  char share[32];
  std::snprintf(share, sizeof share, "%.2g", static_cast<double>(scale));
  return "RENDER: " + renderer + " draws in software; the scene is drawn at " + share +
         " of the window without multisampling, with " + std::to_string(shadowSize) +
         "-texel shadow maps of what each light reaches (render.auto = 0, or a render.scale of your own, turns "
         "this off).";
}
