#include "draw/draw_test_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <tuple>

#include "console/utf8.h"

namespace lin {

double FixedMeasure::width_at_one_point(std::string_view text, FontFace face) {
  const auto characters = static_cast<double>(utf8_character_count(text));
  return characters * (face == FontFace::bold ? 0.65 : 0.6);
}

int FamilyBuilder::person(const std::string& given, const std::string& surname,
                          Sex sex, const std::string& born,
                          const std::string& died) {
  TreePerson p;
  p.id = std::to_string(tree.people.size() + 1);
  p.given = given;
  p.surname = surname;
  p.name = surname + ", " + given;
  p.sex = sex;
  p.birth_date = born;
  p.death_date = died;
  if (!born.empty()) p.birth_place = "Hollin Cross";
  tree.people.push_back(p);
  return static_cast<int>(tree.people.size()) - 1;
}

int FamilyBuilder::family(int a, int b, const std::vector<int>& children) {
  const int f = static_cast<int>(tree.families.size());
  tree.families.push_back({a, b, children});
  for (int partner : {a, b}) {
    if (partner != kNobody) tree.people[partner].families.push_back(f);
  }
  for (int c : children) {
    tree.people[c].father = a;
    tree.people[c].mother = b;
  }
  return f;
}

FamilyTree full_ancestry(int people) {
  FamilyBuilder b;
  for (int n = 0; n < people; ++n) {
    b.person("Given" + std::to_string(n), "Surname" + std::to_string(n),
             n % 2 == 1 ? Sex::male : Sex::female,
             std::to_string(1 + n % 28) + " Mar " + std::to_string(1900 - n),
             std::to_string(1960 - n));
  }
  for (int n = 0; 2 * n + 2 < people; ++n) {
    b.family(2 * n + 1, 2 * n + 2, {n});
  }
  return b.tree;
}

FamilyTree generated_descendants(int descendants) {
  FamilyBuilder b;
  std::vector<int> queue = {b.person("Root", "Founder", Sex::male, "1700")};
  int made = 1;
  unsigned seed = 12345;
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (std::size_t k = 0; k < queue.size() && made < descendants; ++k) {
    const int parent = queue[k];
    const int couples = next(6) == 0 ? 2 : 1;
    for (int c = 0; c < couples && made < descendants; ++c) {
      const int partner = next(5) == 0
                              ? kNobody
                              : b.person("Partner" + std::to_string(made),
                                         "Outside", Sex::female);
      std::vector<int> children;
      const int count = 1 + static_cast<int>(next(5));
      for (int i = 0; i < count && made < descendants; ++i) {
        const int child = b.person("Child" + std::to_string(made), "Founder",
                                   i % 2 == 0 ? Sex::male : Sex::female,
                                   std::to_string(1720 + made % 200));
        children.push_back(child);
        queue.push_back(child);
        ++made;
      }
      b.family(parent, partner, children);
    }
  }
  return b.tree;
}

FamilyTree awkward_family() {
  FamilyBuilder b;
  // Generation 1: two couples.
  const int gf = b.person("Tobias", "Ashgrove", Sex::male, "1801", "1870");
  const int gm = b.person("Maud", "Ashgrove", Sex::female, "1805", "1880");
  // Generation 2: their two children, each married.
  const int son = b.person("Crispin", "Ashgrove", Sex::male, "1830");
  const int daughter = b.person("Greer", "Ashgrove", Sex::female, "1832");
  b.family(gf, gm, {son, daughter});
  const int wife = b.person("Sidony", "Whitethorn", Sex::female, "1833");
  const int husband = b.person("Clement", "Tumbleston", Sex::male, "1829");
  // Generation 3: first cousins who married each other.
  const int cousin1 = b.person("Elias", "Ashgrove", Sex::male, "1855");
  b.family(son, wife, {cousin1});
  const int cousin2 = b.person("Verity", "Tumbleston", Sex::female, "1857");
  b.family(husband, daughter, {cousin2});
  // Generation 4: their child, whose grandparents stand twice above.
  const int child = b.person("Bertram Augustus Fitzwilliam", "Tumbleston-Ashgrove",
                             Sex::male, "12 Mar 1880", "abt. 1950");
  b.family(cousin1, cousin2, {child});
  // A man married three times, with children by each wife, whose father
  // is recorded alone.
  const int linus = b.person("Linus", "Stavely", Sex::male, "1860");
  b.family(child, kNobody, {linus});
  const int philippa = b.person("Philippa", "Kittermaster", Sex::female);
  const int ann = b.person("Ann", "Stavely");
  const int bea = b.person("Bea", "Stavely");
  b.family(linus, philippa, {ann, bea});
  const int hester = b.person("Hester", "Yarwood", Sex::female);
  b.family(linus, hester, {b.person("Cyril", "Stavely")});
  b.family(linus, b.person("Jessamy", "Fallowes", Sex::female), {});
  // A single mother's son, and his daughter with no mother recorded.
  const int rufus = b.person("Rufus", "Hesketh", Sex::male);
  const int dora = b.person("Dora", "Hesketh", Sex::female);
  b.family(kNobody, b.person("Mabel", "Hesketh", Sex::female), {rufus});
  b.family(rufus, kNobody, {dora});
  return b.tree;
}

namespace {

struct Polygon {
  std::vector<Point> corners;  // convex, in order around it
  std::string what;
};

// Separating axes: two convex polygons overlap when no edge of either
// separates them (by more than TOLERANCE).
bool overlap(const Polygon& a, const Polygon& b, double tolerance) {
  for (const Polygon* p : {&a, &b}) {
    const auto& c = p->corners;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const Point e1 = c[i], e2 = c[(i + 1) % c.size()];
      const double nx = e2.y - e1.y, ny = e1.x - e2.x;
      const double length = std::hypot(nx, ny);
      if (length == 0) continue;
      double min_a = 1e300, max_a = -1e300, min_b = 1e300, max_b = -1e300;
      for (const Point& q : a.corners) {
        const double v = (q.x * nx + q.y * ny) / length;
        min_a = std::min(min_a, v);
        max_a = std::max(max_a, v);
      }
      for (const Point& q : b.corners) {
        const double v = (q.x * nx + q.y * ny) / length;
        min_b = std::min(min_b, v);
        max_b = std::max(max_b, v);
      }
      if (max_a <= min_b + tolerance || max_b <= min_a + tolerance) {
        return false;
      }
    }
  }
  return true;
}

// Pairs that overlap, found by sweeping the bounding boxes from left to
// right so that a chart of tens of thousands of shapes is checked quickly.
void overlapping_pairs(std::vector<Polygon> shapes, double tolerance,
                       std::vector<std::string>& faults) {
  struct Span {
    double left, right, top, bottom;
    std::size_t index;
  };
  std::vector<Span> spans;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    Span s{1e300, -1e300, 1e300, -1e300, i};
    for (const Point& p : shapes[i].corners) {
      s.left = std::min(s.left, p.x);
      s.right = std::max(s.right, p.x);
      s.top = std::min(s.top, p.y);
      s.bottom = std::max(s.bottom, p.y);
    }
    spans.push_back(s);
  }
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.left < b.left; });
  for (std::size_t i = 0; i < spans.size() && faults.size() < 20; ++i) {
    for (std::size_t j = i + 1; j < spans.size(); ++j) {
      if (spans[j].left >= spans[i].right - tolerance) break;
      if (spans[j].top >= spans[i].bottom - tolerance ||
          spans[i].top >= spans[j].bottom - tolerance) {
        continue;
      }
      const Polygon& a = shapes[spans[i].index];
      const Polygon& b = shapes[spans[j].index];
      if (overlap(a, b, tolerance)) {
        faults.push_back(a.what + " overlaps " + b.what);
      }
    }
  }
}

