#include "platform/sdl/raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace platform::sdl {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Alpha sits in the top byte, then red, green and blue. No channel is masked, so each must be at
// most 255 or it spills into its neighbour.
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// d = s x tint + d x (256 - alpha(s x tint)) / 256, per channel.
inline uint32_t BlendOne(uint32_t d, uint32_t s, Tint t) {
#if defined(__SSE2__)
  // The same sums in 16-bit lanes (the saturating pack is the min with 255).
  if (s == 0) return d;
  const __m128i zero = _mm_setzero_si128();
  __m128i s16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(s)), zero);
  if (!t.identity()) {
    const __m128i tint = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                                       static_cast<short>(t.b));
    s16 = _mm_srli_epi16(_mm_mullo_epi16(s16, tint), 8);
  }
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(256), _mm_shufflelo_epi16(s16, 0xff));
  const __m128i d16 = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero), k), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s16, d16), zero)));
#else
  uint32_t sa = s >> 24, sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
  if (!t.identity()) {
    sa = (sa * t.a) >> 8;
    sr = (sr * t.r) >> 8;
    sg = (sg * t.g) >> 8;
    sb = (sb * t.b) >> 8;
  }
  if (sa == 0 && (sr | sg | sb) == 0) return d;
  const uint32_t k = 256 - sa;
  const uint32_t da = d >> 24, dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
  return Pack(std::min(255u, sa + ((da * k) >> 8)), std::min(255u, sr + ((dr * k) >> 8)), std::min(255u, sg + ((dg * k) >> 8)),
              std::min(255u, sb + ((db * k) >> 8)));
#endif
}

#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TUBESORT_RASTER_AVX2 1
// BlendRun eight pixels at a time where the processor has AVX2 (the same arithmetic, so the
// same pixels), the last few through masked loads and stores.
__attribute__((target("avx2"))) void BlendRun8(uint32_t* dst, const uint32_t* src, int n, Tint t) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i k256 = _mm256_set1_epi16(256);
  const bool identity = t.identity();
  const __m256i tint =
      _mm256_setr_epi16(static_cast<short>(t.b), static_cast<short>(t.g), static_cast<short>(t.r), static_cast<short>(t.a),
                        static_cast<short>(t.b), static_cast<short>(t.g), static_cast<short>(t.r), static_cast<short>(t.a),
                        static_cast<short>(t.b), static_cast<short>(t.g), static_cast<short>(t.r), static_cast<short>(t.a),
                        static_cast<short>(t.b), static_cast<short>(t.g), static_cast<short>(t.r), static_cast<short>(t.a));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const int opaqueMask = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), alphaMask));
    if (identity && opaqueMask == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, zero)) == -1) continue;  // all clear
    // Unpacking and packing both work within each 128-bit half: the pixels come back in place.
    __m256i slo = _mm256_unpacklo_epi8(s, zero);
    __m256i shi = _mm256_unpackhi_epi8(s, zero);
    if (!identity) {
      slo = _mm256_srli_epi16(_mm256_mullo_epi16(slo, tint), 8);
      shi = _mm256_srli_epi16(_mm256_mullo_epi16(shi, tint), 8);
    }
    const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xff), 0xff);
    const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xff), 0xff);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i dlo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(k256, alo)), 8);
    const __m256i dhi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(k256, ahi)), 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_packus_epi16(_mm256_add_epi16(slo, dlo), _mm256_add_epi16(shi, dhi)));
  }
  if (i == n) return;
  // Lanes past the run read as clear pixels and are never written.
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
  __m256i slo = _mm256_unpacklo_epi8(s, zero);
  __m256i shi = _mm256_unpackhi_epi8(s, zero);
  if (!identity) {
    slo = _mm256_srli_epi16(_mm256_mullo_epi16(slo, tint), 8);
    shi = _mm256_srli_epi16(_mm256_mullo_epi16(shi, tint), 8);
  }
  const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xff), 0xff);
  const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xff), 0xff);
  const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
  const __m256i dlo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(k256, alo)), 8);
  const __m256i dhi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(k256, ahi)), 8);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask,
                         _mm256_packus_epi16(_mm256_add_epi16(slo, dlo), _mm256_add_epi16(shi, dhi)));
}

bool HasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2") != 0;
  return yes;
}
#endif

// A run of pixels: dst[i] = over(src[i]) for i < n.
void BlendRun(uint32_t* dst, const uint32_t* src, int n, Tint t) {
  int i = 0;
#if defined(TUBESORT_RASTER_AVX2)
  if (n > 0 && HasAvx2()) {
    BlendRun8(dst, src, n, t);
    return;
  }
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i k256 = _mm_set1_epi16(256);
  const bool identity = t.identity();
  const __m128i tint =
      _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
                    static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b));
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    const int opaqueMask = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask));
    if (identity && opaqueMask == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;  // all clear
    __m128i slo = _mm_unpacklo_epi8(s, zero);
    __m128i shi = _mm_unpackhi_epi8(s, zero);
    if (!identity) {
      slo = _mm_srli_epi16(_mm_mullo_epi16(slo, tint), 8);
      shi = _mm_srli_epi16(_mm_mullo_epi16(shi, tint), 8);
    }
    const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xff), 0xff);
    const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xff), 0xff);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i dlo = _mm_unpacklo_epi8(d, zero);
    __m128i dhi = _mm_unpackhi_epi8(d, zero);
    dlo = _mm_srli_epi16(_mm_mullo_epi16(dlo, _mm_sub_epi16(k256, alo)), 8);
    dhi = _mm_srli_epi16(_mm_mullo_epi16(dhi, _mm_sub_epi16(k256, ahi)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi)));
  }
