/*
 * Writes and reads PNG images in memory, with its own deflate compression and decompression.
 * EncodePng filters the pixel rows, packs them with ZlibCompress and wraps the result in chunks
 * with checksums. DecodePng goes the other way: it checks and collects the chunks, unpacks them
 * through ZlibDecompress and the Inflater, and then undoes the row filters. Both sides share the
 * CRC table, the length and distance tables and the Paeth predictor, so a change to one of these
 * affects writing and reading alike. Bad input is reported by an empty result and not by an
 * exception.
 */
#include "content/png.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace content {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};

// Evaluated at compile time. An entry is the effect of eight single-bit CRC steps on one byte
// value, which lets Crc32 take a whole byte per lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Deflate tables (RFC 1951, 3.2.5).
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                                  15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
// Goes with kLengthBase, indexed by symbol - 257. Symbol 266 is index 9: base 13 with 1 extra bit,
// so length 13 or 14.
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// Goes with kDistBase. Distance 100 falls under index 13, base 97, and is sent as the remainder 3
// in 5 extra bits.
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetBe32(const uint8_t* p) {
  // The bytes are widened before the shift, so a high first byte cannot run into the sign bit of
  // an int. The caller makes sure that 4 bytes are there.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], std::span<const uint8_t> data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so the start is noted after the
  // length is written. It is an index and not a pointer because the inserts may move the buffer.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(std::span<const uint8_t>(out.data() + start, out.size() - start)));
}