Polygon box_polygon(const ChartBox& b) {
  return {{{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height},
           {b.x, b.y + b.height}},
          "the box of person " + std::to_string(b.person)};
}

Polygon text_polygon(const ChartText& t, const FontMetrics& m) {
  return {text_corners(t, m), "the text \"" + t.text + "\""};
}

bool inside_box(const std::vector<Point>& corners, const ChartBox& b,
                double tolerance) {
  return std::all_of(corners.begin(), corners.end(), [&](const Point& p) {
    return p.x >= b.x - tolerance && p.x <= b.x + b.width + tolerance &&
           p.y >= b.y - tolerance && p.y <= b.y + b.height + tolerance;
  });
}

// Inside the ring sector: every corner within the radii and the angles,
// and the middle of every edge no nearer the centre than the inner radius
// (the one edge a straight text could bulge over).
bool inside_sector(const std::vector<Point>& corners, const ChartSector& s,
                   double tolerance) {
  auto within = [&](const Point& p, bool angle_too) {
    const double dx = p.x - s.centre.x, dy = s.centre.y - p.y;
    const double r = std::hypot(dx, dy);
    if (r > s.outer + tolerance || r < s.inner - tolerance) return false;
    if (!angle_too || s.end - s.start >= 2 * std::numbers::pi - 1e-9) {
      return true;
    }
    double a = std::atan2(dy, dx);
    while (a < s.start - 1e-9) a += 2 * std::numbers::pi;
    while (a > s.end + 1e-9) a -= 2 * std::numbers::pi;
    const double slack = r > 0 ? tolerance / r : 0;
    return a >= s.start - slack - 1e-9 && a <= s.end + slack + 1e-9;
  };
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point a = corners[i], b = corners[(i + 1) % corners.size()];
    if (!within(a, true)) return false;
    // Points along the edge, for the inner arc.
    for (int k = 1; k < 8; ++k) {
      const Point q = {a.x + (b.x - a.x) * k / 8, a.y + (b.y - a.y) * k / 8};
      if (!within(q, false)) return false;
    }
  }
  return true;
}