#elif defined(__wasm_simd128__)
  // WebAssembly SIMD: the SSE2 loop's sums, four pixels in two 16-bit halves.
  const v128_t alphaMask = wasm_i32x4_splat(static_cast<int32_t>(0xff000000u));
  const v128_t k256 = wasm_i16x8_splat(256);
  const bool identity = t.identity();
  const v128_t tint =
      wasm_i16x8_make(static_cast<int16_t>(t.b), static_cast<int16_t>(t.g), static_cast<int16_t>(t.r), static_cast<int16_t>(t.a),
                      static_cast<int16_t>(t.b), static_cast<int16_t>(t.g), static_cast<int16_t>(t.r), static_cast<int16_t>(t.a));
  for (; i + 4 <= n; i += 4) {
    const v128_t s = wasm_v128_load(src + i);
    if (identity && wasm_i32x4_all_true(wasm_i32x4_eq(wasm_v128_and(s, alphaMask), alphaMask))) {
      wasm_v128_store(dst + i, s);
      continue;
    }
    if (!wasm_v128_any_true(s)) continue;  // all clear
    v128_t slo = wasm_u16x8_extend_low_u8x16(s);
    v128_t shi = wasm_u16x8_extend_high_u8x16(s);
    if (!identity) {
      slo = wasm_u16x8_shr(wasm_i16x8_mul(slo, tint), 8);
      shi = wasm_u16x8_shr(wasm_i16x8_mul(shi, tint), 8);
    }
    const v128_t alo = wasm_i16x8_shuffle(slo, slo, 3, 3, 3, 3, 7, 7, 7, 7);
    const v128_t ahi = wasm_i16x8_shuffle(shi, shi, 3, 3, 3, 3, 7, 7, 7, 7);
    const v128_t d = wasm_v128_load(dst + i);
    const v128_t dlo = wasm_u16x8_shr(wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(d), wasm_i16x8_sub(k256, alo)), 8);
    const v128_t dhi = wasm_u16x8_shr(wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(d), wasm_i16x8_sub(k256, ahi)), 8);
    wasm_v128_store(dst + i, wasm_u8x16_narrow_i16x8(wasm_i16x8_add(slo, dlo), wasm_i16x8_add(shi, dhi)));
  }
#endif
  for (; i < n; ++i) dst[i] = BlendOne(dst[i], src[i], t);
}

#if defined(TUBESORT_RASTER_AVX2)
// FillRun eight pixels at a time (the same arithmetic); returns how many pixels it did.
__attribute__((target("avx2"))) int FillRun8(uint32_t* dst, int n, uint32_t premultiplied) {
  int i = 0;
  const __m256i colour = _mm256_set1_epi32(static_cast<int>(premultiplied));
  if ((premultiplied >> 24) == 255) {
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), colour);
    return i;
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c = _mm256_unpacklo_epi8(colour, zero);
  const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(256), _mm256_set1_epi16(static_cast<short>(premultiplied >> 24)));
  for (; i + 8 <= n; i += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i dlo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), k), 8);
    const __m256i dhi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), k), 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_packus_epi16(_mm256_add_epi16(dlo, c), _mm256_add_epi16(dhi, c)));
  }
  return i;
}
#endif

void FillRun(uint32_t* dst, int n, uint32_t premultiplied) {
  int i = 0;
#if defined(TUBESORT_RASTER_AVX2)
  if (n >= 8 && HasAvx2()) i = FillRun8(dst, n, premultiplied);
#endif
  if ((premultiplied >> 24) == 255) {
    std::fill(dst + i, dst + n, premultiplied);
    return;
  }
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(premultiplied)), zero);
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(256), _mm_set1_epi16(static_cast<short>(premultiplied >> 24)));
  for (; i + 4 <= n; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i dlo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k), 8);
    __m128i dhi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(_mm_add_epi16(dlo, c), _mm_add_epi16(dhi, c)));
  }
#endif
  for (; i < n; ++i) dst[i] = BlendOne(dst[i], premultiplied, Tint{});
}

// Records for each row the first and last pixel that is not zero, so BlitPart can skip clear
// margins. A wholly clear row ends with first = width and last = width - 1, and that crossed pair
// makes BlitPart pass over it. The test is on the whole pixel, not its alpha, because a colour
// without alpha still draws.
void ComputeSpans(Sprite& s) {
  s.rowFirst.assign(static_cast<size_t>(s.height), 0);
  s.rowLast.assign(static_cast<size_t>(s.height), -1);
  bool opaque = true;
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* row = s.row(y);
    int first = 0;
    while (first < s.width && row[first] == 0) ++first;
    int last = s.width - 1;
    while (last >= first && row[last] == 0) --last;
    s.rowFirst[static_cast<size_t>(y)] = static_cast<int16_t>(first);
    s.rowLast[static_cast<size_t>(y)] = static_cast<int16_t>(last);
    if (opaque) {
      for (int x = 0; x < s.width; ++x) {
        if ((row[x] >> 24) != 255) {
          opaque = false;
          break;
        }
      }
    }
  }
  s.opaque = opaque && s.width > 0 && s.height > 0;
}

// Filter taps of one output coordinate (see ResampleSprite).
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// Triangle filter for one axis. Shrinking widens the radius to 1 / scale so that source pixels
// between the centres are not skipped; enlarging keeps radius 1, which is bilinear. For 4 to 2
// pixels scale is 0.5 and radius 2: output 0 has its centre at 0.5, sources 0 to 3 weigh 0.75,
// 0.75, 0.25 and 0, and dividing by 1.75 gives about 0.43, 0.43, 0.14 and 0.
std::vector<Taps> MakeTaps(int srcSize, int dstSize) {
  std::vector<Taps> out(static_cast<size_t>(dstSize));
  const double scale = static_cast<double>(dstSize) / srcSize;
  const double radius = scale < 1.0 ? 1.0 / scale : 1.0;
  for (int d = 0; d < dstSize; ++d) {
    const double center = (d + 0.5) / scale - 0.5;
    const int lo = std::max(0, static_cast<int>(std::floor(center - radius)));
    const int hi = std::min(srcSize - 1, static_cast<int>(std::ceil(center + radius)));
    Taps& t = out[static_cast<size_t>(d)];
    t.first = lo;
    double sum = 0;
    for (int s = lo; s <= hi; ++s) {
      const double w = std::max(0.0, 1.0 - std::fabs(s - center) / radius);
      t.weights.push_back(static_cast<float>(w));
      sum += w;
    }
    // Without a weight to divide by, the nearest source pixel is taken alone.
    if (sum <= 0) {
      t.first = std::clamp(static_cast<int>(std::lround(center)), 0, srcSize - 1);
      t.weights.assign(1, 1.0f);
      continue;
    }
    // Weights are made to sum to 1, so that a plain area keeps its brightness, also at the borders
    // where taps outside the source are cut off.
    for (float& w : t.weights) w = static_cast<float>(w / sum);
  }
  return out;
}

inline uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xff; }

