// Every chart on every awkward family: no two boxes, sectors or texts
// overlap, every text stays in its person's box or sector, and the chart
// holds the people it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "draw/descendants_layout.h"
#include "draw/draw_test_support.h"
#include "draw/fan_layout.h"
#include "draw/pedigree_layout.h"
#include "draw/relationship_layout.h"
#include "draw/svg_writer.h"

namespace lin {
namespace {

enum class Kind {
  pedigree,
  fan,
  circle,
  descendants,
  descendant_fan,
  hourglass
};

ChartLayout lay_out(Kind kind, const FamilyTree& tree, int root,
                    int generations, TextMeasure& measure) {
  ChartOptions o;
  o.generations = generations;
  o.ids = true;
  switch (kind) {
    case Kind::pedigree:
      return pedigree_layout(tree, root, o, measure);
    case Kind::fan:
      return fan_layout(tree, root, o, measure);
    case Kind::circle:
      o.circle = true;
      o.colour = Colouring::generation;
      return fan_layout(tree, root, o, measure);
    case Kind::descendants:
      return descendants_layout(tree, root, o, measure);
    case Kind::descendant_fan:
      return descendant_fan_layout(tree, root, o, measure);
    case Kind::hourglass:
      return hourglass_layout(tree, root, o, measure);
  }
  return {};
}

std::set<int> people_shown(const ChartLayout& layout) {
  std::set<int> people;
  for (const ChartBox& b : layout.boxes) people.insert(b.person);
  for (const ChartSector& s : layout.sectors) people.insert(s.person);
  return people;
}

// Where an end of a line lies on the edge of box B.
bool touches(const ChartBox& b, Point p, double tolerance = 0.01) {
  const bool within =
      p.x >= b.x - tolerance && p.x <= b.x + b.width + tolerance &&
      p.y >= b.y - tolerance && p.y <= b.y + b.height + tolerance;
  return within && (std::fabs(p.x - b.x) < tolerance ||
                    std::fabs(p.x - b.x - b.width) < tolerance ||
                    std::fabs(p.y - b.y) < tolerance ||
                    std::fabs(p.y - b.y - b.height) < tolerance);
}

bool on_segment(Point p, Point a, Point b, double tolerance = 0.01) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) < tolerance;
}

// Whether the segment from A to B runs through the inside of box X.
bool runs_through(const ChartBox& x, Point a, Point b) {
  const double inset = 0.5;
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - (x.x + inset), (x.x + x.width - inset) - a.x,
                      a.y - (x.y + inset), (x.y + x.height - inset) - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
    }
  }
  return t0 < t1;
}

bool partners(const FamilyTree& tree, int a, int b) {
  return std::any_of(tree.families.begin(), tree.families.end(),
                     [&](const TreeFamily& f) {
                       return (f.partner1 == a && f.partner2 == b) ||
                              (f.partner1 == b && f.partner2 == a);
                     });
}

