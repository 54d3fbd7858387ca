// Lines of descent: the ancestries of two sides as one graph of individuals
// and the couples they descend from, and every common ancestor or couple
// from which a line runs down to each side, the two lines sharing no one but
// where they start.
#pragma once

#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

namespace lin {

struct IndividualLinks;

// One common ancestor or couple and its two lines of descent.
struct CommonDescent {
  // An individual, or links.count + the couple's number.
  int top = 0;
  // The generations from the top down to each side's individual: a couple
  // stands at its members' generation, a side's own individual at 0.
  int g1 = 0;
  int g2 = 0;
  // The individuals of each line, from the top's child down to the side's
  // individual; empty when the top is that individual.
  std::vector<int> first_line, second_line;
};

// The order of nearness of a link G1 and G2 generations below its common
// ancestor or couple: fewer from the nearer side, then from both, then from
// the first.
inline std::tuple<int, int, int> nearness(int g1, int g2) {
  return {std::min(g1, g2), g1 + g2, g1};
}

// Some individuals and all their ancestors, each once: a quick test of
// whether two sides can have any line in common.
struct AncestorSet {
  std::vector<char> in;  // by individual
  std::vector<int> list;
};
AncestorSet ancestor_set(const IndividualLinks& links,
                         std::span<const int> sources);

// True when some individual is in both sets.
bool share_anyone(const AncestorSet& a, const AncestorSet& b);

// Every common ancestor or couple of FIRST_SIDE and SECOND_SIDE (first
// records; one on both sides is no top) from which one line of descent runs
// down to an individual of each side, the two lines sharing no one but the top;
// each top once, in no particular order, with its nearest such lines (by
// nearness; when the nearest ways down from it meet, two others as near if
// there are), or else the two of fewest generations in all. A couple is one
// top: its members are tops only through lines that come up through different
// couples of theirs (a half relation), or as a side's own individual; an
// ancestor reached only through a nearer common ancestor is none. No line
// passes through a BARRED individual, through a child that one of them has with
// one of their spouses, or up to a couple of barred individuals alone. Each
// walk enters an individual once, so cycles in damaged data end; the time grows
// with the two ancestries, and for a top whose nearest lines meet, with the
// part of them below it. That last search is bounded: in a pedigree that meets
// itself over and over (hundreds of such tops between two people), the
// tops that could be nearest get their lines first, and those left when
// the bound is reached are left out.
std::vector<CommonDescent> common_descents(const IndividualLinks& links,
                                           std::span<const int> first_side,
                                           std::span<const int> second_side,
                                           std::span<const int> barred);

// What common_descents finds, and whether it is every top there is.
struct DescentSearch {
  std::vector<CommonDescent> found;
  bool complete = true;  // false when the bound left tops out
};
DescentSearch search_common_descents(const IndividualLinks& links,
                                     std::span<const int> first_side,
                                     std::span<const int> second_side,
                                     std::span<const int> barred);

}  // namespace lin
