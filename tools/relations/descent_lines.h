// Lines of descent: the ancestries of two sides as one graph of individuals
// and the couples they descend from, and every common ancestor or couple
// from which a line runs down to each side, the two lines sharing no one but
// where they start.
#pragma once

#include <span>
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
// records, the two sets apart) from which one line of descent runs down to
// an individual of each side, the two lines sharing no one but the top, each
// top once, with its nearest such lines: the two nearest lines when they
// share no one, else the two of fewest generations in all. A couple counts
// as one: its members are common ancestors only through lines that do not
// meet in it (a half relation), and an ancestor reached only through a
// nearer common ancestor is none. No line passes through a BARRED individual
// or through a child that one of them has with one of their spouses. An
// individual of both sides leads nowhere. In no particular order. Each walk
// visits an individual once, so cycles in damaged data end; the time grows
// with the size of the two ancestries, and for each top whose nearest lines
// meet, with the part of them below it.
std::vector<CommonDescent> common_descents(const IndividualLinks& links,
                                           std::span<const int> first_side,
                                           std::span<const int> second_side,
                                           std::span<const int> barred);

}  // namespace lin