bool sectors_overlap(const ChartSector& a, const ChartSector& b,
                     double tolerance) {
  if (a.outer <= b.inner + tolerance || b.outer <= a.inner + tolerance) {
    return false;
  }
  return a.end > b.start + 1e-9 && b.end > a.start + 1e-9;
}

}  // namespace

std::vector<std::string> geometry_faults(const ChartLayout& layout,
                                         double tolerance) {
  std::vector<std::string> faults;
  std::vector<Polygon> boxes;
  for (const ChartBox& b : layout.boxes) boxes.push_back(box_polygon(b));
  overlapping_pairs(boxes, tolerance, faults);
  std::vector<Polygon> texts;
  for (const ChartText& t : layout.texts) {
    texts.push_back(text_polygon(t, layout.metrics));
  }
  overlapping_pairs(texts, tolerance, faults);

  // Sectors of one ring, by angle; rings apart by radius.
  std::vector<const ChartSector*> sectors;
  for (const ChartSector& s : layout.sectors) sectors.push_back(&s);
  std::sort(sectors.begin(), sectors.end(),
            [](const ChartSector* a, const ChartSector* b) {
              return std::tie(a->inner, a->start) < std::tie(b->inner, b->start);
            });
  for (std::size_t i = 0; i + 1 < sectors.size(); ++i) {
    for (std::size_t j = i + 1; j < sectors.size(); ++j) {
      if (sectors[j]->inner >= sectors[i]->outer) break;
      if (sectors_overlap(*sectors[i], *sectors[j], tolerance)) {
        faults.push_back("the sectors of persons " +
                         std::to_string(sectors[i]->person) + " and " +
                         std::to_string(sectors[j]->person) + " overlap");
      }
    }
  }

  // Each person's texts inside one of their boxes or sectors.
  std::vector<std::vector<const ChartBox*>> box_of(0);
  for (const ChartText& t : layout.texts) {
    const std::vector<Point> corners = text_corners(t, layout.metrics);
    for (const Point& p : corners) {
      if (p.x < -tolerance || p.y < -tolerance ||
          p.x > layout.width + tolerance || p.y > layout.height + tolerance) {
        faults.push_back("the text \"" + t.text + "\" leaves the page");
        break;
      }
    }
    if (t.person < 0) continue;
    bool inside = false;
    for (const ChartBox& b : layout.boxes) {
      if (b.person == t.person && inside_box(corners, b, tolerance)) {
        inside = true;
        break;
      }
    }
    for (const ChartSector& s : layout.sectors) {
      if (inside) break;
      if (s.person == t.person && inside_sector(corners, s, tolerance)) {
        inside = true;
      }
    }
    if (!inside && faults.size() < 40) {
      faults.push_back("the text \"" + t.text +
                       "\" is outside the box or sector of person " +
                       std::to_string(t.person));
    }
  }
  for (const ChartBox& b : layout.boxes) {
    if (b.x < -tolerance || b.y < -tolerance ||
        b.x + b.width > layout.width + tolerance ||
        b.y + b.height > layout.height + tolerance) {
      faults.push_back("the box of person " + std::to_string(b.person) +
                       " leaves the page");
    }
  }
  return faults;
}

ChartLayout layout_from_svg(const std::string& svg) {
  // chart_svg writes one element a line.
  auto attribute = [](const std::string& line, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + key.size();
    return line.substr(from, line.find('"', from) - from);
  };
  ChartLayout layout;
  std::size_t at = 0;
  while (at < svg.size()) {
    std::size_t end = svg.find('\n', at);
    if (end == std::string::npos) end = svg.size();
    const std::string line = svg.substr(at, end - at);
    at = end + 1;
    if (line.starts_with("<svg ")) {
      const std::string box = attribute(line, "viewBox");
      std::sscanf(box.c_str(), "0 0 %lf %lf", &layout.width, &layout.height);
    } else if (line.starts_with("<rect class=\"person")) {
      ChartBox b;
      b.x = std::stod(attribute(line, "x"));
      b.y = std::stod(attribute(line, "y"));
      b.width = std::stod(attribute(line, "width"));
      b.height = std::stod(attribute(line, "height"));
      layout.boxes.push_back(b);
    } else if (line.starts_with("<text")) {
      ChartText t;
      t.origin = {std::stod(attribute(line, "x")),
                  std::stod(attribute(line, "y"))};
      t.size = std::stod(attribute(line, "font-size"));
      t.width = std::stod(attribute(line, "textLength"));
      const std::string turn = attribute(line, "transform");
      double degrees = 0;
      if (std::sscanf(turn.c_str(), "rotate(%lf", &degrees) == 1) {
        t.angle = -degrees * std::numbers::pi / 180;
      }
      const std::size_t open = line.find('>');
      t.text = line.substr(open + 1, line.rfind("</text>") - open - 1);
      layout.texts.push_back(t);
    }
  }
  return layout;
}

}  // namespace lin
