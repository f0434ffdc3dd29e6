#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/catalogue.h"
#include "platform/device.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace platform::sdl {
namespace {

// The values break ties in DrawWorld's sort: for one object at one order, particles go down before
// the sprite and so lie under it.
enum ItemKind { kTrail = 0, kParticles = 1, kSprite = 2 };

// Shared by every renderer in the process and built on first use. The transparent comparator lets
// a lookup use a key that is not a std::string.
std::map<std::string, SliceBorder, std::less<>>& Borders() {
  static std::map<std::string, SliceBorder, std::less<>> borders;
  return borders;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Tint ToTint(Color c) { return Tint::From(c.r, c.g, c.b, c.a); }

// Alpha is clamped before it multiplies the colour, so no channel ends up above it. For example
// {1, 0.5, 0, 0.5} becomes {128, 64, 0, 128}.
Rgba8 Premultiplied(Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {q(c.r * a), q(c.g * a), q(c.b * a), q(a)};
}

IRect Round(const RectF& r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Strict comparisons: a rectangle that merely touches the clip's edge does not count.
bool Intersects(const RectF& r, const IRect& clip) {
  return r.x < static_cast<float>(clip.x + clip.w) && r.x + r.w > static_cast<float>(clip.x) &&
         r.y < static_cast<float>(clip.y + clip.h) && r.y + r.h > static_cast<float>(clip.y);
}

// Bounding box of a rectangle turned clockwise about a point of it.
RectF TurnedBounds(const RectF& r, float degrees, PointF pivot) {
  // Below a hundredth of a degree the rectangle counts as upright; DrawSpriteRect, FillRectF and
  // DrawImage use the same limit.
  if (std::fabs(degrees) < 0.01f) return r;
  const float rad = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  const float px = r.x + pivot.x, py = r.y + pivot.y;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (float dx : {r.x - px, r.x + r.w - px}) {
    for (float dy : {r.y - py, r.y + r.h - py}) {
      // With y growing downwards this turns clockwise: at 90 degrees the offset (1, 0) becomes (0,
      // 1), from right of the pivot to below it.
      const float x = px + dx * c - dy * s, y = py + dx * s + dy * c;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Null means either missing or switched off; callers treat both alike.
template <class T>
const T* Enabled(const GameObject& o) {
  const T* c = o.GetComponent<T>();
  return c != nullptr && c->enabled() ? c : nullptr;
}

}  // namespace

// ---- viewport ----

Viewport Viewport::Fit(int frameWidth, int frameHeight) {
  Viewport v;
  // A minimised or empty window still gives a size of at least 1 x 1, which keeps the scale above
  // zero.
  v.frameWidth = std::max(1, frameWidth);
  v.frameHeight = std::max(1, frameHeight);
  v.canvas = CanvasSizeFor(v.frameWidth, v.frameHeight);
  const float sx = static_cast<float>(v.frameWidth) / v.canvas.x;
  const float sy = static_cast<float>(v.frameHeight) / v.canvas.y;
  // The smaller ratio makes the whole canvas fit. Were the canvas 1000 x 500 in a 1200 x 500
  // frame, the ratios would be 1.2 and 1, so scale is 1 and bars of 100 pixels stay at the left
  // and right.
  v.scale = std::min(sx, sy);
  // Whole pixels, so that pixelRect can cast without loss; the min stops rounding from going past
  // the frame.
  v.width = std::min(static_cast<float>(v.frameWidth), std::round(v.canvas.x * v.scale));
  v.height = std::min(static_cast<float>(v.frameHeight), std::round(v.canvas.y * v.scale));
  // An odd spare pixel goes to the right or bottom bar: a width of 100 in a frame of 101 starts at
  // 0.
  v.x = std::floor((static_cast<float>(v.frameWidth) - v.width) * 0.5f);
  v.y = std::floor((static_cast<float>(v.frameHeight) - v.height) * 0.5f);
  return v;
}

PointF Viewport::ToPixels(Vec2 c) const { return {x + (c.x + canvas.x * 0.5f) * scale, y + (canvas.y * 0.5f - c.y) * scale}; }

// The inverse of ToPixels. It divides by scale, so the viewport must have been fitted first.
Vec2 Viewport::ToCanvas(float px, float py) const {
  return {(px - x) / scale - canvas.x * 0.5f, canvas.y * 0.5f - (py - y) / scale};
}

// A canvas Rect's y is its bottom edge, so the top-left pixel comes from yMax.
RectF Viewport::ToPixels(const Rect& r) const {
  const PointF topLeft = ToPixels(Vec2{r.x, r.yMax()});
  return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
}

IRect Viewport::pixelRect() const {
  return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
}

// A second call for the same path replaces the border. DrawImage looks it up by the image's exact
// sprite string, so the key must be spelled the same way.
void SetPictureBorder(std::string path, SliceBorder border) { Borders()[std::move(path)] = border; }
void ClearPictureBorders() { Borders().clear(); }

// ---- renderer ----

SceneRenderer::SceneRenderer() = default;

// Relies on eye_ and pixelsPerUnit_, which DrawWorld sets before drawing its items; z is ignored.
// At 100 pixels per unit, a point one unit right of and above the eye lies 100 pixels right of and
// above the viewport's centre.
PointF SceneRenderer::WorldToPixels(Vec3 world) const {
  const PointF centre = viewport_.ToPixels(Vec2{0, 0});
  return {centre.x + (world.x - eye_.x) * pixelsPerUnit_, centre.y - (world.y - eye_.y) * pixelsPerUnit_};
}

void SceneRenderer::Draw(const Frame& frame) {
  stats_ = {};
  frame_ = frame;
  viewport_ = Viewport::Fit(frame.width, frame.height);
  canvasClip_ = viewport_.pixelRect().Intersect(frame.bounds());
  ops_.clear();
  opVertices_.clear();
  opIndices_.clear();
  const IRect all = frame.bounds();
  // The bars, then the canvas background.
  const Rgba8 bars = Premultiplied(Color{letterboxColor.r, letterboxColor.g, letterboxColor.b, 1});
  const IRect c = canvasClip_;
  OpFill({0, 0, frame.width, c.y}, bars, all);
  OpFill({0, c.y + c.h, frame.width, frame.height - c.y - c.h}, bars, all);
  OpFill({0, c.y, c.x, c.h}, bars, all);
  OpFill({c.x + c.w, c.y, frame.width - c.x - c.w, c.h}, bars, all);

  // A new scene: what the one before drew and this one does not is let go of.
  if (Engine::HasCurrent()) {
    const Scene* scene = Engine::Current().activeScene();
    const int index = scene != nullptr ? scene->buildIndex() : -1;
    if (scene != lastScene_ || index != lastSceneIndex_) {
      lastScene_ = scene;
      lastSceneIndex_ = index;
      sprites_.DropWhatTheNextFrameDoesNotUse();
      texts_.DropWhatThisFrameDoesNotUse();
    }
  }
  const Camera* camera = Engine::HasCurrent() ? Camera::main() : nullptr;
  Color background = camera != nullptr ? camera->backgroundColor : Color{0, 0, 0, 1};
  background.a = 1;
  OpFill(c, Premultiplied(background), all);
  if (Engine::HasCurrent()) {
    if (camera != nullptr) DrawWorld(*camera);
    for (const Canvas* canvas : RootCanvases()) DrawUiNode(canvas->gameObject(), 1.0f, canvasClip_);
    if (KeyboardFocus::RingShown()) {
      if (const Button* focused = KeyboardFocus::Current()) DrawFocusRing(*focused);
    }
  }

  const bool same = valid_ && frame.pixels == lastPixels_ && frame.width == lastWidth_ && frame.height == lastHeight_ &&
                    frame.stride == lastStride_;
  if (same) {
    FindDirty();
  } else {
    dirty_.assign(1, all);
  }
  // Each area is composed a band of rows at a time, every operation over one band before the
  // next, so the band's pixels stay in the cache while the layers go over them.
  constexpr int kBandRows = 32;
  for (const IRect& area : dirty_) {
    // The operations that reach this area at all, in order.
    touching_.clear();
    for (const Op& op : ops_) {
      if (!op.bounds.Intersect(area).empty()) touching_.push_back(&op);
    }
    for (int y = area.y; y < area.y + area.h; y += kBandRows) {
      const IRect band{area.x, y, area.w, std::min(kBandRows, area.y + area.h - y)};
      // What lies under the last operation that covers the whole band with opaque pixels is
      // never seen (the bars and the backdrop under a full-screen picture).
      size_t first = touching_.size();
      while (first > 0 && !CoversOpaquely(*touching_[first - 1], band)) --first;
      if (first > 0) --first;
      for (size_t i = first; i < touching_.size(); ++i) {
        if (!touching_[i]->bounds.Intersect(band).empty()) Replay(*touching_[i], band);
      }
    }
  }
  valid_ = true;
  lastPixels_ = frame.pixels;
  lastWidth_ = frame.width;
  lastHeight_ = frame.height;
  lastStride_ = frame.stride;
  std::swap(ops_, lastOps_);
  std::swap(opVertices_, lastOpVertices_);
  std::swap(opIndices_, lastOpIndices_);
  sprites_.EndFrame();
  texts_.EndFrame();
}

// The keyboard focus: a gold ring with a dark edge around the button, a little outside it.
void SceneRenderer::DrawFocusRing(const Button& button) {
  const auto* rt = button.gameObject().GetComponent<RectTransform>();
  if (rt == nullptr) return;
  const Rect r = rt->WorldRect();
  constexpr float kGap = 10;  // canvas units between the button and the ring
  // Canvas y points up, so the top-left corner adds the gap to yMax and the bottom-right one
  // subtracts it from y.
  const PointF a = viewport_.ToPixels(Vec2{r.x - kGap, r.yMax() + kGap});
  const PointF b = viewport_.ToPixels(Vec2{r.xMax() + kGap, r.y - kGap});
  const int t = std::max(2, static_cast<int>(std::lround(8 * viewport_.scale)));
  // The sides start below the top strip and end above the bottom one. Overlapping corners would
  // blend the translucent dark colour twice and look darker.
  auto ring = [&](int x, int y, int w, int h, int width, Rgba8 colour) {
    OpFill({x, y, w, width}, colour, canvasClip_);
    OpFill({x, y + h - width, w, width}, colour, canvasClip_);
    OpFill({x, y + width, width, h - 2 * width}, colour, canvasClip_);
    OpFill({x + w - width, y + width, width, h - 2 * width}, colour, canvasClip_);
  };
  const int x = static_cast<int>(std::lround(a.x)), y = static_cast<int>(std::lround(a.y));
  const int w = static_cast<int>(std::lround(b.x - a.x)), h = static_cast<int>(std::lround(b.y - a.y));
  // At scale 1 the gold is 8 pixels thick and edge is 2. The dark ring starts 2 pixels further out
  // and is 12 thick, so 2 dark pixels show on either side of the gold.
  const int edge = std::max(1, t / 3);
  ring(x - edge, y - edge, w + 2 * edge, h + 2 * edge, t + 2 * edge, Premultiplied(Color{0.10f, 0.08f, 0.20f, 0.9f}));
  ring(x, y, w, h, t, Premultiplied(Color{1.0f, 0.83f, 0.18f, 1}));
}

// ---- the list of operations ----

namespace {

// The FNV-1a step, byte by byte. It depends on order, so the same values mixed in another sequence
// give another hash.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Hashes the raw bytes, so T must have no padding and no pointers, or equal values could hash
// differently. Add therefore mixes a Placement member by member: its bools leave padding.
template <class T>
uint64_t MixValue(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}

bool Contains(const IRect& outer, const IRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

void SceneRenderer::Add(Op op) {
  op.bounds = op.bounds.Intersect(op.clip).Intersect(frame_.bounds());
  if (op.bounds.empty()) return;
  uint64_t h = 14695981039346656037ull;
  h = MixValue(h, static_cast<uint8_t>(op.kind));
  h = MixValue(h, op.lookSerial != 0 ? op.lookSerial : op.sprite != nullptr ? op.sprite->serial : 0);
  h = MixValue(h, op.part);
  h = MixValue(h, op.x);
  h = MixValue(h, op.y);
  for (float v : {op.at.x, op.at.y, op.at.w, op.at.h, op.at.degrees, op.at.pivotX, op.at.pivotY}) h = MixValue(h, v);
  h = MixValue(h, static_cast<uint8_t>((op.at.flipX ? 1 : 0) | (op.at.flipY ? 2 : 0)));
  h = MixValue(h, op.lookSerial != 0 ? op.lookTint : op.tint);
  h = MixValue(h, op.color);
  h = MixValue(h, op.clip);
  h = MixValue(h, op.bounds);
  if (op.kind == Op::kTriangles) {
    h = Mix(h, opIndices_.data() + op.indexStart, sizeof(int) * static_cast<size_t>(op.indexCount));
    h = Mix(h, opVertices_.data() + op.vertexStart, sizeof(Vertex) * (opVertices_.size() - static_cast<size_t>(op.vertexStart)));
  }
  op.hash = h;
  ops_.push_back(op);
}

void SceneRenderer::OpFill(const IRect& rect, Rgba8 color, const IRect& clip) {
  Op op;
  op.kind = Op::kFill;
  op.part = rect;
  op.color = color;
  op.clip = clip;
  op.bounds = rect;
  Add(op);
}

void SceneRenderer::OpBlit(const Sprite& sprite, int x, int y, Tint tint, const IRect& clip, const Sprite* lookSprite,
                           Tint lookTint) {
  Op op;
  op.kind = Op::kBlit;
  op.sprite = &sprite;
  if (lookSprite != nullptr) {
    op.lookSerial = lookSprite->serial;
    op.lookTint = lookTint;
  }
  op.x = x;
  op.y = y;
  op.tint = tint;
  op.clip = clip;
  op.bounds = {x, y, sprite.width, sprite.height};
  Add(op);
}

void SceneRenderer::OpBlitPart(const Sprite& sprite, const IRect& part, int x, int y, Tint tint, const IRect& clip) {
  Op op;
  op.kind = Op::kBlitPart;
  op.sprite = &sprite;
  op.part = part;
  op.x = x;
  op.y = y;
  op.tint = tint;
  op.clip = clip;
  // The part's size, not the sprite's: the pixels land at (x, y) unscaled.
  op.bounds = {x, y, part.w, part.h};
  Add(op);
}

void SceneRenderer::OpBlitTransformed(const Sprite& sprite, const IRect& part, const Placement& at, Tint tint,
                                      const IRect& clip) {
  Op op;
  op.kind = Op::kTransformed;
  op.sprite = &sprite;
  op.part = part;
  op.at = at;
  op.tint = tint;
  op.clip = clip;
  const RectF b = TurnedBounds(RectF{at.x, at.y, at.w, at.h}, at.degrees, PointF{at.pivotX, at.pivotY});
  op.bounds = {static_cast<int>(std::floor(b.x)) - 1, static_cast<int>(std::floor(b.y)) - 1, static_cast<int>(std::ceil(b.w)) + 3,
               static_cast<int>(std::ceil(b.h)) + 3};
  Add(op);
}

// Copies both arrays, because callers pass scratch buffers that the next trail or emitter
// overwrites before the replay.
void SceneRenderer::OpTriangles(const Vertex* vertices, const int* indices, int indexCount, const Sprite* sprite,
                                const IRect& clip) {
  if (indexCount <= 0) return;
  Op op;
  op.kind = Op::kTriangles;
  op.sprite = sprite;
  op.clip = clip;
  op.vertexStart = static_cast<int>(opVertices_.size());
  op.indexStart = static_cast<int>(opIndices_.size());
  op.indexCount = indexCount;
  int maxIndex = 0;
  // The highest index tells how many vertices to copy: {0, 1, 2, 0, 2, 3} takes four. The indices
  // must not be negative, and the caller's array must reach that far.
  for (int i = 0; i < indexCount; ++i) maxIndex = std::max(maxIndex, indices[i]);
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i <= maxIndex; ++i) {
    const Vertex& v = vertices[i];
    opVertices_.push_back(v);
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  // Left as they are, counting from this operation's first vertex; Replay moves the vertex pointer
  // instead.
  opIndices_.insert(opIndices_.end(), indices, indices + indexCount);
  op.bounds = {static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
               static_cast<int>(std::ceil(maxX - minX)) + 3, static_cast<int>(std::ceil(maxY - minY)) + 3};
  Add(op);
}

void SceneRenderer::Replay(const Op& op, const IRect& area) const {
  const IRect clip = op.clip.Intersect(area);
  if (clip.empty()) return;
  switch (op.kind) {
    case Op::kFill: FillRect(frame_, op.part, op.color, clip); break;
    case Op::kBlit: Blit(frame_, *op.sprite, op.x, op.y, op.tint, clip); break;
    case Op::kBlitPart: BlitPart(frame_, *op.sprite, op.part, op.x, op.y, op.tint, clip); break;
    case Op::kTransformed: BlitTransformed(frame_, *op.sprite, op.part, op.at, op.tint, clip); break;
    case Op::kTriangles:
      DrawTriangles(frame_, opVertices_.data() + op.vertexStart, opIndices_.data() + op.indexStart, op.indexCount, op.sprite,
                    clip);
      break;
  }
}

// The operation replaces every pixel of `area` whatever was there before it.
bool SceneRenderer::CoversOpaquely(const Op& op, const IRect& area) {
  if (!Contains(op.bounds, area)) return false;
  switch (op.kind) {
    case Op::kFill: return op.color.a == 255;
    case Op::kBlit:
      // A whole-alpha tint keeps an opaque picture opaque (only its colour changes).
      return op.sprite->opaque && op.tint.a == 256;
    default: return false;
  }
}

void SceneRenderer::MarkTiles(const IRect& rect, int order) {
  const IRect r = rect.Intersect(frame_.bounds());
  if (r.empty()) return;
  const int c0 = r.x / kTile, c1 = (r.x + r.w - 1) / kTile;
  const int r0 = r.y / kTile, r1 = (r.y + r.h - 1) / kTile;
  for (int row = r0; row <= r1; ++row) {
    const size_t line = static_cast<size_t>(row) * static_cast<size_t>(tileColumns_);
    for (int c = c0; c <= c1; ++c) {
      if (cover_[line + static_cast<size_t>(c)] <= order) tiles_[line + static_cast<size_t>(c)] = 1;
    }
  }
}

void SceneRenderer::MarkOp(const Op& op, const std::vector<Vertex>& vertices, const std::vector<int>& indices, int order) {
  if (op.kind != Op::kTriangles) {
    MarkTiles(op.bounds, order);
    return;
  }
  // A ribbon or a burst of confetti spreads over much of the screen but covers little of it.
  const Vertex* vs = vertices.data() + op.vertexStart;
  const int* idx = indices.data() + op.indexStart;
  for (int t = 0; t + 2 < op.indexCount; t += 3) {
    const Vertex& a = vs[idx[t]];
    const Vertex& b = vs[idx[t + 1]];
    const Vertex& c = vs[idx[t + 2]];
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const IRect box{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                    static_cast<int>(std::ceil(maxX - minX)) + 3, static_cast<int>(std::ceil(maxY - minY)) + 3};
    MarkTiles(box.Intersect(op.bounds), order);
  }
}

void SceneRenderer::FindDirty() {
  dirty_.clear();
  tileColumns_ = (frame_.width + kTile - 1) / kTile;
  tileRows_ = (frame_.height + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(tileColumns_) * static_cast<size_t>(tileRows_), 0);
  const std::vector<Op>& now = ops_;
  const std::vector<Op>& before = lastOps_;
  const bool sameCount = now.size() == before.size();
  // Same start and same end; what lies between changed (with as many operations in both
  // frames, each one is compared with its own).
  size_t head = 0;
  while (head < now.size() && head < before.size() && now[head].hash == before[head].hash) ++head;
  if (sameCount && head == now.size()) return;
  size_t tail = 0;
  while (tail < now.size() - head && tail < before.size() - head &&
         now[now.size() - 1 - tail].hash == before[before.size() - 1 - tail].hash) {
    ++tail;
  }
  // A tile that an operation present in both frames covers whole with opaque pixels shows the
  // same whatever changed under it (a pulse behind a panel): cover_ holds, for each tile, the
  // last such operation (-1: none).
  cover_.assign(tiles_.size(), -1);
  for (size_t k = head; k < now.size(); ++k) {
    const Op& op = now[k];
    const bool unchanged = sameCount ? op.hash == before[k].hash : k >= now.size() - tail;
    if (!unchanged || !CoversOpaquely(op, op.bounds)) continue;
    // The tiles wholly inside the operation (a tile at the frame's edge ends there).
    const IRect b = op.bounds;
    auto last = [](int end, int size) { return end >= size ? (size - 1) / kTile : end / kTile - 1; };
    const int c0 = (b.x + kTile - 1) / kTile, c1 = last(b.x + b.w, frame_.width);
    const int r0 = (b.y + kTile - 1) / kTile, r1 = last(b.y + b.h, frame_.height);
    for (int row = r0; row <= r1; ++row) {
      for (int c = c0; c <= c1; ++c) {
        cover_[static_cast<size_t>(row) * static_cast<size_t>(tileColumns_) + static_cast<size_t>(c)] = static_cast<int>(k);
      }
    }
  }
  // An operation at index i is hidden where a cover comes after it: with as many operations,
  // i compares with the cover's index; otherwise every cover is in the common end, after all
  // that changed.
  auto order = [sameCount](size_t i) { return sameCount ? static_cast<int>(i) : -1; };
  if (sameCount) {
    for (size_t i = head; i < now.size(); ++i) {
      if (now[i].hash != before[i].hash) {
        MarkOp(now[i], opVertices_, opIndices_, order(i));
        MarkOp(before[i], lastOpVertices_, lastOpIndices_, order(i));
      }
    }
  } else {
    for (size_t i = head; i < now.size() - tail; ++i) MarkOp(now[i], opVertices_, opIndices_, order(i));
    for (size_t i = head; i < before.size() - tail; ++i) MarkOp(before[i], lastOpVertices_, lastOpIndices_, order(i));
  }
  size_t marked = 0;
  for (uint8_t t : tiles_) marked += t;
  if (marked == 0) return;
  if (marked * 10 > tiles_.size() * 7) {
    dirty_.assign(1, frame_.bounds());
    return;
  }
  // Runs of changed tiles along each row of tiles; a run under one of the same columns in the
  // row above lengthens that rectangle.
  struct Run {
    int c0, c1;
    size_t rect;
  };
  std::vector<Run> above, here;
  for (int row = 0; row < tileRows_; ++row) {
    here.clear();
    const uint8_t* line = &tiles_[static_cast<size_t>(row) * static_cast<size_t>(tileColumns_)];
    for (int c = 0; c < tileColumns_;) {
      if (line[c] == 0) {
        ++c;
        continue;
      }
      const int c0 = c;
      while (c < tileColumns_ && line[c] != 0) ++c;
      const int c1 = c - 1;
      auto same = std::find_if(above.begin(), above.end(), [&](const Run& r) { return r.c0 == c0 && r.c1 == c1; });
      if (same != above.end()) {
        dirty_[same->rect].h += kTile;
        here.push_back({c0, c1, same->rect});
      } else {
        dirty_.push_back({c0 * kTile, row * kTile, (c1 - c0 + 1) * kTile, kTile});
        here.push_back({c0, c1, dirty_.size() - 1});
      }
    }
    std::swap(above, here);
  }
  for (IRect& r : dirty_) r = r.Intersect(frame_.bounds());
}

// ---- world ----

void SceneRenderer::DrawWorld(const Camera& camera) {
  eye_ = camera.transform().position();
  const float ortho = std::max(0.001f, camera.orthographicSize);
  pixelsPerUnit_ = viewport_.scale * viewport_.canvas.y / (2.0f * ortho);

  items_.clear();
  int seq = 0;
  // The interface under a canvas is drawn on its own: its objects are not even looked at.
  Engine::Current().ForEachObjectPruned(
      [this, &seq](GameObject& o) {
        if (o.IsDestroyed()) return true;
        if (o.GetComponent<Canvas>() != nullptr) return false;
        for (const auto& c : o.components()) {
          const Component* comp = c.get();
          if (!comp->enabled()) continue;
          const auto* sprite = dynamic_cast<const SpriteRenderer*>(comp);
          const auto* trail = sprite == nullptr ? dynamic_cast<const TrailRenderer*>(comp) : nullptr;
          const auto* emitter = sprite == nullptr && trail == nullptr ? dynamic_cast<const ParticleEmitter*>(comp) : nullptr;
          if (sprite == nullptr && trail == nullptr && emitter == nullptr) continue;
          if (sprite != nullptr) {
            if (!sprite->sprite.empty()) items_.push_back({sprite->sortingOrder * 2, seq, kSprite, comp});
          } else if (trail != nullptr) {
            if (trail->pointCount() == 0) continue;
            const SpriteRenderer* own = o.GetComponent<SpriteRenderer>();
            items_.push_back({(own != nullptr ? own->sortingOrder : 0) * 2 - 1, seq, kTrail, comp});
          } else if (!emitter->particles().empty()) {
            items_.push_back({emitter->sortingOrder * 2, seq, kParticles, comp});
          }
        }
        ++seq;
        return true;
      },
      false);
  std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.seq != b.seq) return a.seq < b.seq;
    return a.kind < b.kind;
  });
  const double now = Time().time;
  for (const WorldItem& item : items_) {
    switch (item.kind) {
      case kSprite: DrawSprite(*static_cast<const SpriteRenderer*>(item.component)); break;
      case kTrail: DrawTrail(*static_cast<const TrailRenderer*>(item.component), now); break;
      default: DrawParticles(*static_cast<const ParticleEmitter*>(item.component)); break;
    }
  }
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite) {
  const Transform& t = sprite.transform();
  const Vec3 scale = t.lossyScale();
  // The size ignores the sign of the scale; a negative scale is passed on as mirroring below.
  const float w = sprite.size.x * std::fabs(scale.x) * pixelsPerUnit_;
  const float h = sprite.size.y * std::fabs(scale.y) * pixelsPerUnit_;
  if (w < 0.5f || h < 0.5f || sprite.color.a <= 0.002f) return;
  const PointF centre = WorldToPixels(t.position());
  const RectF dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  const float degrees = -t.eulerZ();  // counter-clockwise in the world is clockwise-negative on screen
  // Half the side of a square around the centre that holds the sprite at whatever angle. For 100 x
  // 100 the half diagonal is 70.71 and reach is 70.72.
  const float reach = std::max(w, h) * (std::fabs(degrees) > 0.01f ? 0.7072f : 0.5f);
  if (!Intersects(RectF{centre.x - reach, centre.y - reach, reach * 2, reach * 2}, canvasClip_)) {
    // Turned away before the cache is asked, so a sprite off screen does not fetch its picture.
    ++stats_.culled;
    return;
  }
  const Sprite* s = sprites_.Get(sprite.sprite);
  if (s == nullptr) return;
  ++stats_.sprites;
  // The inequality works as an exclusive or: a flipped sprite under a negative scale is mirrored
  // twice and comes out unmirrored.
  DrawSpriteRect(s, dst, degrees, PointF{w * 0.5f, h * 0.5f}, sprite.color, sprite.flipX != (scale.x < 0),
                 sprite.flipY != (scale.y < 0), canvasClip_);
}

// Built on first use and then kept in a member, so the address recorded by DrawTrail stays good.
const Sprite& SceneRenderer::SoftStripe() {
  if (!stripe_.pixels.empty()) return stripe_;
  // Across the ribbon: opaque in the middle, soft towards both edges.
  const int w = 2, h = 64;
  std::vector<uint32_t> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    const float edge = std::min(v, 1.0f - v) / 0.22f;
    // A smooth step over the outer 22 percent on each side. Row 0 gets an alpha of 1 out of 255,
    // and rows 14 to 49 are fully opaque.
    const float a = edge >= 1.0f ? 1.0f : edge * edge * (3.0f - 2.0f * edge);
    const uint32_t b = static_cast<uint32_t>(std::lround(a * 255.0f));
    // Four equal channels are premultiplied white, so the trail's vertex colours decide the hue.
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = (b << 24) | (b << 16) | (b << 8) | b;
  }
  stripe_ = MakeSprite(w, h, std::move(px));
  return stripe_;
}

void SceneRenderer::DrawTrail(const TrailRenderer& trail, double now) {
  struct P {
    PointF at;
    float f;  // 0 at the head, 1 at the end of life
  };
  std::vector<P> pts;
  pts.reserve(static_cast<size_t>(trail.pointCount()) + 1);
  const float life = std::max(0.001f, trail.time);
  for (int i = 0; i < trail.pointCount(); ++i) {
    const TrailRenderer::Point& p = trail.point(i);
    const float f = std::clamp(static_cast<float>(now - p.time) / life, 0.0f, 1.0f);
    if (f >= 1.0f) continue;
    pts.push_back({WorldToPixels(p.position), f});
  }
  if (trail.emitting) {
    const PointF head = WorldToPixels(trail.transform().position());
    if (pts.empty() || std::hypot(head.x - pts.back().at.x, head.y - pts.back().at.y) > 0.5f) pts.push_back({head, 0.0f});
  }
  if (pts.size() < 2) return;
  ++stats_.trails;
  // The tail narrows and fades over the last part of the ribbon's length too, so a trail that
  // began a moment ago (the ball just set off) ends in a point rather than square.
  const size_t n = pts.size();
  std::vector<float> fromTail(n, 0.0f);
  for (size_t i = 1; i < n; ++i) {
    fromTail[i] = fromTail[i - 1] + std::hypot(pts[i].at.x - pts[i - 1].at.x, pts[i].at.y - pts[i - 1].at.y);
  }
  const float taperLength = std::max(1.0f, fromTail[n - 1] * 0.35f);
  for (size_t i = 0; i < n; ++i) {
    const float taper = std::min(1.0f, fromTail[i] / taperLength);
    pts[i].f = 1.0f - (1.0f - pts[i].f) * taper;
  }
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < n; ++i) {
    const PointF a = pts[i == 0 ? 0 : i - 1].at;
    const PointF b = pts[i + 1 < n ? i + 1 : n - 1].at;
    float tx = b.x - a.x, ty = b.y - a.y;
    const float len = std::hypot(tx, ty);
    if (len < 1e-4f) {
      tx = 1;
      ty = 0;
    } else {
      tx /= len;
      ty /= len;
    }
    const float f = pts[i].f;
    const float half = 0.5f * pixelsPerUnit_ * (trail.width + (trail.endWidth - trail.width) * f);
    Color col = Color::Lerp(trail.color, trail.endColor, f);
    // Opacity falls off faster than the colour turns: a soft wisp behind the ball, no band.
    col.a *= (1.0f - f) * (1.0f - f);
    const PointF at = pts[i].at;
    vertices_.push_back({at.x - ty * half, at.y + tx * half, col.r, col.g, col.b, col.a, 0.5f, 0.0f});
    vertices_.push_back({at.x + ty * half, at.y - tx * half, col.r, col.g, col.b, col.a, 0.5f, 1.0f});
    if (i + 1 < n) {
      const int k = static_cast<int>(i * 2);
      indices_.insert(indices_.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
    }
  }
  OpTriangles(vertices_.data(), indices_.data(), static_cast<int>(indices_.size()), &SoftStripe(), canvasClip_);
}

// The whole emitter becomes one operation, so a single moving particle repaints the bounding box
// of all its visible ones.
void SceneRenderer::DrawParticles(const ParticleEmitter& emitter) {
  vertices_.clear();
  indices_.clear();
  constexpr float kDeg = 3.14159265358979f / 180.0f;
  for (const ParticleEmitter::Particle& p : emitter.particles()) {
    const float life = std::max(0.001f, p.lifetime);
    const float t = p.age / life;
    if (t >= 1.0f) continue;
    Color c = p.color;
    // Fades over the last 30 percent of its life: at t = 0.85 half of the opacity is left.
    if (t > 0.7f) c.a *= 1.0f - (t - 0.7f) / 0.3f;
    if (c.a <= 0.004f) continue;
    const PointF at = WorldToPixels(p.position);
    const float size = p.size * pixelsPerUnit_;
    // A paper strip turning over: its width swings with the spin.
    const float rad = -p.rotation * kDeg;
    // The factor runs from 0.35 to 1, so a strip never becomes a line. The 1.7 keeps the swing out
    // of step with the turning.
    const float hw = size * 0.5f * (0.35f + 0.65f * std::fabs(std::cos(p.rotation * 1.7f * kDeg)));
    const float hh = size * 0.32f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const int k = static_cast<int>(vertices_.size());
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (const auto& q : corners) {
      vertices_.push_back({at.x + q[0] * cs - q[1] * sn, at.y + q[0] * sn + q[1] * cs, c.r, c.g, c.b, c.a, 0, 0});
    }
    indices_.insert(indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    ++stats_.particles;
  }
  if (indices_.empty()) return;
  OpTriangles(vertices_.data(), indices_.data(), static_cast<int>(indices_.size()), nullptr, canvasClip_);
}

// ---- pictures ----

void SceneRenderer::DrawSpriteRect(const Sprite* sprite, const RectF& dst, float degrees, PointF pivot, Color color, bool flipX,
                                   bool flipY, const IRect& clip) {
  if (sprite == nullptr) return;
  const Tint tint = ToTint(color);
  if (tint.invisible()) return;
  const int w = static_cast<int>(std::lround(dst.w));
  const int h = static_cast<int>(std::lround(dst.h));
  const Sprite* sized = sprites_.ForSize(sprite, w, h);
  const bool turned = std::fabs(degrees) >= 0.01f;
  if (!turned && !flipX && !flipY && sized->width == w && sized->height == h) {
    // A tinted picture held still (a ball of a colour) is drawn from its tinted copy.
    if (const Sprite* tinted = sprites_.Tinted(sized, tint)) {
      OpBlit(*tinted, static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), Tint{}, clip, sized, tint);
      return;
    }
    OpBlit(*sized, static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), tint, clip);
    return;
  }
  Placement at;
  at.x = dst.x;
  at.y = dst.y;
  at.w = dst.w;
  at.h = dst.h;
  at.degrees = degrees;
  at.pivotX = pivot.x;
  at.pivotY = pivot.y;
  at.flipX = flipX;
  at.flipY = flipY;
  OpBlitTransformed(*sized, IRect{0, 0, sized->width, sized->height}, at, tint, clip);
}

// Turned about its centre, from a copy turned to one of a few angles (SpriteCache::TurnedCopy):
// a plain blit in place of a turned one. false: drawn the ordinary way.
bool SceneRenderer::DrawTurned(const Sprite* sprite, const RectF& dst, float degrees, PointF pivot, Color color, int folds,
                               const IRect& clip) {
  if (std::fabs(pivot.x - dst.w * 0.5f) > 0.01f || std::fabs(pivot.y - dst.h * 0.5f) > 0.01f) return false;
  const Tint tint = ToTint(color);
  if (tint.invisible()) return true;
  const int w = static_cast<int>(std::lround(dst.w));
  const int h = static_cast<int>(std::lround(dst.h));
  const Sprite* sized = sprites_.ForSize(sprite, w, h);
  if (sized->width != w || sized->height != h) return false;
  const float cx = dst.x + pivot.x, cy = dst.y + pivot.y;
  const float ix = std::floor(cx), iy = std::floor(cy);
  const SpriteCache::Turned* turned = sprites_.TurnedCopy(sized, dst.w, dst.h, degrees, folds, cx - ix, cy - iy);
  if (turned == nullptr) return false;
  OpBlit(*turned->sprite, static_cast<int>(ix) + turned->x, static_cast<int>(iy) + turned->y, tint, clip);
  return true;
}

void SceneRenderer::FillRectF(const RectF& dst, Color color, float degrees, PointF pivot, const IRect& clip) {
  if (std::fabs(degrees) < 0.01f) {
    // Recorded as a fill, since an opaque fill can count as a cover in Draw and triangles cannot.
    OpFill(Round(dst), Premultiplied(color), clip);
    return;
  }
  const float rad = degrees * 3.14159265358979f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const float px = dst.x + pivot.x, py = dst.y + pivot.y;
  const float xs[4] = {dst.x, dst.x + dst.w, dst.x + dst.w, dst.x};
  const float ys[4] = {dst.y, dst.y, dst.y + dst.h, dst.y + dst.h};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float dx = xs[i] - px, dy = ys[i] - py;
    // Vertex colours are straight alpha, so the colour goes in unmultiplied, unlike for a fill.
    v[i] = {px + dx * cs - dy * sn, py + dx * sn + dy * cs, color.r, color.g, color.b, color.a, 0, 0};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  OpTriangles(v, idx, 6, nullptr, clip);
}

void SceneRenderer::DrawSliced(const Sprite& sprite, const SliceBorder& borderIn, const RectF& dst, Color color,
                               const IRect& clip) {
  const Tint tint = ToTint(color);
  if (tint.invisible()) return;
  // Borders that meet or cross in the picture are narrowed to leave a middle of a pixel.
  SliceBorder border = borderIn;
  // Negative borders become 0. Borders 30 and 10 in a picture 21 wide have room for 20, so k is
  // 0.5 and they become 15 and 5. Rounding down keeps their sum within the room.
  auto fit = [](float& a, float& b, int size) {
    a = std::max(0.0f, a);
    b = std::max(0.0f, b);
    const float room = static_cast<float>(size - 1);
    if (a + b > room && a + b > 0) {
      const float k = std::max(0.0f, room) / (a + b);
      a = std::floor(a * k);
      b = std::floor(b * k);
    }
  };
  fit(border.left, border.right, sprite.width);
  fit(border.top, border.bottom, sprite.height);
  const float s = viewport_.scale;
  // Narrows the drawn borders when the target is smaller than both together. Borders of 20 and 20
  // at scale 1 in a width of 30 give 0.75, so they take 15 each and the empty middle is skipped.
  const float kx = std::min(1.0f, dst.w / std::max(0.001f, (border.left + border.right) * s));
  const float ky = std::min(1.0f, dst.h / std::max(0.001f, (border.top + border.bottom) * s));
  // Source columns and rows (picture pixels), destination ones (whole frame pixels).
  const int sx[4] = {0, static_cast<int>(border.left), sprite.width - static_cast<int>(border.right), sprite.width};
  const int sy[4] = {0, static_cast<int>(border.top), sprite.height - static_cast<int>(border.bottom), sprite.height};
  // Neighbouring pieces share these rounded edges, so no gap or double row can open between them.
  const int dx[4] = {static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.x + border.left * s * kx)),
                     static_cast<int>(std::lround(dst.x + dst.w - border.right * s * kx)),
                     static_cast<int>(std::lround(dst.x + dst.w))};
  const int dy[4] = {static_cast<int>(std::lround(dst.y)), static_cast<int>(std::lround(dst.y + border.top * s * ky)),
                     static_cast<int>(std::lround(dst.y + dst.h - border.bottom * s * ky)),
                     static_cast<int>(std::lround(dst.y + dst.h))};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const IRect part{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      const IRect out{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (part.empty() || out.empty()) continue;
      const Sprite* piece = sprites_.ForSize(&sprite, part, out.w, out.h);
      // A different sprite is the part alone, already at its target size, so it is drawn whole.
      // Getting the source back means the part must still be cut out, and stretched if the sizes
      // differ.
      if (piece != &sprite) {
        OpBlit(*piece, out.x, out.y, tint, clip);
        continue;
      }
      if (part.w == out.w && part.h == out.h) {
        OpBlitPart(sprite, part, out.x, out.y, tint, clip);
        continue;
      }
      Placement at;
      at.x = static_cast<float>(out.x);
      at.y = static_cast<float>(out.y);
      at.w = static_cast<float>(out.w);
      at.h = static_cast<float>(out.h);
      OpBlitTransformed(sprite, part, at, tint, clip);
    }
  }
}