// Bilinear sample of a premultiplied sprite part at (u, v) (pixel centres at +0.5), clamped
// to the part's edges.
inline uint32_t Sample(const Sprite& s, const IRect& part, float u, float v) {
  const float fx = u - 0.5f, fy = v - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const uint32_t wx = static_cast<uint32_t>((fx - static_cast<float>(x0)) * 256.0f);
  const uint32_t wy = static_cast<uint32_t>((fy - static_cast<float>(y0)) * 256.0f);
  const int xa = part.x + std::clamp(x0, 0, part.w - 1), xb = part.x + std::clamp(x0 + 1, 0, part.w - 1);
  const int ya = part.y + std::clamp(y0, 0, part.h - 1), yb = part.y + std::clamp(y0 + 1, 0, part.h - 1);
  const uint32_t p00 = s.row(ya)[xa], p10 = s.row(ya)[xb], p01 = s.row(yb)[xa], p11 = s.row(yb)[xb];
  if ((p00 | p10 | p01 | p11) == 0) return 0;
  const uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c =
        (Channel(p00, shift) * w00 + Channel(p10, shift) * w10 + Channel(p01, shift) * w01 + Channel(p11, shift) * w11 + 32768) >>
        16;
    out |= std::min(255u, c) << shift;
  }
  return out;
}