// What the lines of a box chart say wrongly of couples and children: a line
// that joins two boxes of a row must join two partners; no line runs
// through a box, and no two cross; and the lines that come down to a person
// from a row above reach their parents' boxes only, and there no one's but
// their siblings'.
std::vector<std::string> family_line_faults(const ChartLayout& layout,
                                            const FamilyTree& tree) {
  std::vector<std::string> faults;
  const auto& boxes = layout.boxes;
  const auto& lines = layout.lines;
  auto name = [&](const ChartBox& b) {
    return display_name(tree.people[b.person]);
  };
  for (const ChartLine& l : lines) {
    for (std::size_t k = 0; k + 1 < l.points.size(); ++k) {
      for (const ChartBox& b : boxes) {
        if (runs_through(b, l.points[k], l.points[k + 1])) {
          faults.push_back("a line runs through the box of " + name(b));
        }
      }
    }
    for (const ChartBox& a : boxes) {
      for (const ChartBox& b : boxes) {
        if (&a != &b && a.y == b.y && touches(a, l.points.front()) &&
            touches(b, l.points.back()) &&
            !partners(tree, a.person, b.person)) {
          faults.push_back("a line joins " + name(a) + " and " + name(b) +
                           ", who are no couple");
        }
      }
    }
  }
  // Two lines that cross, rather than meet, tell nothing of who belongs to
  // whom.
  std::vector<std::pair<Point, Point>> segments;
  for (const ChartLine& l : lines) {
    for (std::size_t k = 0; k + 1 < l.points.size(); ++k) {
      segments.emplace_back(l.points[k], l.points[k + 1]);
    }
  }
  auto side = [](Point a, Point b, Point p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  };
  for (std::size_t i = 0; i < segments.size(); ++i) {
    for (std::size_t j = i + 1; j < segments.size(); ++j) {
      const auto [a, b] = segments[i];
      const auto [c, d] = segments[j];
      if (side(a, b, c) * side(a, b, d) < -1e-6 &&
          side(c, d, a) * side(c, d, b) < -1e-6) {
        faults.push_back("two lines cross");
      }
    }
  }
  // Lines drawn as one: an end of one on the other.
  std::vector<std::size_t> group(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) group[i] = i;
  auto find = [&](std::size_t i) {
    while (group[i] != i) i = group[i] = group[group[i]];
    return i;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = 0; j < lines.size(); ++j) {
      const auto& pts = lines[j].points;
      for (Point end : {lines[i].points.front(), lines[i].points.back()}) {
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
          if (on_segment(end, pts[k], pts[k + 1])) group[find(i)] = find(j);
        }
      }
    }
  }
  std::map<std::size_t, std::set<const ChartBox*>> touched;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (const ChartBox& b : boxes) {
      if (touches(b, lines[i].points.front()) ||
          touches(b, lines[i].points.back())) {
        touched[find(i)].insert(&b);
      }
    }
  }
  for (const auto& [drawing, reached] : touched) {
    for (const ChartBox* c : reached) {
      const TreePerson& p = tree.people[c->person];
      bool from_above = false;
      for (const ChartBox* b : reached) {
        if (b->y + b->height > c->y) continue;
        from_above = true;
        if (b->person != p.father && b->person != p.mother) {
          faults.push_back("the line down to " + name(*c) + " comes from " +
                           name(*b));
        }
      }
      for (const ChartBox* b : reached) {
        if (!from_above || b == c || b->y != c->y) continue;
        const TreePerson& q = tree.people[b->person];
        if (q.father != p.father || q.mother != p.mother) {
          faults.push_back("the line down to " + name(*c) + " also reaches " +
                           name(*b));
        }
      }
    }
  }
  return faults;
}

