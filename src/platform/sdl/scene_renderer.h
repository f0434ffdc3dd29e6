#pragma once
// Draws the engine's scene into a frame: the world through Camera::main() (sprites in sorting
// order, motion trails under the sprites of their order, particle bursts), then the interface
// of every root canvas in draw order (images with fill, nine-slice pictures, texts, button
// tints, group opacity, clipping by RectMask2D and scroll views).
//
// The reference canvas (1080 x 1920) is fitted into the frame with its aspect kept; the bars
// beside or above it are filled. Everything is drawn at its on-screen pixel size (texts are
// rendered at their final size), nothing through a scaled intermediate.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/raster.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/ui.h"

namespace platform {
class SpriteRenderer;
class TrailRenderer;
class ParticleEmitter;
class Camera;
}  // namespace platform

namespace platform::sdl {

struct PointF {
  float x = 0, y = 0;
};
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
};

// Where the reference canvas sits in the frame.
struct Viewport {
  int frameWidth = 540;
  int frameHeight = 960;
  float scale = 0.5f;  // frame pixels per canvas unit
  float x = 0, y = 0;  // top-left corner of the canvas, frame pixels
  float width = 540, height = 960;

  static Viewport Fit(int frameWidth, int frameHeight);
  // Canvas units (origin at the centre, y up) <-> frame pixels (origin top-left, y down).
  PointF ToPixels(Vec2 canvas) const;
  Vec2 ToCanvas(float px, float py) const;
  RectF ToPixels(const Rect& canvasRect) const;
  bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  IRect pixelRect() const;
};

// Nine-slice borders of a picture, in its pixels: a picture drawn stretched by a Simple image
// keeps its corners at their size (one picture pixel per canvas unit) and stretches its edges
// and middle. Registered by the app for buttons and panels.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
};
void SetPictureBorder(std::string path, SliceBorder border);
void ClearPictureBorders();

class SceneRenderer {
 public:
  struct Stats {
    int sprites = 0;
    int trails = 0;
    int particles = 0;
    int images = 0;
    int texts = 0;
    int culled = 0;
  };

  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the whole scene of the current engine into `frame` (every pixel is written).
  void Draw(const Frame& frame);
  const Viewport& viewport() const { return viewport_; }
  // The viewport a frame of this size gets (before the first Draw too).
  void SetFrameSize(int width, int height) { viewport_ = Viewport::Fit(width, height); }
  const Stats& stats() const { return stats_; }

  // Colour of the bars around the canvas.
  Color letterboxColor{0.06f, 0.05f, 0.10f, 1};

  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }

 private:
  struct WorldItem {
    int key;  // sorting order x 2 (trails at x 2 - 1: under the sprites of their order)
    int seq;  // hierarchy order
    int kind;
    const Component* component;
  };

  void DrawWorld(const Camera& camera);
  void DrawSprite(const SpriteRenderer& sprite);
  void DrawTrail(const TrailRenderer& trail, double now);
  void DrawParticles(const ParticleEmitter& emitter);
  void DrawUiNode(const GameObject& object, float alpha, const IRect& clip);
  void DrawFocusRing(const Button& button);
  void DrawImage(const Image& image, const RectTransform& rt, float alpha, const IRect& clip);
  void DrawText(const Text& text, const RectTransform* rt, float alpha, const IRect& clip);
  // A sprite into a rectangle, turned (degrees clockwise on screen) about a point of it.
  void DrawSpriteRect(const Sprite* sprite, const RectF& dst, float degrees, PointF pivot, Color color, bool flipX,
                      bool flipY, const IRect& clip);
  void DrawSliced(const Sprite& sprite, const SliceBorder& border, const RectF& dst, Color color, const IRect& clip);
  void DrawFilled(const Image& image, const Sprite* sprite, const RectF& dst, Color color, const IRect& clip);
  void FillRectF(const RectF& dst, Color color, float degrees, PointF pivot, const IRect& clip);
  PointF WorldToPixels(Vec3 world) const;
  const Sprite& SoftStripe();

  Frame frame_;
  Viewport viewport_;
  SpriteCache sprites_;
  TextCache texts_;
  Stats stats_;
  std::vector<WorldItem> items_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  IRect canvasClip_;
  Vec3 eye_;
  float pixelsPerUnit_ = 1;
  Sprite stripe_;
};

}  // namespace platform::sdl