void SceneRenderer::DrawFilled(const Image& image, const Sprite* sprite, const RectF& dst, Color color, const IRect& clip) {
  const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (f <= 0.0f) return;
  const int w = static_cast<int>(std::lround(dst.w));
  const int h = static_cast<int>(std::lround(dst.h));
  if (image.fillMethod == FillMethod::Radial360) {
    // A fan from the centre, from the top clockwise.
    const Sprite* sized = sprite != nullptr ? sprites_.ForSize(sprite, w, h) : nullptr;
    vertices_.clear();
    indices_.clear();
    auto at = [&](float degrees) {
      const float r = degrees * 3.14159265358979f / 180.0f;
      const float sn = std::sin(r), cs = std::cos(r);
      const float k = 0.5f / std::max(std::fabs(sn), std::fabs(cs));
      const float u = 0.5f + sn * k, v = 0.5f - cs * k;
      return Vertex{dst.x + u * dst.w, dst.y + v * dst.h, color.r, color.g, color.b, color.a, u, v};
    };
    vertices_.push_back({dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f, color.r, color.g, color.b, color.a, 0.5f, 0.5f});
    const float end = f * 360.0f;
    std::vector<float> angles{0.0f};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
      if (corner < end) angles.push_back(corner);
    }
    angles.push_back(end);
    for (float a : angles) vertices_.push_back(at(a));
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    OpTriangles(vertices_.data(), indices_.data(), static_cast<int>(indices_.size()), sized, clip);
    return;
  }
  RectF part = dst;
  if (image.fillMethod == FillMethod::Horizontal) {
    part.w = dst.w * f;
  } else {
    part.h = dst.h * f;
    part.y = dst.y + dst.h - part.h;
  }
  if (sprite == nullptr) {
    OpFill(Round(part), Premultiplied(color), clip);
    return;
  }
  // The whole picture at its drawn size, clipped to the filled part.
  const IRect partClip = Round(part).Intersect(clip);
  DrawSpriteRect(sprite, dst, 0, PointF{0, 0}, color, false, false, partClip);
}

