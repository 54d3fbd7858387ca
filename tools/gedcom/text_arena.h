// Texts kept for as long as a model lives, packed in large blocks: copies
// of the short values (identifiers, joined lines) that must outlast the
// text they were read from.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace lin {

class TextArena {
 public:
  // A copy of TEXT that stays where it is while the arena lives.
  std::string_view keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > kBlock / 4) {
      blocks_.push_back(std::make_unique<char[]>(text.size()));
      char* own = blocks_.back().get();
      std::copy(text.begin(), text.end(), own);
      // A large text takes a block of its own, before the current one.
      if (blocks_.size() > 1) {
        std::swap(blocks_.back(), blocks_[blocks_.size() - 2]);
      }
      return {own, text.size()};
    }
    if (blocks_.empty() || left_ < text.size()) {
      blocks_.push_back(std::make_unique<char[]>(kBlock));
      left_ = kBlock;
    }
    char* at = blocks_.back().get() + (kBlock - left_);
    std::copy(text.begin(), text.end(), at);
    left_ -= text.size();
    return {at, text.size()};
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t left_ = 0;
};

}  // namespace lin