// (p x (256 - f) + q x f) / 256 on all four channels at once, f in 0..256.
inline uint32_t Lerp(uint32_t p, uint32_t q, uint32_t f) {
  // Channels are handled in pairs, each with 16 bits of room: 255 x 256 = 65280 cannot carry into
  // the next. The a and g products stay unshifted because their upper bytes already lie where a
  // and g belong. With f = 0 the result is p, with f = 256 it is q.
  const uint32_t g = 256 - f;
  const uint32_t rb = (((p & 0xff00ffu) * g + (q & 0xff00ffu) * f) >> 8) & 0xff00ffu;
  const uint32_t ag = (((p >> 8) & 0xff00ffu) * g + ((q >> 8) & 0xff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

struct LinearTap {
  int i0 = 0, i1 = 0;
  uint32_t f = 0;  // weight of i1, 0..256
};

// Finds the source position of each output pixel's centre, held within the source. From 2 to 4
// pixels the positions are 0, 0.25, 0.75 and 1, giving weights f of 0, 64, 192 and 0; the last has
// i0 = i1 = 1, so nothing past the end is read.
std::vector<LinearTap> LinearTaps(int srcSize, int dstSize) {
  std::vector<LinearTap> taps(static_cast<size_t>(dstSize));
  const double scale = static_cast<double>(srcSize) / dstSize;
  for (int d = 0; d < dstSize; ++d) {
    const double c = std::clamp((d + 0.5) * scale - 0.5, 0.0, static_cast<double>(srcSize - 1));
    LinearTap& t = taps[static_cast<size_t>(d)];
    t.i0 = static_cast<int>(c);
    t.i1 = std::min(t.i0 + 1, srcSize - 1);
    t.f = static_cast<uint32_t>((c - t.i0) * 256.0 + 0.5);
  }
  return taps;
}

// Enlarging in both directions: plain bilinear, in integers (the general filter gives the
// same weights, only slower).
Sprite Enlarge(const Sprite& source, const IRect& part, int w, int h) {
  const std::vector<LinearTap> tx = LinearTaps(part.w, w);
  const std::vector<LinearTap> ty = LinearTaps(part.h, h);
  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Each output row first mixes two source rows into this buffer of part width, then stretches it
  // sideways. Tap positions are relative to the part, so part.x and part.y are added on the row
  // pointers.
  std::vector<uint32_t> mixed(static_cast<size_t>(part.w));
  for (int y = 0; y < h; ++y) {
    const LinearTap& t = ty[static_cast<size_t>(y)];
    const uint32_t* r0 = source.row(part.y + t.i0) + part.x;
    const uint32_t* r1 = source.row(part.y + t.i1) + part.x;
    for (int x = 0; x < part.w; ++x) mixed[static_cast<size_t>(x)] = t.f == 0 ? r0[x] : Lerp(r0[x], r1[x], t.f);
    uint32_t* dst = &out[static_cast<size_t>(y) * static_cast<size_t>(w)];
    for (int x = 0; x < w; ++x) {
      const LinearTap& u = tx[static_cast<size_t>(x)];
      dst[x] = Lerp(mixed[static_cast<size_t>(u.i0)], mixed[static_cast<size_t>(u.i1)], u.f);
    }
  }
  return MakeSprite(w, h, std::move(out));
}

// Twice the signed area of a, b and the point: zero on the line, and of opposite sign on its two
// sides. For a (0, 0), b (4, 0) and the point (0, 4) it is 16.
float EdgeFunction(const Vertex& a, const Vertex& b, float px, float py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Tint::From without the library rounding call: the same values for every input.
inline uint16_t Quantise(float v) { return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); }
// Colours are multiplied by alpha before they are clamped, so red 1.5 at alpha 0.5 gives 0.75,
// which is 192, not 128.
inline Tint FastTint(float r, float g, float b, float a) {
  const float ca = std::clamp(a, 0.0f, 1.0f);
  return {Quantise(r * ca), Quantise(g * ca), Quantise(b * ca), Quantise(ca)};
}

// Narrows [x0, x1] on the row whose pixel centres lie at py to the columns where the edge
// a -> b can be non-negative, a column wider each side than the exact bound (the caller
// tests the edge at each pixel, so rounding here never drops or adds one).
void NarrowToEdge(const Vertex& a, const Vertex& b, float py, int& x0, int& x1) {
  if (x1 < x0) return;
  // Edge(px) = k * px + m.
  const float k = -(b.y - a.y);
  const float m = (b.x - a.x) * (py - a.y) + (b.y - a.y) * a.x;
  // A level edge has the same value along the whole row: the row passes untouched or is emptied.
  if (k == 0.0f) {
    if (m < 0.0f) x1 = x0 - 1;
    return;
  }
  // Columns at or past this bound pass (k > 0) or fail (k < 0); kept within the row so the
  // conversion to int stays defined.
  const float bound = std::clamp(-m / k - 0.5f, static_cast<float>(x0 - 2), static_cast<float>(x1 + 2));
  // With k > 0 the columns to the right pass. An edge from (10, 10) to (10, 0) has k = 10 and m =
  // -100, so bound is 9.5 and a range starting at 0 now starts at 8, while the first column really
  // inside is 10; the caller's test removes the extra ones.
  if (k > 0.0f) {
    x0 = std::max(x0, static_cast<int>(std::floor(bound)) - 1);
  } else {
    x1 = std::min(x1, static_cast<int>(std::ceil(bound)) + 1);
  }
}

// NarrowToEdge with the bound's line worked out once per triangle: the bound of a row is
// slope x (py - a.y) + a.x - 0.5, off the exact one by far less than the column of slack, so
// the same columns pass. Edges close to flat keep the division.
struct EdgeSpan {
  // Points at the caller's vertices, which must stay in place and unchanged while the span is
  // used.
  const Vertex* a = nullptr;
  const Vertex* b = nullptr;
  bool linear = false;
  bool rising = false;  // k > 0: the bound is the first column
  float slope = 0;

  EdgeSpan(const Vertex& from, const Vertex& to) : a(&from), b(&to) {
    const float dy = to.y - from.y;
    linear = std::fabs(dy) >= 1e-3f;
    rising = -dy > 0.0f;
    if (linear) slope = (to.x - from.x) / dy;
  }
  void Narrow(float py, int& x0, int& x1) const {
    if (!linear) {
      NarrowToEdge(*a, *b, py, x0, x1);
      return;
    }
    if (x1 < x0) return;
    const float bound = std::clamp(slope * (py - a->y) + a->x - 0.5f, static_cast<float>(x0 - 2), static_cast<float>(x1 + 2));
    if (rising) {
      x0 = std::max(x0, static_cast<int>(std::floor(bound)) - 1);
    } else {
      x1 = std::min(x1, static_cast<int>(std::ceil(bound)) + 1);
    }
  }
};

}  // namespace

// Rectangles that only touch do not overlap: {0, 0, 4, 4} and {4, 0, 4, 4} give {4, 0, 0, 0}.
// Empty results carry zero width and height, not negative ones.
IRect IRect::Intersect(const IRect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Makes a tint for premultiplied pixels: colours are scaled by alpha, and 1.0 becomes 256, so that
// a later multiply and shift by 8 leaves a channel unchanged. From(1, 0.5, 0, 0.5) gives 128, 64,
// 0 and 128.
Tint Tint::From(float r, float g, float b, float a) {
  const float ca = std::clamp(a, 0.0f, 1.0f);
  auto q = [](float v) { return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); };
  return {q(r * ca), q(g * ca), q(b * ca), q(ca)};
}

Sprite MakeSprite(const Picture& picture) {
  std::vector<uint32_t> px;
  if (picture.width > 0 && picture.height > 0 &&
      picture.rgba.size() >= static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
    px.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (size_t i = 0; i < px.size(); ++i) {
      const uint32_t r = picture.rgba[i * 4], g = picture.rgba[i * 4 + 1], b = picture.rgba[i * 4 + 2];
      const uint32_t a = picture.rgba[i * 4 + 3];
      // Colours are multiplied by alpha with rounding: 200 at alpha 128 becomes 100, and alpha 255
      // leaves them as they are. Zero alpha yields pixel 0, which ComputeSpans and the blend loops
      // recognise as clear.
      px[i] = a == 0 ? 0 : Pack(a, (r * a + 127) / 255, (g * a + 127) / 255, (b * a + 127) / 255);
    }
    return MakeSprite(picture.width, picture.height, std::move(px));
  }
  return Sprite{};
}

// Takes over the pixel vector and builds what is derived from it. Changing pixels later without
// this step would leave rowFirst, rowLast and opaque describing the old content. A vector that is
// too short gives an empty sprite without a new serial; a longer one is cut to size.
Sprite MakeSprite(int width, int height, std::vector<uint32_t> premultiplied) {
  Sprite s;
  if (width <= 0 || height <= 0 || premultiplied.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return s;
  }
  s.width = width;
  s.height = height;
  s.pixels = std::move(premultiplied);
  s.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  ComputeSpans(s);
  static std::atomic<uint64_t> serials{0};
  // Counts from 1 and is atomic, so sprites made on different threads still get different serials.
  s.serial = ++serials;
  return s;
}

Sprite ResampleSprite(const Sprite& source, int w, int h) {
  return ResampleSprite(source, IRect{0, 0, source.width, source.height}, w, h);
}

// Resizes one part of a sprite. When neither side shrinks, Enlarge does it; otherwise the filter
// runs in two passes, rows first and columns second, which costs about the sum of the two tap
// counts per pixel instead of their product. An empty part or target size gives an empty sprite.
Sprite ResampleSprite(const Sprite& source, const IRect& partIn, int w, int h) {
  const IRect part = partIn.Intersect(IRect{0, 0, source.width, source.height});
  if (part.empty() || w <= 0 || h <= 0) return Sprite{};
  if (w >= part.w && h >= part.h) return Enlarge(source, part, w, h);
  const std::vector<Taps> tx = MakeTaps(part.w, w);
  const std::vector<Taps> ty = MakeTaps(part.h, h);
  // Horizontal pass: part.h rows of w pixels, four float channels.
  std::vector<float> mid(static_cast<size_t>(w) * static_cast<size_t>(part.h) * 4, 0.0f);
  for (int y = 0; y < part.h; ++y) {
    const uint32_t* row = source.row(part.y + y) + part.x;
    float* dst = &mid[static_cast<size_t>(y) * static_cast<size_t>(w) * 4];
    for (int x = 0; x < w; ++x) {
      const Taps& t = tx[static_cast<size_t>(x)];
      float acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const uint32_t p = row[static_cast<size_t>(t.first) + k];
        if (p == 0) continue;
        const float wt = t.weights[k];
        acc[0] += static_cast<float>(p & 0xff) * wt;
        acc[1] += static_cast<float>((p >> 8) & 0xff) * wt;
        acc[2] += static_cast<float>((p >> 16) & 0xff) * wt;
        acc[3] += static_cast<float>(p >> 24) * wt;
      }
      std::copy(acc, acc + 4, dst + static_cast<size_t>(x) * 4);
    }
  }
  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const Taps& t = ty[static_cast<size_t>(y)];
    uint32_t* dst = &out[static_cast<size_t>(y) * static_cast<size_t>(w)];
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        // The first pass kept its fractions in float, so rounding happens once, after this pass.
        const float* p = &mid[((static_cast<size_t>(t.first) + k) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        const float wt = t.weights[k];
        acc[0] += p[0] * wt;
        acc[1] += p[1] * wt;
        acc[2] += p[2] * wt;
        acc[3] += p[3] * wt;
      }
      auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
      const uint32_t a = q(acc[3]);
      // Keeps each colour at or below alpha, as premultiplied pixels require; small float
      // differences could otherwise round a colour one above it.
      dst[x] = Pack(a, std::min(a, q(acc[2])), std::min(a, q(acc[1])), std::min(a, q(acc[0])));
    }
  }
  return MakeSprite(w, h, std::move(out));
}

