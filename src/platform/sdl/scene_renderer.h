#pragma once
// Draws the engine's scene into a frame: the world through Camera::main() (sprites in sorting
// order, motion trails under the sprites of their order, particle bursts), then the interface
// of every root canvas in draw order (images with fill, nine-slice pictures, texts, button
// tints, group opacity, clipping by RectMask2D and scroll views).
//
// The canvas (the 1080 x 1920 reference in portrait, as tall and wider in landscape) is fitted
// into the frame with its aspect kept; the bars beside or above it are filled. Everything is drawn at its on-screen pixel size (texts are
// rendered at their final size), nothing through a scaled intermediate.
//
// A frame is first listed (every fill, blit and triangle batch with its parameters and the
// pixels it may touch), then compared with the list of the frame before: when the frame's
// memory still holds that frame, only the tiles where the lists differ are composed again
// (as rectangles of whole tiles), but not those that an opaque operation drawn later, the same
// in both frames, covers whole (an animation behind a panel); a frame whose list is unchanged
// is not composed at all (dirty() is empty).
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

// Where the canvas (CanvasSizeFor the frame: the reference canvas, or a landscape one) sits in
// the frame.
struct Viewport {
  int frameWidth = 540;
  int frameHeight = 960;
  Vec2 canvas{1080, 1920};  // canvas units shown
  float scale = 0.5f;       // frame pixels per canvas unit
  float x = 0, y = 0;       // top-left corner of the canvas, frame pixels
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

  // Draws the scene of the current engine into `frame`. When `frame` is the memory drawn into
  // last time (same pixels, size and stride) and nothing invalidated it, only what changed is
  // composed again; otherwise every pixel is written.
  void Draw(const Frame& frame);
  // Rectangles of the frame written by the last Draw (none: the frame did not change).
  const std::vector<IRect>& dirty() const { return dirty_; }
  // The next Draw writes every pixel (the frame's memory was lost or shown elsewhere).
  void Invalidate() { valid_ = false; }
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
  void DrawSpriteRect(const Sprite* sprite, const RectF& dst, float degrees, PointF pivot, Color color, bool flipX, bool flipY,
                      const IRect& clip);
  bool DrawTurned(const Sprite* sprite, const RectF& dst, float degrees, PointF pivot, Color color, int folds, const IRect& clip);
  void DrawSliced(const Sprite& sprite, const SliceBorder& border, const RectF& dst, Color color, const IRect& clip);
  void DrawFilled(const Image& image, const Sprite* sprite, const RectF& dst, Color color, const IRect& clip);
  void FillRectF(const RectF& dst, Color color, float degrees, PointF pivot, const IRect& clip);
  PointF WorldToPixels(Vec3 world) const;
  const Sprite& SoftStripe();

  // The frame's drawing operations, listed before any is carried out.
  struct Op {
    enum Kind : uint8_t { kFill, kBlit, kBlitPart, kTransformed, kTriangles } kind = kFill;
    const Sprite* sprite = nullptr;
    IRect part;
    int x = 0, y = 0;
    Placement at;
    Tint tint;
    Rgba8 color;
    IRect clip;
    IRect bounds;  // pixels the operation may write
    int vertexStart = 0, indexStart = 0, indexCount = 0;
    uint64_t hash = 0;
    // Drawn from a tinted copy: the picture and tint its pixels equal (what the hash takes, so
    // switching to the copy changes nothing on screen).
    uint64_t lookSerial = 0;
    Tint lookTint;
  };
  void OpFill(const IRect& rect, Rgba8 color, const IRect& clip);
  void OpBlit(const Sprite& sprite, int x, int y, Tint tint, const IRect& clip, const Sprite* lookSprite = nullptr,
              Tint lookTint = {});
  void OpBlitPart(const Sprite& sprite, const IRect& part, int x, int y, Tint tint, const IRect& clip);
  void OpBlitTransformed(const Sprite& sprite, const IRect& part, const Placement& at, Tint tint, const IRect& clip);
  void OpTriangles(const Vertex* vertices, const int* indices, int indexCount, const Sprite* sprite, const IRect& clip);
  void Add(Op op);
  void Replay(const Op& op, const IRect& area) const;
  static bool CoversOpaquely(const Op& op, const IRect& area);
  void FindDirty();
  // Marks the tiles an operation may write (each triangle's box for a batch, else its bounds),
  // except those an unchanged opaque operation after it (cover_ above `order`) hides.
  void MarkOp(const Op& op, const std::vector<Vertex>& vertices, const std::vector<int>& indices, int order);
  void MarkTiles(const IRect& r, int order);

  Frame frame_;
  Viewport viewport_;
  SpriteCache sprites_;
  TextCache texts_;
  const Scene* lastScene_ = nullptr;  // the scene of the last frame, to see a new one come
  int lastSceneIndex_ = -1;
  Stats stats_;
  std::vector<WorldItem> items_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  IRect canvasClip_;
  Vec3 eye_;
  float pixelsPerUnit_ = 1;
  Sprite stripe_;

  std::vector<Op> ops_, lastOps_;
  std::vector<Vertex> opVertices_, lastOpVertices_;
  std::vector<int> opIndices_, lastOpIndices_;
  std::vector<IRect> dirty_;
  std::vector<const Op*> touching_;  // the operations reaching the area being composed
  // Changed tiles of the frame (kTile pixels square), row by row.
  static constexpr int kTile = 32;
  std::vector<uint8_t> tiles_;
  std::vector<int> cover_;  // per tile: the last unchanged operation covering it opaquely, or -1
  int tileColumns_ = 0, tileRows_ = 0;
  bool valid_ = false;
  const uint32_t* lastPixels_ = nullptr;
  int lastWidth_ = 0, lastHeight_ = 0, lastStride_ = 0;
};

}  // namespace platform::sdl
