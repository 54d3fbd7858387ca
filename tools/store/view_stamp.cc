#include "store/view_stamp.h"

#include <cstdint>

namespace lin {

namespace {

constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kPrime = 0x100000001b3ULL;

std::uint64_t fnv(std::uint64_t hash, std::string_view bytes) {
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kPrime;
  }
  return hash;
}

}  // namespace

std::string view_fingerprint(std::string_view individuals,
                             std::string_view places) {
  // The length first, so that no byte moved from one file to the other
  // keeps the fingerprint.
  char length[8];
  std::uint64_t n = individuals.size();
  for (char& c : length) {
    c = static_cast<char>(n & 0xff);
    n >>= 8;
  }
  std::uint64_t hash = fnv(kOffsetBasis, std::string_view(length, 8));
  hash = fnv(fnv(hash, individuals), places);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kDigits[hash & 0xf];
    hash >>= 4;
  }
  return out;
}

}  // namespace lin