Sprite TintSprite(const Sprite& source, Tint t) {
  std::vector<uint32_t> out(source.pixels.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const uint32_t p = source.pixels[i];
    if (p == 0) continue;
    out[i] =
        Pack(((p >> 24) * t.a) >> 8, (((p >> 16) & 0xff) * t.r) >> 8, (((p >> 8) & 0xff) * t.g) >> 8, ((p & 0xff) * t.b) >> 8);
  }
  return MakeSprite(source.width, source.height, std::move(out));
}

Picture ToPicture(const Sprite& sprite) {
  Picture p;
  p.width = sprite.width;
  p.height = sprite.height;
  p.rgba.resize(sprite.pixels.size() * 4);
  for (size_t i = 0; i < sprite.pixels.size(); ++i) {
    const uint32_t px = sprite.pixels[i];
    const uint32_t a = px >> 24;
    // Divides alpha out again with rounding; the min covers colours above alpha. The trip through
    // premultiplied form loses precision: 200 at alpha 128 was stored as 100 and comes back as
    // (25500 + 64) / 128 = 199.
    auto un = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
    p.rgba[i * 4] = static_cast<uint8_t>(un((px >> 16) & 0xff));
    p.rgba[i * 4 + 1] = static_cast<uint8_t>(un((px >> 8) & 0xff));
    p.rgba[i * 4 + 2] = static_cast<uint8_t>(un(px & 0xff));
    p.rgba[i * 4 + 3] = static_cast<uint8_t>(a);
  }
  return p;
}

Picture ToPicture(const Frame& frame) {
  Picture p;
  p.width = frame.width;
  p.height = frame.height;
  p.rgba.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
  for (int y = 0; y < frame.height; ++y) {
    const uint32_t* row = frame.row(y);
    uint8_t* out = &p.rgba[static_cast<size_t>(y) * static_cast<size_t>(frame.width) * 4];
    for (int x = 0; x < frame.width; ++x) {
      out[x * 4] = static_cast<uint8_t>((row[x] >> 16) & 0xff);
      out[x * 4 + 1] = static_cast<uint8_t>((row[x] >> 8) & 0xff);
      out[x * 4 + 2] = static_cast<uint8_t>(row[x] & 0xff);
      // The frame's own alpha byte is ignored, so the picture is opaque whatever the blends left
      // there.
      out[x * 4 + 3] = 255;
    }
  }
  return p;
}

void FillRect(const Frame& f, const IRect& rect, Rgba8 c, const IRect& clip) {
  const IRect r = rect.Intersect(clip).Intersect(f.bounds());
  if (r.empty() || c.a == 0) return;
  // Channels are packed as given and FillRun takes its colour as premultiplied, so a translucent c
  // must already have its alpha multiplied into r, g and b.
  const uint32_t px = Pack(c.a, c.r, c.g, c.b);
  for (int y = r.y; y < r.y + r.h; ++y) FillRun(f.row(y) + r.x, r.w, px);
}

void Blit(const Frame& f, const Sprite& s, int x, int y, Tint tint, const IRect& clip) {
  BlitPart(f, s, IRect{0, 0, s.width, s.height}, x, y, tint, clip);
}

// Draws a part of the sprite pixel for pixel, its top left corner at (x, y). The part is cut to
// the sprite first, then the target to the clip and the frame; r.x - x and dy - y say how far that
// clipping has moved into the part.
void BlitPart(const Frame& f, const Sprite& s, const IRect& partIn, int x, int y, Tint tint, const IRect& clip) {
  if (tint.invisible() || s.pixels.empty()) return;
  const IRect part = partIn.Intersect(IRect{0, 0, s.width, s.height});
  if (part.empty()) return;
  const IRect r = IRect{x, y, part.w, part.h}.Intersect(clip).Intersect(f.bounds());
  if (r.empty()) return;
  // The flag describes the whole sprite, so it holds for any part of it.
  if (s.opaque && tint.identity()) {
    // Every pixel replaces what is there: plain copies.
    const size_t bytes = static_cast<size_t>(r.w) * sizeof(uint32_t);
    for (int dy = r.y; dy < r.y + r.h; ++dy) {
      std::memcpy(f.row(dy) + r.x, s.row(part.y + (dy - y)) + part.x + (r.x - x), bytes);
    }
    return;
  }
  for (int dy = r.y; dy < r.y + r.h; ++dy) {
    const int sy = part.y + (dy - y);
    // Columns of the sprite to draw on this row: the clip, the part and the row's span.
    const int first = std::max(part.x + (r.x - x), static_cast<int>(s.rowFirst[static_cast<size_t>(sy)]));
    const int last = std::min(part.x + (r.x + r.w - 1 - x), static_cast<int>(s.rowLast[static_cast<size_t>(sy)]));
    if (last < first) continue;
    // Sprite column c lands in frame column x - part.x + c: with x = 100, part.x = 32 and first =
    // 40 the run starts at column 108.
    BlendRun(f.row(dy) + (x - part.x) + first, s.row(sy) + first, last - first + 1, tint);
  }
}