// ---- interface ----

void SceneRenderer::DrawUiNode(const GameObject& o, float alpha, const IRect& clip) {
  // Returning here also leaves out everything below this node.
  if (!o.activeSelf() || o.IsDestroyed()) return;
  // Opacity multiplies down the tree: a group at 0.5 inside another at 0.5 shows its contents at
  // 0.25.
  if (const CanvasGroup* g = Enabled<CanvasGroup>(o)) alpha *= g->alpha;
  if (alpha <= 0.001f) return;
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (rt != nullptr) {
    if (const Image* image = Enabled<Image>(o)) DrawImage(*image, *rt, alpha, clip);
  }
  // Text goes over the node's own image and, unlike it, does not need a RectTransform.
  if (const Text* text = Enabled<Text>(o)) DrawText(*text, rt, alpha, clip);
  IRect inner = clip;
  if (rt != nullptr && (Enabled<RectMask2D>(o) != nullptr || Enabled<ScrollRect>(o) != nullptr)) {
    // The mask narrows the clip for the children; the node's own image and text were drawn with
    // the outer one.
    inner = clip.Intersect(Round(viewport_.ToPixels(rt->WorldRect())));
    if (inner.empty()) return;
  }
  // Children are drawn in list order, so later ones lie on top.
  for (const Transform* child : o.transform().children()) DrawUiNode(child->gameObject(), alpha, inner);
}