TEST(ChartLayouts, NothingOverlapsOnAwkwardFamilies) {
  const FamilyTree awkward = awkward_family();
  const FamilyTree ancestry = full_ancestry(999);
  // The awkward family's people by index: 8 is the cousins' child (whose
  // great-grandparents 0 and 1 stand twice in his pedigree), 0 the founder,
  // 9 the man married three times, 17 a daughter of a single father whose
  // mother raised him alone.
  struct Case {
    const char* what;
    Kind kind;
    const FamilyTree* tree;
    int root;
    int generations;
    std::size_t people;  // distinct people shown
  };
  const Case cases[] = {
      {"pedigree with collapse", Kind::pedigree, &awkward, 8, 4, 9},
      {"fan with collapse", Kind::fan, &awkward, 8, 4, 9},
      {"circle with collapse", Kind::circle, &awkward, 8, 4, 9},
      {"hourglass of the remarried", Kind::hourglass, &awkward, 9, 3, 10},
      {"descendants over remarriages", Kind::descendants, &awkward, 0, 0, 16},
      {"descendant fan", Kind::descendant_fan, &awkward, 0, 0, 10},
      {"single parents", Kind::pedigree, &awkward, 17, 3, 3},
      {"999 ancestors, pedigree", Kind::pedigree, &ancestry, 0, 10, 999},
      {"999 ancestors, fan", Kind::fan, &ancestry, 0, 10, 999},
      {"999 ancestors, circle", Kind::circle, &ancestry, 0, 10, 999},
      {"999 ancestors, hourglass", Kind::hourglass, &ancestry, 0, 6, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixedMeasure measure;
    const ChartLayout layout =
        lay_out(c.kind, *c.tree, c.root, c.generations, measure);
    EXPECT_EQ(geometry_faults(layout), std::vector<std::string>{});
    EXPECT_EQ(people_shown(layout).size(), c.people);
    // And the same on the SVG written from it.
    EXPECT_EQ(geometry_faults(layout_from_svg(chart_svg(layout)), 0.02),
              std::vector<std::string>{});
  }
}

TEST(ChartLayouts, EachCoupleIsJoinedAndEachChildHangsFromItsOwnCouple) {
  FixedMeasure measure;
  const FamilyTree awkward = awkward_family();
  const FamilyTree generated = generated_descendants(300);
  ChartOptions o;
  o.generations = 0;
  struct Case {
    const char* what;
    ChartLayout layout;
    const FamilyTree* tree;
  };
  ChartOptions three = o;
  three.generations = 3;
  // A man with four wives and one to three children by each.
  FamilyBuilder four;
  const int amos = four.person("Amos", "Quarmby", Sex::male);
  for (int wife = 1; wife <= 4; ++wife) {
    std::vector<int> children;
    for (int k = 0; k <= (wife - 1) % 3; ++k) {
      children.push_back(four.person("Child", "Quarmby"));
    }
    four.family(amos, four.person("Wife", std::to_string(wife)), children);
  }
  const Case cases[] = {
      {"descendants over remarriages",
       descendants_layout(awkward, 0, o, measure), &awkward},
      {"hourglass of the man married three times",
       hourglass_layout(awkward, 9, three, measure), &awkward},
      {"300 descendants, some married twice",
       descendants_layout(generated, 0, o, measure), &generated},
      {"four wives", descendants_layout(four.tree, amos, o, measure),
       &four.tree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(family_line_faults(c.layout, *c.tree),
              std::vector<std::string>{});
  }

  // Linus (9) married Philippa (10), Hester (13) and Jessamy (15), in that
  // order: he stands between the first two, the third beyond, and each
  // wife's box is joined to his by one line and to no one else's.
  for (const Case& c : {cases[0], cases[1]}) {
    SCOPED_TRACE(c.what);
    std::map<int, const ChartBox*> box;
    for (const ChartBox& b : c.layout.boxes) {
      if (!b.dashed) box[b.person] = &b;
    }
    ASSERT_EQ(box.count(9) + box.count(10) + box.count(13) + box.count(15), 4u);
    EXPECT_LT(box[10]->x, box[9]->x);
    EXPECT_LT(box[9]->x, box[13]->x);
    EXPECT_LT(box[13]->x, box[15]->x);
    for (int wife : {10, 13, 15}) {
      int joining = 0;
      for (const ChartLine& l : c.layout.lines) {
        const bool ends_on_both = (touches(*box[9], l.points.front()) &&
                                   touches(*box[wife], l.points.back())) ||
                                  (touches(*box[wife], l.points.front()) &&
                                   touches(*box[9], l.points.back()));
        if (ends_on_both) ++joining;
      }
      EXPECT_EQ(joining, 1) << wife;
    }
  }
}

TEST(ChartLayouts, FanRingsAreAsDeepAsTheirTextsNeed) {
  // 999 ancestors over 6, 8 and 10 generations, half and whole: every name
  // whole, and no ring with a band across it that no text reaches deeper
  // than two fifths of the ring (the outer rings of a large fan once grew
  // until their narrowest sector took a name, leaving hundreds of points
  // empty, and cut most of their names).
  FixedMeasure measure;
  const FamilyTree tree = full_ancestry(999);
  for (bool circle : {false, true}) {
    for (int generations : {6, 8, 10}) {
      SCOPED_TRACE(std::to_string(generations) +
                   (circle ? " generations, whole" : " generations, half"));
      ChartOptions o;
      o.generations = generations;
      o.circle = circle;
      const ChartLayout layout = fan_layout(tree, 0, o, measure);
      std::map<int, const ChartSector*> sector_of;
      for (const ChartSector& s : layout.sectors) sector_of[s.person] = &s;
      // The radii each ring's texts reach, by ring.
      std::map<int, std::vector<std::pair<double, double>>> reach;
      int whole = 0;
      for (const ChartText& t : layout.texts) {
        if (t.person < 0) continue;
        const ChartSector& s = *sector_of.at(t.person);
        double nearest = 1e300, furthest = 0;
        for (const Point& p : text_corners(t, layout.metrics)) {
          const double r = std::hypot(p.x - s.centre.x, p.y - s.centre.y);
          nearest = std::min(nearest, r);
          furthest = std::max(furthest, r);
        }
        reach[s.generation].push_back({nearest, furthest});
        if (t.face == FontFace::bold && !t.text.ends_with("\u2026")) ++whole;
      }
      EXPECT_EQ(whole, static_cast<int>(layout.sectors.size()));
      for (auto& [generation, spans] : reach) {
        if (generation == 0) continue;
        const ChartSector* ring = nullptr;
        for (const ChartSector& s : layout.sectors) {
          if (s.generation == generation) ring = &s;
        }
        std::sort(spans.begin(), spans.end());
        double reached = ring->inner, empty = 0;
        for (const auto& [from, to] : spans) {
          empty = std::max(empty, from - reached);
          reached = std::max(reached, to);
        }
        empty = std::max(empty, ring->outer - reached);
        const double depth = ring->outer - ring->inner;
        EXPECT_LE(empty, std::max(24.0, 0.4 * depth))
            << "ring " << generation << ", " << depth << " deep";
      }
    }
  }
}

TEST(ChartLayouts, RepeatedAncestorsAreDashed) {
  FixedMeasure measure;
  const FamilyTree tree = awkward_family();
  ChartOptions o;
  o.generations = 4;
  const ChartLayout layout = pedigree_layout(tree, 8, o, measure);
  int dashed = 0;
  for (const ChartBox& b : layout.boxes) {
    if (b.dashed) {
      ++dashed;
      EXPECT_TRUE(b.person == 0 || b.person == 1) << b.person;
    }
  }
  // The great-grandparents, shown over both cousins.
  EXPECT_EQ(dashed, 2);
}

TEST(ChartLayouts, DescendantsAreEachShownOnce) {
  FixedMeasure measure;
  const FamilyTree tree = generated_descendants(300);
  ChartOptions o;
  o.generations = 0;
  const ChartLayout layout = descendants_layout(tree, 0, o, measure);
  EXPECT_EQ(geometry_faults(layout), std::vector<std::string>{});
  int descendants = 0;
  for (const ChartBox& b : layout.boxes) {
    if (tree.people[b.person].surname == "Founder") ++descendants;
  }
  EXPECT_EQ(descendants, 300);
}

TEST(ChartLayouts, TwentyThousandDescendants) {
  FixedMeasure measure;
  const FamilyTree tree = generated_descendants(20000);
  ChartOptions o;
  o.generations = 0;
  const ChartLayout layout = descendants_layout(tree, 0, o, measure);
  // Every person is a descendant or a partner, each shown once.
  EXPECT_EQ(layout.boxes.size(), tree.people.size());
  EXPECT_EQ(geometry_faults(layout), std::vector<std::string>{});
  EXPECT_EQ(geometry_faults(layout_from_svg(chart_svg(layout)), 0.02),
            std::vector<std::string>{});
}

TEST(ChartLayouts, RelationshipLinesMeetAtTheCommonAncestors) {
  FixedMeasure measure;
  const FamilyTree tree = awkward_family();
  ChartOptions o;
  // Elias (6) and Verity (7) are first cousins through Tobias and Maud.
  const ChartLayout layout = relationship_layout(
      tree, 6, 7, {LinkKind::blood, 2, 2},
      {"Ashgrove, Elias is Tumbleston, Verity's First Cousin"}, o, measure);
  EXPECT_EQ(geometry_faults(layout), std::vector<std::string>{});
  EXPECT_EQ(people_shown(layout), (std::set<int>{0, 1, 2, 3, 6, 7}));
  // The couple side by side at the top, over everyone else.
  double couple_bottom = 0, others_top = 1e9;
  for (const ChartBox& b : layout.boxes) {
    if (b.person <= 1) {
      couple_bottom = std::max(couple_bottom, b.y + b.height);
    } else {
      others_top = std::min(others_top, b.y);
    }
  }
  EXPECT_LT(couple_bottom, others_top);
  bool words = false;
  for (const ChartText& t : layout.texts) {
    words = words || t.text.find("First Cousin") != std::string::npos;
  }
  EXPECT_TRUE(words);

  // Through a spouse: Sidony (4) is Greer's (3) sister-in-law through
  // Crispin (2), drawn beside him.
  const ChartLayout in_law =
      relationship_layout(tree, 4, 3, {LinkKind::through_first_spouse, 1, 1},
                          {"in-law"}, o, measure);
  EXPECT_EQ(geometry_faults(in_law), std::vector<std::string>{});
  EXPECT_EQ(people_shown(in_law), (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(ChartLayouts, LongNamesShrinkThenGetCut) {
  FixedMeasure measure;
  FamilyBuilder b;
  const int root = b.person(std::string(200, 'x'), "Longname", Sex::male);
  b.family(b.person("Short", "Father"), kNobody, {root});
  ChartOptions o;
  o.generations = 2;
  const ChartLayout layout = pedigree_layout(b.tree, root, o, measure);
  EXPECT_EQ(geometry_faults(layout), std::vector<std::string>{});
  bool cut = false;
  for (const ChartText& t : layout.texts) {
    if (t.person == root && t.text.ends_with("\u2026")) cut = true;
  }
  EXPECT_TRUE(cut);
}

TEST(GeometryFaults, FindsWhatOverlaps) {
  // The checks every chart test rests on, against planted faults.
  ChartLayout layout;
  layout.width = layout.height = 500;
  layout.boxes.push_back({10, 10, 100, 40, 0});
  layout.boxes.push_back({120, 10, 100, 40, 1});
  ChartText t;
  t.text = "Ann";
  t.origin = {20, 30};
  t.size = 10;
  t.width = 18;
  t.person = 0;
  layout.texts.push_back(t);
  EXPECT_EQ(geometry_faults(layout), std::vector<std::string>{});

  ChartLayout boxes = layout;
  boxes.boxes[1].x = 105;
  EXPECT_EQ(geometry_faults(boxes).size(), 1u);

  ChartLayout outside = layout;
  outside.texts[0].width = 95;  // past the box's right edge
  EXPECT_EQ(geometry_faults(outside).size(), 1u);

  // Turned a quarter up from its baseline, the text leaves its box at the
  // top and meets one turned the other way.
  ChartLayout turned = layout;
  turned.texts[0].angle = 1.5707963;
  turned.texts[0].width = 30;
  ChartText other = t;
  other.origin = {18, 12};
  other.angle = -1.5707963;
  other.person = -1;
  turned.texts.push_back(other);
  EXPECT_EQ(geometry_faults(turned).size(), 2u);
}

TEST(FitText, ShrinksThenCutsWithAnEllipsis) {
  FixedMeasure measure;  // 0.6 a character at one point
  struct Case {
    const char* what;
    const char* text;
    double width;
    std::string shown;
    double size;
  };
  const Case cases[] = {
      {"fits", "Ann Ash", 60, "Ann Ash", 10},
      {"shrinks", "Ann Ash", 21, "Ann Ash", 5},
      {"cut", "Ann Ashgrove", 20, "Ann Ash\u2026", 4},
      {"no blank before the ellipsis", "Ann Ashgrove", 10, "Ann\u2026", 4},
      {"nothing fits", "Ann", 2, "", 0},
      {"empty", "", 50, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FittedText f =
        fit_text(measure, c.text, FontFace::regular, 10, 4, c.width);
    EXPECT_EQ(f.text, c.shown);
    EXPECT_NEAR(f.size, c.size, 1e-9);
    EXPECT_LE(f.width, c.width + 1e-9);
  }
}

}  // namespace
}  // namespace lin