namespace {

// One output column or row of a stretch: the two source texels and the weight of the second.
struct StretchTap {
  int a = 0, b = 0;
  uint32_t f = 0;
  bool inside = false;
};

// Works out one axis of a stretch for count pixels from frame coordinate first on; scale is source
// texels per frame pixel. With 4 texels over 8 pixels at origin 10, column 13 has its centre at u
// = 3.5 x 0.5 = 1.75, so it mixes texels 1 and 2 with f = 64. Mirrored, u is 2.25 and f is 192.
std::vector<StretchTap> StretchTaps(int first, int count, float origin, float scale, bool flip, int size) {
  std::vector<StretchTap> taps(static_cast<size_t>(count));
  const float span = static_cast<float>(size);
  for (int i = 0; i < count; ++i) {
    float u = (static_cast<float>(first + i) + 0.5f - origin) * scale;
    if (flip) u = span - u;
    StretchTap& t = taps[static_cast<size_t>(i)];
    // Judged by the pixel centre and before clamping, so the clamped taps do not smear the edge
    // texel outside the rectangle.
    t.inside = u >= 0.0f && u < span;
    const float c = u - 0.5f;
    const int c0 = static_cast<int>(std::floor(c));
    t.f = static_cast<uint32_t>((c - static_cast<float>(c0)) * 256.0f);
    t.a = std::clamp(c0, 0, size - 1);
    t.b = std::clamp(c0 + 1, 0, size - 1);
  }
  return taps;
}

// Stretching without turning: the taps of every column and row are worked out once.
void BlitStretched(const Frame& f, const Sprite& s, const IRect& part, const Placement& at, Tint tint, const IRect& clip) {
  const IRect box{static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)),
                  static_cast<int>(std::ceil(at.x + at.w)) - static_cast<int>(std::floor(at.x)),
                  static_cast<int>(std::ceil(at.y + at.h)) - static_cast<int>(std::floor(at.y))};
  const IRect r = box.Intersect(clip).Intersect(f.bounds());
  if (r.empty()) return;
  const std::vector<StretchTap> tx = StretchTaps(r.x, r.w, at.x, static_cast<float>(part.w) / at.w, at.flipX, part.w);
  const std::vector<StretchTap> ty = StretchTaps(r.y, r.h, at.y, static_cast<float>(part.h) / at.h, at.flipY, part.h);
  // A source row mixed across at the output's columns, kept for the next output rows (an
  // enlarged picture uses each source row for several): two of them, the rows above and below.
  struct Across {
    int row = -1;
    std::vector<uint32_t> px;
  };
  Across across[2];
  for (Across& a : across) a.px.resize(static_cast<size_t>(r.w));
  const auto mixed = [&](int row, int keep) -> const uint32_t* {
    for (const Across& a : across) {
      if (a.row == row) return a.px.data();
    }
    Across& a = across[across[0].row == keep ? 1 : 0];
    a.row = row;
    const uint32_t* src = s.row(part.y + row) + part.x;
    for (int X = 0; X < r.w; ++X) {
      const StretchTap& u = tx[static_cast<size_t>(X)];
      a.px[static_cast<size_t>(X)] = u.inside ? Lerp(src[u.a], src[u.b], u.f) : 0;
    }
    return a.px.data();
  };
  for (int Y = 0; Y < r.h; ++Y) {
    const StretchTap& v = ty[static_cast<size_t>(Y)];
    if (!v.inside) continue;
    const uint32_t* top = mixed(v.a, v.b);
    const uint32_t* bottom = mixed(v.b, v.a);
    uint32_t* dst = f.row(r.y + Y) + r.x;
    for (int X = 0; X < r.w; ++X) {
      if ((top[X] | bottom[X]) == 0) continue;  // clear, or a column outside the picture
      const uint32_t p = Lerp(top[X], bottom[X], v.f);
      if (p != 0) dst[X] = BlendOne(dst[X], p, tint);
    }
  }
}

}  // namespace

void BlitTransformed(const Frame& f, const Sprite& s, const IRect& partIn, const Placement& at, Tint tint, const IRect& clip) {
  if (tint.invisible() || s.pixels.empty() || at.w <= 0.0f || at.h <= 0.0f) return;
  const IRect part = partIn.Intersect(IRect{0, 0, s.width, s.height});
  if (part.empty()) return;
  if (std::fabs(at.degrees) < 0.01f) {
    BlitStretched(f, s, part, at, tint, clip);
    return;
  }
  const float rad = at.degrees * kDegToRad;
  const float c = std::cos(rad), sn = std::sin(rad);
  const float ox = at.x + at.pivotX, oy = at.y + at.pivotY;  // pivot in the frame
  // Bounding box of the turned rectangle.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  const float lxs[2] = {-at.pivotX, at.w - at.pivotX};
  const float lys[2] = {-at.pivotY, at.h - at.pivotY};
  for (float lx : lxs) {
    for (float ly : lys) {
      const float X = ox + lx * c - ly * sn, Y = oy + lx * sn + ly * c;
      minX = std::min(minX, X);
      maxX = std::max(maxX, X);
      minY = std::min(minY, Y);
      maxY = std::max(maxY, Y);
    }
  }
  const IRect box{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                  static_cast<int>(std::ceil(maxX)) - static_cast<int>(std::floor(minX)),
                  static_cast<int>(std::ceil(maxY)) - static_cast<int>(std::floor(minY))};
  const IRect r = box.Intersect(clip).Intersect(f.bounds());
  if (r.empty()) return;
  const float su = static_cast<float>(part.w) / at.w, sv = static_cast<float>(part.h) / at.h;
  // Local rectangle coordinates step by (c, -sn) per pixel to the right, (sn, c) per row down.
  const float du = c * su * (at.flipX ? -1.0f : 1.0f);
  const float dv = -sn * sv * (at.flipY ? -1.0f : 1.0f);
  const float pw = static_cast<float>(part.w), ph = static_cast<float>(part.h);
  for (int Y = r.y; Y < r.y + r.h; ++Y) {
    const float qy = static_cast<float>(Y) + 0.5f - oy;
    const float qx0 = static_cast<float>(r.x) + 0.5f - ox;
    const float lx = at.pivotX + qx0 * c + qy * sn;
    const float ly = at.pivotY - qx0 * sn + qy * c;
    float u = lx * su, v = ly * sv;
    if (at.flipX) u = pw - u;
    if (at.flipY) v = ph - v;
    uint32_t* dst = f.row(Y) + r.x;
    for (int X = 0; X < r.w; ++X, u += du, v += dv) {
      if (u < 0.0f || v < 0.0f || u >= pw || v >= ph) continue;
      const uint32_t p = Sample(s, part, u, v);
      if (p != 0) dst[X] = BlendOne(dst[X], p, tint);
    }
  }
}

namespace {
// Turns the four-wide triangle path on or off. Relaxed order is enough because no other data
// depends on the flag.
std::atomic<bool> wideTriangleRows{true};
}  // namespace

void SetWideTriangleRows(bool on) { wideTriangleRows.store(on, std::memory_order_relaxed); }