void SceneRenderer::DrawImage(const Image& image, const RectTransform& rt, float alpha, const IRect& clip) {
  RectF dst = viewport_.ToPixels(rt.WorldRect());
  if (dst.w <= 0.0f || dst.h <= 0.0f) return;
  Color color = image.color;
  if (const Button* button = Enabled<Button>(image.gameObject())) color = Multiply(color, button->CurrentTint());
  color.a *= alpha;
  if (color.a <= 0.002f) return;
  const float degrees = -image.transform().eulerZ();
  PointF pivot{rt.pivot.x * dst.w, (1.0f - rt.pivot.y) * dst.h};
  if (!Intersects(TurnedBounds(dst, degrees, pivot), clip)) {
    ++stats_.culled;
    return;
  }
  ++stats_.images;
  if (image.sprite.empty()) {
    if (image.type == ImageType::Filled && image.fillAmount < 1.0f) {
      DrawFilled(image, nullptr, dst, color, clip);
    } else {
      FillRectF(dst, color, degrees, pivot, clip);
    }
    return;
  }
  const Sprite* sprite = sprites_.Get(image.sprite);
  if (sprite == nullptr) return;
  if (image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
    const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    const float w = std::min(dst.w, dst.h * aspect);
    const float h = w / aspect;
    const RectF fitted{dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
    pivot = {pivot.x - (fitted.x - dst.x), pivot.y - (fitted.y - dst.y)};
    dst = fitted;
  }
  if (image.type == ImageType::Filled && image.fillAmount < 1.0f) {
    DrawFilled(image, sprite, dst, color, clip);
    return;
  }
  if (image.turnSymmetry > 0 && std::fabs(degrees) >= 0.01f &&
      DrawTurned(sprite, dst, degrees, pivot, color, image.turnSymmetry, clip)) {
    return;
  }
  if (std::fabs(degrees) < 0.01f) {
    const auto& borders = Borders();
    if (auto it = borders.find(image.sprite); it != borders.end()) {
      DrawSliced(*sprite, it->second, dst, color, clip);
      return;
    }
  }
  DrawSpriteRect(sprite, dst, degrees, pivot, color, false, false, clip);
}

void SceneRenderer::DrawText(const Text& text, const RectTransform* rt, float alpha, const IRect& clip) {
  const std::string& shown = catalogue::Shown(text.text);
  if (shown.empty()) return;
  Color color = text.color;
  color.a *= alpha;
  if (color.a <= 0.002f) return;
  const Vec3 scale = text.transform().lossyScale();
  const int px = static_cast<int>(std::lround(text.fontSize * viewport_.scale * std::fabs(scale.y)));
  if (px < 2) return;
  RectF box;
  if (rt != nullptr) {
    box = viewport_.ToPixels(rt->WorldRect());
    if (!Intersects(box, clip)) {
      ++stats_.culled;
      return;
    }
  } else {
    const Vec3 p = text.transform().position();
    const PointF at = viewport_.ToPixels(Vec2{p.x, p.y});
    box = {at.x, at.y, 0, 0};
  }
  const TextAlign align = text.alignment == TextAlignment::Left    ? TextAlign::Left
                          : text.alignment == TextAlignment::Right ? TextAlign::Right
                                                                   : TextAlign::Center;
  const TextCache::Rendered* r = texts_.Get(shown, px, text.bold, align, static_cast<int>(box.w), static_cast<int>(box.h));
  if (r == nullptr) return;
  ++stats_.texts;
  const float tw = static_cast<float>(r->sprite.width), th = static_cast<float>(r->sprite.height);
  float x = box.x + (box.w - tw) * 0.5f;
  if (rt != nullptr && align == TextAlign::Left) x = box.x;
  if (rt != nullptr && align == TextAlign::Right) x = box.x + box.w - tw;
  const float y = box.y + (box.h - th) * 0.5f;
  OpBlit(r->sprite, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), ToTint(color), clip);
}

}  // namespace platform::sdl
