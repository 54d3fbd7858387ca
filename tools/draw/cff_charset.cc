#include "draw/cff_charset.h"

#include <cstdint>

namespace lin {

namespace {

// A bounded reader of big-endian numbers: every read past the end fails
// the whole read rather than reading beyond it.
struct Bytes {
  std::string_view data;
  std::size_t at = 0;
  bool failed = false;

  unsigned byte() {
    if (at >= data.size()) {
      failed = true;
      return 0;
    }
    return static_cast<unsigned char>(data[at++]);
  }
  unsigned number(unsigned size) {
    unsigned value = 0;
    for (unsigned k = 0; k < size; ++k) value = (value << 8) | byte();
    return value;
  }
};

// Past an INDEX: its count, the size of its offsets, its offsets and its
// data. The first entry's span into FIRST when asked for.
bool skip_index(Bytes& b, std::string_view* first = nullptr) {
  const unsigned count = b.number(2);
  if (count == 0) return !b.failed;
  const unsigned size = b.byte();
  if (size < 1 || size > 4) return false;
  const std::size_t offsets = b.at;
  std::vector<unsigned> offset(count + 1);
  for (unsigned k = 0; k <= count; ++k) offset[k] = b.number(size);
  if (b.failed || offset[0] != 1) return false;
  const std::size_t data = offsets + (count + 1) * std::size_t{size} - 1;
  if (offset[count] < offset[0] || data + offset[count] > b.data.size()) {
    return false;
  }
  if (first != nullptr) {
    if (offset[1] < offset[0] || offset[1] > offset[count]) return false;
    *first = b.data.substr(data + offset[0], offset[1] - offset[0]);
  }
  b.at = data + offset[count];
  return true;
}

// What the top dictionary says of the charset.
struct TopDict {
  bool cid_keyed = false;  // it has the ROS operator
  long charset = 0;        // its offset, or 0 to 2 for a predefined one
};

std::optional<TopDict> read_top_dict(std::string_view dict) {
  TopDict top;
  Bytes b{dict};
  long last = 0;  // the last integer operand
  while (b.at < dict.size()) {
    const unsigned v = b.byte();
    if (v == 12) {
      if (b.byte() == 30) top.cid_keyed = true;
    } else if (v <= 21) {
      if (v == 15) top.charset = last;
    } else if (v == 28) {
      last = static_cast<std::int16_t>(b.number(2));
    } else if (v == 29) {
      last = static_cast<std::int32_t>(b.number(4));
    } else if (v == 30) {
      // A real number: nibbles up to one of 0xf.
      for (;;) {
        const unsigned n = b.byte();
        if (b.failed || (n & 0x0f) == 0x0f || (n >> 4) == 0x0f) break;
      }
    } else if (v >= 32 && v <= 246) {
      last = static_cast<long>(v) - 139;
    } else if (v >= 247 && v <= 250) {
      last = (static_cast<long>(v) - 247) * 256 + b.byte() + 108;
    } else if (v >= 251 && v <= 254) {
      last = -(static_cast<long>(v) - 251) * 256 - b.byte() - 108;
    }
    if (b.failed) return std::nullopt;
  }
  return top;
}

}  // namespace

std::optional<std::vector<unsigned>> cff_glyph_codes(std::string_view cff,
                                                     unsigned glyphs) {
  std::vector<unsigned> codes(glyphs);
  for (unsigned g = 0; g < glyphs; ++g) codes[g] = g;
  Bytes b{cff};
  if (b.byte() != 1) return std::nullopt;  // only CFF version 1
  b.byte();
  const unsigned header = b.byte();
  b.at = header;
  std::string_view dict;
  if (!skip_index(b) || !skip_index(b, &dict)) return std::nullopt;
  const std::optional<TopDict> top = read_top_dict(dict);
  if (!top) return std::nullopt;
  if (!top->cid_keyed) return codes;
  // A font keyed by CIDs has a charset of its own, from glyph 1 on (glyph
  // 0 is CID 0).
  if (top->charset <= 2 ||
      static_cast<std::size_t>(top->charset) >= cff.size()) {
    return std::nullopt;
  }
  b.at = static_cast<std::size_t>(top->charset);
  const unsigned format = b.byte();
  unsigned g = 1;
  if (format == 0) {
    for (; g < glyphs && !b.failed; ++g) codes[g] = b.number(2);
  } else if (format == 1 || format == 2) {
    while (g < glyphs && !b.failed) {
      const unsigned first = b.number(2);
      const unsigned left = b.number(format == 1 ? 1 : 2);
      for (unsigned k = 0; k <= left && g < glyphs; ++k) codes[g++] = first + k;
    }
  } else {
    return std::nullopt;
  }
  if (b.failed) return std::nullopt;
  return codes;
}

}  // namespace lin