#if defined(TUBESORT_RASTER_AVX2)
namespace {

// Shades row[x..last] four pixels at a time while four remain; returns the first column left.
// The colour (b, g, r, a) and texture position (u, v) still step one pixel after another, so
// every pixel sees the sums of the one-by-one loop; the tints, the texel look-ups and the blend
// go four side by side with the same roundings. A skipped pixel takes a clear source, which
// leaves what is there.
__attribute__((target("avx2"))) int ShadeRow4(uint32_t* row, int x, int last, __m128& colour, __m128 step, __m128& uv,
                                              __m128 uvStep, const Sprite* sprite) {
  const __m128 zero4 = _mm_setzero_ps(), one4 = _mm_set1_ps(1.0f);
  const __m128 k256 = _mm_set1_ps(256.0f), half = _mm_set1_ps(0.5f), visible = _mm_set1_ps(0.002f);
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  const int texWidth = sprite != nullptr ? sprite->width : 1, texHeight = sprite != nullptr ? sprite->height : 1;
  const __m128 texW = _mm_set1_ps(static_cast<float>(texWidth)), texH = _mm_set1_ps(static_cast<float>(texHeight));
  const __m128i maxX = _mm_set1_epi32(texWidth - 1), maxY = _mm_set1_epi32(texHeight - 1);
  const __m128i pitch = _mm_set1_epi32(texWidth);
  auto quantise = [&](__m128 c) {
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(c, zero4), one4), k256), half));
  };
  for (; x + 3 <= last; x += 4) {
    __m128 b = colour, g, r, a;
    colour = _mm_add_ps(colour, step);
    g = colour;
    colour = _mm_add_ps(colour, step);
    r = colour;
    colour = _mm_add_ps(colour, step);
    a = colour;
    colour = _mm_add_ps(colour, step);
    _MM_TRANSPOSE4_PS(b, g, r, a);  // now one channel of the four pixels each
    const __m128i skip = _mm_castps_si128(_mm_cmple_ps(a, visible));
    __m128i src = _mm_set1_epi32(-1);
    if (sprite != nullptr) {
      const __m128 p0 = uv;
      uv = _mm_add_ps(uv, uvStep);
      const __m128 p1 = uv;
      uv = _mm_add_ps(uv, uvStep);
      const __m128 p2 = uv;
      uv = _mm_add_ps(uv, uvStep);
      const __m128 p3 = uv;
      uv = _mm_add_ps(uv, uvStep);
      const __m128 lo = _mm_movelh_ps(p0, p1), hi = _mm_movelh_ps(p2, p3);  // u0 v0 u1 v1, u2 v2 u3 v3
      const __m128 us = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
      const __m128 vs = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
      const __m128i sx = _mm_min_epi32(_mm_max_epi32(_mm_cvttps_epi32(_mm_mul_ps(us, texW)), zero), maxX);
      const __m128i sy = _mm_min_epi32(_mm_max_epi32(_mm_cvttps_epi32(_mm_mul_ps(vs, texH)), zero), maxY);
      const __m128i at = _mm_add_epi32(_mm_mullo_epi32(sy, pitch), sx);
      // Four plain loads: quicker than a gather on many processors.
      const uint32_t* texels = sprite->pixels.data();
      src = _mm_set_epi32(static_cast<int>(texels[_mm_extract_epi32(at, 3)]), static_cast<int>(texels[_mm_extract_epi32(at, 2)]),
                          static_cast<int>(texels[_mm_extract_epi32(at, 1)]), static_cast<int>(texels[_mm_cvtsi128_si32(at)]));
    } else {
      uv = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(uv, uvStep), uvStep), uvStep), uvStep);
    }
    src = _mm_andnot_si128(skip, src);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xffff) continue;
    // Colours times the clamped alpha, then each channel clamped and rounded.
    const __m128 clampedA = _mm_min_ps(_mm_max_ps(a, zero4), one4);
    const __m128i tb = quantise(_mm_mul_ps(b, clampedA)), tg = quantise(_mm_mul_ps(g, clampedA));
    const __m128i tr = quantise(_mm_mul_ps(r, clampedA)), ta = quantise(a);
    // Back to pixel order: b g r a of each pixel in 16-bit lanes, two pixels a register.
    const __m128i bg = _mm_packs_epi32(tb, tg), ra = _mm_packs_epi32(tr, ta);        // b0..b3 g0..g3, r0..r3 a0..a3
    const __m128i br = _mm_unpacklo_epi16(bg, ra), ga = _mm_unpackhi_epi16(bg, ra);  // b0 r0 b1 r1.., g0 a0..
    const __m128i t01 = _mm_unpacklo_epi16(br, ga), t23 = _mm_unpackhi_epi16(br, ga);
    const __m128i slo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), t01), 8);
    const __m128i shi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), t23), 8);
    const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xff), 0xff);
    const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xff), 0xff);
    __m128i* out = reinterpret_cast<__m128i*>(row + x);
    const __m128i d = _mm_loadu_si128(out);
    const __m128i dlo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alo)), 8);
    const __m128i dhi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, ahi)), 8);
    _mm_storeu_si128(out, _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi)));
  }
  return x;
}

}  // namespace
#endif

