/*
 * Turns configuration keys and a renderer name into a frame scale, a shadow map size and two
 * flags, then sizes the render target and shadow map for a window. The first test shows that
 * render.auto picks the lighter frame only for the software renderers listed here, and only when
 * the player has not set render.scale. The second test shows how target rounds the scaled window
 * and keeps at least one pixel, and that a shadowSize of 0 makes the shadow map follow the window.
 */
#include "render/RenderQuality.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ConfigFixture.h"

using RenderQualityChoice = ConfigFixture;

TEST_F(RenderQualityChoice, TheLighterFrameOnlyWhereTheKeysAndTheRendererSayIt) {
  const struct {
    const char* config;
    const char* renderer;
    float scale;
    int shadowSize;
    bool automatic;
    bool cull;
  } cases[] = {
      {"", "llvmpipe (LLVM 15.0.6, 256 bits)", 1.0f, 0, false, false},  // no keys: the game's frame
      {"render.auto = 1\n", "llvmpipe (LLVM 15.0.6, 256 bits)", 0.35f, 512, true, true},
      {"render.auto = 1\n", "Gallium 0.4 on SoftPipe", 0.35f, 512, true, true},
      {"render.auto = 1\n", "Software Rasterizer (swrast)", 0.35f, 512, true, true},
      {"render.auto = 1\n", "AMD Radeon RX 6600 (radeonsi, navi23)", 1.0f, 0, false, false},
      {"render.auto = 0\n", "llvmpipe", 1.0f, 0, false, false},
      {"render.auto = 1\nrender.scale = 0.75\n", "llvmpipe", 0.75f, 0, false, false},  // the player's own scale stays
      {"render.scale = 1.0\nrender.shadow.size = 512\nrender.shadow.cull = 1\n", "NVIDIA GeForce", 1.0f, 512, false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.config) + c.renderer);
    load(c.config);
    // The renderer name is passed in as a string, so no GL context is needed.
    const RenderQuality quality = RenderQuality::fromConfig(c.renderer);
    // EXPECT_EQ on floats compares exactly, so 0.35f must come back bit for bit.
    EXPECT_EQ(quality.scale, c.scale);
    EXPECT_EQ(quality.shadowSize, c.shadowSize);
    EXPECT_EQ(quality.automatic, c.automatic);
    EXPECT_EQ(quality.shadowCull, c.cull);
  }
}

TEST(RenderQualitySizes, TargetAndShadowMapsForAWindow) {
  const struct {
    float scale;
    int shadowSize;
    int windowWidth, windowHeight;
    RenderSize target, shadow;
  } cases[] = {
      {0.5f, 1024, 1024, 768, {512, 384}, {1024, 1024}},
      {0.5f, 0, 1025, 767, {513, 384}, {1025, 767}},  // halves rounded to the nearest
      {1.0f, 0, 1920, 1080, {1920, 1080}, {1920, 1080}},
      {0.001f, 0, 800, 600, {1, 1}, {800, 600}},  // never below one pixel
      {-2.0f, 0, 800, 600, {1, 1}, {800, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    RenderQuality quality;
    quality.scale = c.scale;
    quality.shadowSize = c.shadowSize;
    // For example, 1025 x 767 at 0.5 gives 512.5 and 383.5, which round to 513 and 384. Both the
    // 0.001 and the negative scale clamp to 1 x 1.
    const RenderSize target = quality.target(c.windowWidth, c.windowHeight);
    const RenderSize shadow = quality.shadowMap(c.windowWidth, c.windowHeight);
    EXPECT_EQ(target.width, c.target.width);
    EXPECT_EQ(target.height, c.target.height);
    EXPECT_EQ(shadow.width, c.shadow.width);
    EXPECT_EQ(shadow.height, c.shadow.height);
  }
}
