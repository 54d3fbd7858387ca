// Every chart on every awkward family: no two boxes, sectors or texts
// overlap, every text stays in its person's box or sector, and the chart
// holds the people it should.
#include <gtest/gtest.h>

#include <set>

#include "draw/descendants_layout.h"
#include "draw/draw_test_support.h"
#include "draw/fan_layout.h"
#include "draw/pedigree_layout.h"
#include "draw/relationship_layout.h"
#include "draw/svg_writer.h"

namespace lin {
namespace {

enum class Kind { pedigree, fan, circle, descendants, descendant_fan, hourglass };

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
  const ChartLayout in_law = relationship_layout(
      tree, 4, 3, {LinkKind::through_first_spouse, 1, 1}, {"in-law"}, o,
      measure);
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