// ---- writing ---------------------------------------------------------------------------

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Bits(uint32_t value, int count) {  // LSB first
    // Fewer than 8 bits are pending between calls, so the 64-bit accumulator has room for any
    // count up to 32. The value must have no bits set above `count`, as they would be mixed into
    // whatever is written next.
    acc_ |= static_cast<uint64_t>(value) << fill_;
    fill_ += count;
    while (fill_ >= 8) {
      out_.push_back(static_cast<uint8_t>(acc_));
      acc_ >>= 8;
      fill_ -= 8;
    }
  }
  void Code(uint32_t code, int length) {  // Huffman codes go MSB first
    uint32_t reversed = 0;
    // Turns the code round so that Bits, which sends the lowest bit first, emits its top bit
    // first: 110 goes in as 011.
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  // Pads the last byte with zero bits. The checksum that follows the compressed data has to start
  // on a whole byte.
  void Flush() {
    if (fill_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
    acc_ = 0;
    fill_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  int fill_ = 0;
};

// The fixed code of deflate for symbols 0 to 287. The letter A, 65, becomes 0x30 + 65 = 0x71 in 8
// bits; the end mark 256 becomes 0 in 7 bits.
void FixedLiteral(BitWriter& w, int symbol) {
  if (symbol < 144) w.Code(static_cast<uint32_t>(0x30 + symbol), 8);
  else if (symbol < 256) w.Code(static_cast<uint32_t>(0x190 + symbol - 144), 9);
  else if (symbol < 280) w.Code(static_cast<uint32_t>(symbol - 256), 7);
  else w.Code(static_cast<uint32_t>(0xC0 + symbol - 280), 8);
}

// Takes lengths 3 to 258 and distances from 1. Smaller values would run the searches below off the
// front of the tables.
void FixedMatch(BitWriter& w, int length, int distance) {
  int li = 28;
  while (kLengthBase[static_cast<size_t>(li)] > length) --li;
  // Searching down from the top gives length 258 its own symbol 285 and not the one before it plus
  // extra bits. Length 14 gives index 9, symbol 266, and the extra bit 1.
  FixedLiteral(w, 257 + li);
  w.Bits(static_cast<uint32_t>(length - kLengthBase[static_cast<size_t>(li)]), kLengthExtra[static_cast<size_t>(li)]);
  int di = 29;
  while (kDistBase[static_cast<size_t>(di)] > distance) --di;
  // The distance symbol is a Huffman code and goes through Code; the extra bits are a plain number
  // and go through Bits.
  w.Code(static_cast<uint32_t>(di), 5);
  w.Bits(static_cast<uint32_t>(distance - kDistBase[static_cast<size_t>(di)]), kDistExtra[static_cast<size_t>(di)]);
}

void DeflateStored(std::span<const uint8_t> data, std::vector<uint8_t>& out) {
  size_t pos = 0;
  // The loop body runs at least once, so empty input still yields the final block that a reader
  // needs. 70000 bytes become blocks of 65535 and 4465.
  do {
    const size_t n = std::min<size_t>(65535, data.size() - pos);
    const bool last = pos + n == data.size();
    // Holds the final flag and block type 0, padded to a byte. This works because a stored block
    // ends on a byte boundary, where the next one starts.
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    // The length is repeated with its bits inverted, which Stored compares on reading.
    out.push_back(static_cast<uint8_t>(~n));
    out.push_back(static_cast<uint8_t>(~n >> 8));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos), data.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < data.size());
}

void DeflateFast(std::span<const uint8_t> data, std::vector<uint8_t>& out) {
  constexpr int kWindow = 32768;
  constexpr int kHashBits = 15;
  constexpr int kMaxChain = 24;
  constexpr int kMaxMatch = 258;
  // head has the latest position for each hash value, and prev leads from a position to the one
  // before it with the same hash. prev is a ring over the window, so old links get overwritten; -1
  // ends a chain.
  std::vector<int32_t> head(size_t{1} << kHashBits, -1);
  std::vector<int32_t> prev(kWindow, -1);
  const auto size = static_cast<int32_t>(data.size());
  const uint8_t* d = data.data();
  auto hash = [d](int32_t i) {
    // Reads three bytes, so callers first check that i + 2 is inside the data.
    const uint32_t v = uint32_t{d[i]} | (uint32_t{d[i + 1]} << 8) | (uint32_t{d[i + 2]} << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  auto insert = [&](int32_t i) {
    const uint32_t h = hash(i);
    prev[static_cast<size_t>(i & (kWindow - 1))] = head[h];
    head[h] = i;
  };

  BitWriter w(out);
  w.Bits(1, 1);  // final block
  w.Bits(1, 2);  // fixed Huffman
  int32_t i = 0;
  while (i < size) {
    int bestLen = 0;
    int bestDist = 0;
    if (i + 2 < size) {
      int32_t cand = head[hash(i)];
      const int maxLen = std::min(kMaxMatch, static_cast<int>(size - i));
      // Stops at the end of the chain, beyond the window, or after 24 candidates. The last limit
      // bounds the time spent on repetitive data at the cost of some missed longer matches.
      for (int chain = 0; cand >= 0 && i - cand <= kWindow - 1 && chain < kMaxChain; ++chain) {
        // A candidate can beat the best only if it also agrees at offset bestLen, so this test
        // saves most full comparisons. The index stays inside the data because the search ends as
        // soon as bestLen reaches maxLen.
        if (d[cand + bestLen] == d[i + bestLen] && d[cand] == d[i]) {
          int len = 0;
          while (len < maxLen && d[cand + len] == d[i + len]) ++len;
          if (len > bestLen) {
            bestLen = len;
            bestDist = i - cand;
            if (len == maxLen) break;
          }
        }
        const int32_t next = prev[static_cast<size_t>(cand & (kWindow - 1))];
        if (next >= cand) break;  // the slot was reused by a newer position
        cand = next;
      }
    }
    // Deflate has no matches shorter than 3. A hash collision can leave such a short one here, and
    // it is then written as a literal.
    if (bestLen >= 3) {
      FixedMatch(w, bestLen, bestDist);
      const int32_t end = i + bestLen;
      // The positions inside the match are entered too, so that later matches can begin in the
      // middle of this one.
      for (; i < end; ++i) {
        if (i + 2 < size) insert(i);
      }
    } else {
      FixedLiteral(w, d[i]);
      if (i + 2 < size) insert(i);
      ++i;
    }
  }
  FixedLiteral(w, 256);
  w.Flush();
}

// Predicts from left (a), above (b) and above left (c), taking whichever is nearest to a + b - c.
// With 10, 20 and 15 the estimate is 15, so c wins. Ties go to a, then b; encoder and decoder must
// agree on that order.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// ---- reading ---------------------------------------------------------------------------

struct Huffman {
  // count[n] is the number of codes of n bits; symbol lists the symbols by code length and then by
  // value. That is enough for Decode, without storing the codes themselves.
  std::array<uint16_t, 16> count{};
  std::array<uint16_t, 320> symbol{};
};

// Builds canonical decoding tables; false for an over-subscribed code.
bool BuildHuffman(Huffman& h, const uint8_t* lengths, int n) {
  h.count.fill(0);
  // The lengths must not exceed 15, the last index of count.
  for (int s = 0; s < n; ++s) ++h.count[lengths[s]];
  if (h.count[0] == n) return true;  // no codes: fine unless a symbol is decoded
  // Counts the codes still free at each length. Three codes of one bit give 2 - 3 = -1 and are
  // refused. Codes left over are accepted; Decode returns -1 when it meets one.
  int left = 1;
  for (int len = 1; len < 16; ++len) {
    left <<= 1;
    left -= h.count[static_cast<size_t>(len)];
    if (left < 0) return false;
  }
  std::array<uint16_t, 16> offs{};
  // offs[n] is where the symbols of length n begin. Each placement below moves it on by one, which
  // keeps symbols of equal length in ascending order.
  for (int len = 1; len < 15; ++len) offs[static_cast<size_t>(len + 1)] = static_cast<uint16_t>(offs[static_cast<size_t>(len)] + h.count[static_cast<size_t>(len)]);
  for (int s = 0; s < n; ++s) {
    if (lengths[s] != 0) h.symbol[offs[lengths[s]]++] = static_cast<uint16_t>(s);
  }
  return true;
}

// Unpacks one deflate stream; meant for a single Run, after which Output and BytesUsed can be
// read. Running out of input sets error_, which stays set, so callers may read several fields
// before testing it.
class Inflater {
 public:
  Inflater(std::span<const uint8_t> in, size_t maxOutput) : in_(in), max_(maxOutput) {}

  bool Run() {
    int last = 0;
    do {
      last = Bits(1);
      const int type = Bits(2);
      // Stays false for block type 3, which matches none of the branches and so ends the run.
      bool ok = false;
      if (type == 0) ok = Stored();
      else if (type == 1) ok = Fixed();
      else if (type == 2) ok = Dynamic();
      if (!ok || error_) return false;
    } while (!last);
    return !error_;
  }
  // Bits fetches a byte only when it needs one, so at most 7 unused bits are left over and this is
  // the position just after the last deflate byte.
  size_t BytesUsed() const { return pos_; }
  std::vector<uint8_t>& Output() { return out_; }

 private:
  int Bits(int need) {
    // New bytes are added above the bits still held. Asking for 0 bits reads nothing and returns
    // 0, which is what the codes without extra bits rely on. When input runs out it also returns
    // 0, so that value means nothing while error_ is set.
    uint32_t val = bitBuf_;
    while (bitCount_ < need) {
      if (pos_ >= in_.size()) {
        error_ = true;
        return 0;
      }
      val |= uint32_t{in_[pos_++]} << bitCount_;
      bitCount_ += 8;
    }
    bitBuf_ = val >> need;
    bitCount_ -= need;
    return static_cast<int>(val & ((1u << need) - 1));
  }

  int Decode(const Huffman& h) {
    // Takes one bit at a time; first is the lowest code of the current length and index the place
    // of its symbol. With codes 0, 10 and 11, the bits 1 1 fail at length 1, then give code 3,
    // first 2, index 1, and so symbol[2].
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      code |= Bits(1);
      if (error_) return -1;
      const int count = h.count[static_cast<size_t>(len)];
      if (code - count < first) return h.symbol[static_cast<size_t>(index + (code - first))];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return -1;
  }

  bool Put(uint8_t b) {
    if (out_.size() >= max_) return false;
    out_.push_back(b);
    return true;
  }

  bool Stored() {
    // Drops the rest of the current byte, since the length of a stored block starts on a byte
    // boundary.
    bitBuf_ = 0;
    bitCount_ = 0;
    if (pos_ + 4 > in_.size()) return false;
    const unsigned len = in_[pos_] | (unsigned{in_[pos_ + 1]} << 8);
    const unsigned nlen = in_[pos_ + 2] | (unsigned{in_[pos_ + 3]} << 8);
    pos_ += 4;
    if (len != (~nlen & 0xFFFFu)) return false;
    if (pos_ + len > in_.size() || out_.size() + len > max_) return false;
    out_.insert(out_.end(), in_.begin() + static_cast<std::ptrdiff_t>(pos_), in_.begin() + static_cast<std::ptrdiff_t>(pos_ + len));
    pos_ += len;
    return true;
  }

  bool Codes(const Huffman& lit, const Huffman& dist) {
    for (;;) {
      const int sym = Decode(lit);
      if (sym < 0) return false;
      if (sym < 256) {
        if (!Put(static_cast<uint8_t>(sym))) return false;
      } else if (sym == 256) {
        return true;
      } else {
        const int li = sym - 257;
        // The fixed table can also decode symbols 286 and 287, which stand for no length.
        if (li >= 29) return false;
        const int len = kLengthBase[static_cast<size_t>(li)] + Bits(kLengthExtra[static_cast<size_t>(li)]);
        const int ds = Decode(dist);
        if (ds < 0 || ds >= 30) return false;
        const size_t dst = kDistBase[static_cast<size_t>(ds)] + static_cast<size_t>(Bits(kDistExtra[static_cast<size_t>(ds)]));
        // Also catches input that ran out while the extra bits were read. A distance may not reach
        // back before the start of the output.
        if (error_ || dst > out_.size() || out_.size() + static_cast<size_t>(len) > max_) return false;
        const size_t from = out_.size() - dst;
        // Copies byte by byte because source and target may overlap: distance 1 with length 5
        // repeats the last byte five times. It uses an index, as growing the vector may move its
        // contents.
        for (int k = 0; k < len; ++k) out_.push_back(out_[from + static_cast<size_t>(k)]);
      }
    }
  }

  bool Fixed() {
    std::array<uint8_t, 320> lengths{};
    for (int s = 0; s < 144; ++s) lengths[static_cast<size_t>(s)] = 8;
    for (int s = 144; s < 256; ++s) lengths[static_cast<size_t>(s)] = 9;
    for (int s = 256; s < 280; ++s) lengths[static_cast<size_t>(s)] = 7;
    for (int s = 280; s < 288; ++s) lengths[static_cast<size_t>(s)] = 8;
    Huffman lit, dist;
    // The result can be ignored, as these constant lengths fill the code space exactly: 24 * 4 +
    // 152 * 2 + 112 = 512, the number of 9-bit codes.
    BuildHuffman(lit, lengths.data(), 288);
    std::array<uint8_t, 30> dl{};
    // 30 of the 32 five-bit codes are assigned; the other two make Decode fail.
    dl.fill(5);
    BuildHuffman(dist, dl.data(), 30);
    return Codes(lit, dist);
  }

  bool Dynamic() {
    static constexpr std::array<uint8_t, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nlen = Bits(5) + 257;
    const int ndist = Bits(5) + 1;
    const int ncode = Bits(4) + 4;
    if (error_ || nlen > 286 || ndist > 30) return false;
    std::array<uint8_t, 320> lengths{};
    // The buffer first holds the lengths of the 19 length codes, stored in kOrder. Once lencode is
    // built it is reused from index 0, and at least 258 entries are written over it.
    for (int i = 0; i < ncode; ++i) lengths[kOrder[static_cast<size_t>(i)]] = static_cast<uint8_t>(Bits(3));
    Huffman lencode;
    if (!BuildHuffman(lencode, lengths.data(), 19)) return false;
    int index = 0;
    // The literal and distance lengths form one sequence, so a repeat may run from the first set
    // into the second.
    while (index < nlen + ndist) {
      int sym = Decode(lencode);
      if (sym < 0) return false;
      if (sym < 16) {
        lengths[static_cast<size_t>(index++)] = static_cast<uint8_t>(sym);
        continue;
      }
      uint8_t len = 0;
      int repeat = 0;
      if (sym == 16) {
        // Symbol 16 repeats the previous length, so it cannot come first.
        if (index == 0) return false;
        len = lengths[static_cast<size_t>(index - 1)];
        repeat = 3 + Bits(2);
      } else if (sym == 17) {
        repeat = 3 + Bits(3);
      } else {
        repeat = 11 + Bits(7);
      }
      if (index + repeat > nlen + ndist) return false;
      while (repeat-- > 0) lengths[static_cast<size_t>(index++)] = len;
    }
    // Without a code for the end mark 256 the block could never finish properly.
    if (lengths[256] == 0) return false;
    Huffman lit, dist;
    if (!BuildHuffman(lit, lengths.data(), nlen)) return false;
    if (!BuildHuffman(dist, lengths.data() + nlen, ndist)) return false;
    return Codes(lit, dist);
  }

  std::span<const uint8_t> in_;
  size_t max_;
  size_t pos_ = 0;
  uint32_t bitBuf_ = 0;
  int bitCount_ = 0;
  bool error_ = false;
  std::vector<uint8_t> out_;
};

}  // namespace

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc) {
  // Inverting on the way in and out lets a result be passed back as `crc` to continue over the
  // next piece of data.
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (uint8_t b : data) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(std::span<const uint8_t> data, uint32_t adler) {
  uint32_t a = adler & 0xFFFFu, b = adler >> 16;
  size_t i = 0;
  while (i < data.size()) {
    // 5552 bytes is the longest run for which b cannot overflow 32 bits, so the costly remainders
    // are taken once per run and not per byte.
    const size_t end = std::min(data.size(), i + 5552);
    for (; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521u;
    b %= 65521u;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data, PngDeflate mode) {
  std::vector<uint8_t> out;
  // Just an estimate to save reallocations; the stored figure allows 5 header bytes per block.
  out.reserve(mode == PngDeflate::Stored ? data.size() + data.size() / 65535 * 5 + 16 : data.size() / 3 + 64);
  out.push_back(0x78);
  out.push_back(0x01);
  if (mode == PngDeflate::Stored) DeflateStored(data, out);
  else DeflateFast(data, out);
  // The checksum is taken over the data before compression, which lets the reader verify its own
  // output.
  PutBe32(out, Adler32(data));
  return out;
}

std::optional<std::vector<uint8_t>> ZlibDecompress(std::span<const uint8_t> stream, size_t maxOutput) {
  // Two header bytes and a four-byte checksum are the least a stream can have.
  if (stream.size() < 6) return std::nullopt;
  const unsigned cmf = stream[0], flg = stream[1];
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20) != 0) return std::nullopt;
  // The Inflater also sees the checksum bytes; BytesUsed then tells where the compressed data
  // ended and the checksum begins.
  Inflater inflater(stream.subspan(2, stream.size() - 2), maxOutput);
  if (!inflater.Run()) return std::nullopt;
  const size_t end = 2 + inflater.BytesUsed();
  if (end + 4 != stream.size()) return std::nullopt;  // missing or trailing bytes
  std::vector<uint8_t>& out = inflater.Output();
  if (GetBe32(stream.data() + end) != Adler32(out)) return std::nullopt;
  return std::move(out);
}

std::vector<uint8_t> EncodePng(const ArtImage& image, PngDeflate mode) {
  // An empty image, or one whose buffer does not match its size, gives an empty file.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return {};
  }
  const size_t stride = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(image.height));
  std::vector<uint8_t> best(stride), trial(stride);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.rgba.data() + stride * static_cast<size_t>(y);
    const uint8_t* up = y > 0 ? row - stride : nullptr;
    // Filtering only helps a compressor, so stored rows go out as they are, with filter type 0.
    if (mode == PngDeflate::Stored) {
      raw.push_back(0);
      raw.insert(raw.end(), row, row + stride);
      continue;
    }
    // Pick the filter with the smallest sum of absolute signed residuals.
    uint64_t bestCost = UINT64_MAX;
    uint8_t bestType = 0;
    for (uint8_t type = 0; type < 5; ++type) {
      uint64_t cost = 0;
      for (size_t i = 0; i < stride; ++i) {
        // The byte 4 back is the same channel of the pixel to the left. Neighbours outside the
        // image count as 0, and the decoder assumes the same.
        const int a = i >= 4 ? row[i - 4] : 0;
        const int b = up ? up[i] : 0;
        const int c = (up && i >= 4) ? up[i - 4] : 0;
        int pred = 0;
        switch (type) {
          case 1: pred = a; break;
          case 2: pred = b; break;
          case 3: pred = (a + b) / 2; break;
          case 4: pred = Paeth(a, b, c); break;
          default: break;
        }
        const auto v = static_cast<uint8_t>(row[i] - pred);
        trial[i] = v;
        // Residuals wrap at 256, so 255 means -1 and costs 1, not 255.
        cost += static_cast<uint64_t>(v < 128 ? v : 256 - v);
      }
      if (cost < bestCost) {
        bestCost = cost;
        bestType = type;
        // Swapping keeps the winner without a copy; the next trial overwrites the other buffer
        // completely. On equal cost the lower filter type stays.
        best.swap(trial);
      }
    }
    raw.push_back(bestType);
    raw.insert(raw.end(), best.begin(), best.end());
  }

  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, static_cast<uint32_t>(image.width));
  PutBe32(ihdr, static_cast<uint32_t>(image.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bit, RGBA, deflate, adaptive filter, no interlace
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", ZlibCompress(raw, mode));
  PutChunk(out, "IEND", {});
  return out;
}

std::optional<ArtImage> DecodePng(std::span<const uint8_t> file) {
  if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin())) return std::nullopt;
  size_t pos = kSignature.size();
  uint32_t width = 0, height = 0;
  int channels = 0;
  bool haveHeader = false, haveEnd = false;
  std::vector<uint8_t> idat;
  while (pos < file.size()) {
    // 12 bytes are the length, type and CRC that even an empty chunk has.
    if (file.size() - pos < 12) return std::nullopt;
    const uint32_t len = GetBe32(file.data() + pos);
    // The test subtracts from what is left and does not add to pos, so a huge length cannot
    // overflow it.
    if (len > 0x7FFFFFFFu || file.size() - pos - 12 < len) return std::nullopt;
    const uint8_t* type = file.data() + pos + 4;
    const uint8_t* body = type + 4;
    if (GetBe32(body + len) != Crc32(std::span<const uint8_t>(type, len + 4))) return std::nullopt;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (haveHeader || len != 13) return std::nullopt;
      width = GetBe32(body);
      height = GetBe32(body + 4);
      const uint8_t depth = body[8], colorType = body[9];
      if (depth != 8 || (colorType != 6 && colorType != 2) || body[10] != 0 || body[11] != 0 || body[12] != 0) return std::nullopt;
      // Bounds the memory needed before anything is allocated: at most 2^26 pixels, so 16384 by
      // 4096 is just allowed.
      if (width == 0 || height == 0 || width > 16384 || height > 16384 || uint64_t{width} * height > (uint64_t{1} << 26)) return std::nullopt;
      channels = colorType == 6 ? 4 : 3;
      haveHeader = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (!haveHeader) return std::nullopt;
      // The compressed stream may be split over several chunks at any point, so it is joined
      // before unpacking.
      idat.insert(idat.end(), body, body + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      haveEnd = true;
      // Steps past the end chunk so that the test below can tell whether other bytes follow it.
      pos += 12 + len;
      break;
    } else if ((type[0] & 0x20) == 0) {
      return std::nullopt;  // unknown critical chunk
    }
    pos += 12 + len;
  }
  if (!haveHeader || !haveEnd || pos != file.size()) return std::nullopt;
  const size_t stride = size_t{width} * static_cast<size_t>(channels);
  // One filter byte per row plus its pixels. It serves as the output limit and as the exact size
  // required.
  const size_t expected = (stride + 1) * height;
  auto raw = ZlibDecompress(idat, expected);
  if (!raw || raw->size() != expected) return std::nullopt;

  ArtImage image(static_cast<int>(width), static_cast<int>(height));
  // The zeros stand for the row above the first one.
  std::vector<uint8_t> prevRow(stride, 0), row(stride);
  const auto bpp = static_cast<size_t>(channels);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = raw->data() + (stride + 1) * y;
    const uint8_t filter = src[0];
    if (filter > 4) return std::nullopt;
    for (size_t i = 0; i < stride; ++i) {
      // Reads bytes of this row that are already restored, so the loop has to run from left to
      // right.
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = prevRow[i];
      const int c = i >= bpp ? prevRow[i - bpp] : 0;
      int pred = 0;
      switch (filter) {
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: pred = Paeth(a, b, c); break;
        default: break;
      }
      row[i] = static_cast<uint8_t>(src[1 + i] + pred);
    }
    uint8_t* dst = image.Pixel(0, static_cast<int>(y));
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = row.data() + size_t{x} * bpp;
      dst[0] = p[0];
      dst[1] = p[1];
      dst[2] = p[2];
      // Images without an alpha channel become fully opaque.
      dst[3] = channels == 4 ? p[3] : 255;
      dst += 4;
    }
    // The restored row becomes the next one's upper neighbour. What is left in row is overwritten
    // before it is read.
    prevRow.swap(row);
  }
  return image;
}

}  // namespace content