void DrawTriangles(const Frame& f, const Vertex* vs, const int* indices, int indexCount, const Sprite* sprite,
                   const IRect& clipIn) {
  const IRect clip = clipIn.Intersect(f.bounds());
  if (clip.empty()) return;
  const bool textured = sprite != nullptr && !sprite->pixels.empty();
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const Vertex& a = vs[indices[t]];
    Vertex b = vs[indices[t + 1]];
    Vertex cc = vs[indices[t + 2]];
    float area = EdgeFunction(a, b, cc.x, cc.y);
    if (std::fabs(area) < 1e-6f) continue;
    if (area < 0) {
      std::swap(b, cc);
      area = -area;
    }
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(std::min({a.x, b.x, cc.x}))));
    const int x1 = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, cc.x}))));
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(std::min({a.y, b.y, cc.y}))));
    const int y1 = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, cc.y}))));
    if (x1 < x0 || y1 < y0) continue;
    if (a.a <= 0.002f && b.a <= 0.002f && cc.a <= 0.002f) continue;  // nowhere visible
    const float inv = 1.0f / area;
    // Weights of a, b and c grow by these per column to the right.
    const float dl0 = (b.y - cc.y) * inv, dl1 = (cc.y - a.y) * inv, dl2 = (a.y - b.y) * inv;
    auto slope = [&](float qa, float qb, float qc) { return qa * dl0 + qb * dl1 + qc * dl2; };
    const float dr = slope(a.r, b.r, cc.r), dg = slope(a.g, b.g, cc.g), db = slope(a.b, b.b, cc.b);
    const float da = slope(a.a, b.a, cc.a), du = slope(a.u, b.u, cc.u), dv = slope(a.v, b.v, cc.v);
    // One colour over the whole triangle and no picture: each row is one translucent run.
    const bool flat = !textured && a.r == b.r && a.r == cc.r && a.g == b.g && a.g == cc.g && a.b == b.b && a.b == cc.b &&
                      a.a == b.a && a.a == cc.a;
    uint32_t flatColour = 0;
    if (flat) {
      const Tint k = FastTint(a.r, a.g, a.b, a.a);
      flatColour = Pack((255u * k.a) >> 8, (255u * k.r) >> 8, (255u * k.g) >> 8, (255u * k.b) >> 8);
      if (a.a <= 0.002f || flatColour == 0) continue;
    }
    const EdgeSpan e0(b, cc), e1(cc, a), e2(a, b);
    for (int y = y0; y <= y1; ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      uint32_t* row = f.row(y);
      // Only the columns each edge allows, then trimmed to the pixels whose centres lie inside.
      int first = x0, last = x1;
      e0.Narrow(py, first, last);
      e1.Narrow(py, first, last);
      e2.Narrow(py, first, last);
      auto inside = [&](int x) {
        const float px = static_cast<float>(x) + 0.5f;
        return EdgeFunction(b, cc, px, py) >= 0 && EdgeFunction(cc, a, px, py) >= 0 && EdgeFunction(a, b, px, py) >= 0;
      };
      while (first <= last && !inside(first)) ++first;
      while (last >= first && !inside(last)) --last;
      if (last < first) continue;
      if (flat) {
        FillRun(row + first, last - first + 1, flatColour);
        continue;
      }
      const float px = static_cast<float>(first) + 0.5f;
      const float l0 = EdgeFunction(b, cc, px, py) * inv, l1 = EdgeFunction(cc, a, px, py) * inv;
      const float l2 = EdgeFunction(a, b, px, py) * inv;
      float cr = a.r * l0 + b.r * l1 + cc.r * l2, cg = a.g * l0 + b.g * l1 + cc.g * l2;
      float cb = a.b * l0 + b.b * l1 + cc.b * l2, ca = a.a * l0 + b.a * l1 + cc.a * l2;
      float u = a.u * l0 + b.u * l1 + cc.u * l2, v = a.v * l0 + b.v * l1 + cc.v * l2;
#if defined(__SSE2__)
      {
        // The same sums and roundings as the plain loop below, the four channels side by side:
        // every lane adds, clamps and rounds exactly as its scalar does.
        __m128 colour = _mm_set_ps(ca, cr, cg, cb);
        const __m128 step = _mm_set_ps(da, dr, dg, db);
        const __m128 zero4 = _mm_setzero_ps(), one4 = _mm_set1_ps(1.0f);
        const __m128 k256 = _mm_set1_ps(256.0f), half = _mm_set1_ps(0.5f);
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
        const int texWidth = textured ? sprite->width : 1, texHeight = textured ? sprite->height : 1;
        const uint32_t* texels = textured ? sprite->pixels.data() : nullptr;
        const float texW = static_cast<float>(texWidth), texH = static_cast<float>(texHeight);
        int x = first;
#if defined(TUBESORT_RASTER_AVX2)
        if (last - first >= 3 && wideTriangleRows.load(std::memory_order_relaxed) && HasAvx2()) {
          __m128 uv = _mm_set_ps(0.0f, 0.0f, v, u);
          const __m128 uvStep = _mm_set_ps(0.0f, 0.0f, dv, du);
          x = ShadeRow4(row, x, last, colour, step, uv, uvStep, textured ? sprite : nullptr);
          ca = _mm_cvtss_f32(_mm_shuffle_ps(colour, colour, 0xff));
          u = _mm_cvtss_f32(uv);
          v = _mm_cvtss_f32(_mm_shuffle_ps(uv, uv, 0x55));
        }
#endif
        for (; x <= last; ++x, colour = _mm_add_ps(colour, step), ca += da, u += du, v += dv) {
          if (ca <= 0.002f) continue;
          uint32_t src = 0xffffffffu;
          if (textured) {
            const int sx = std::clamp(static_cast<int>(u * texW), 0, texWidth - 1);
            const int sy = std::clamp(static_cast<int>(v * texH), 0, texHeight - 1);
            src = texels[static_cast<ptrdiff_t>(sy) * texWidth + sx];
            if (src == 0) continue;
          }
          // Colours times the clamped alpha; the alpha lane times one (its clamp comes next).
          const float clampedA = std::clamp(ca, 0.0f, 1.0f);
          const __m128 scale = _mm_set_ps(1.0f, clampedA, clampedA, clampedA);
          const __m128 q = _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(_mm_mul_ps(colour, scale), zero4), one4), k256), half);
          const __m128i tint = _mm_packs_epi32(_mm_cvttps_epi32(q), zero);
          const __m128i s16 =
              _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src)), zero), tint), 8);
          const __m128i alpha = _mm_shufflelo_epi16(s16, 0xff);
          const __m128i d16 = _mm_srli_epi16(
              _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[x])), zero), _mm_sub_epi16(full, alpha)),
              8);
          row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s16, d16), zero)));
        }
        continue;
      }
#endif
      for (int x = first; x <= last; ++x, cr += dr, cg += dg, cb += db, ca += da, u += du, v += dv) {
        if (ca <= 0.002f) continue;
        uint32_t src = 0xffffffffu;
        if (textured) {
          const int sx = std::clamp(static_cast<int>(u * static_cast<float>(sprite->width)), 0, sprite->width - 1);
          const int sy = std::clamp(static_cast<int>(v * static_cast<float>(sprite->height)), 0, sprite->height - 1);
          src = sprite->row(sy)[sx];
          if (src == 0) continue;
        }
        row[x] = BlendOne(row[x], src, FastTint(cr, cg, cb, ca));
      }
    }
  }
}

}  // namespace platform::sdl
