#include "draw/descendants_layout.h"

#include <algorithm>
#include <vector>

#include "draw/box_rows.h"
#include "draw/person_box.h"
#include "draw/tidy_tree.h"

namespace lin {

namespace {

constexpr double kMargin = 24;
constexpr double kAncestorGap = 14;

// The rows of ROOT's descendants, breadth first.
std::vector<BoxRow> descendant_rows(const FamilyTree& tree, int root,
                                    const ChartOptions& options) {
  std::vector<BoxRow> rows(1);
  rows[0].people = {root};
  rows[0].dashed = {false};
  rows[0].shades = {Shade::root};
  std::vector<bool> shown(tree.people.size(), false);
  std::vector<bool> expanded(tree.families.size(), false);
  std::vector<bool> repeated = {false};
  shown[root] = true;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int person = rows[k].people[0];
    const int generation = rows[k].generation;
    if (repeated[k]) continue;
    const TreePerson& p = tree.people[person];
    std::vector<int> box_of_family(p.families.size(), 0);
    for (std::size_t f = 0; f < p.families.size(); ++f) {
      const int partner = partner_in(tree.families[p.families[f]], person);
      if (partner == kNobody) continue;
      box_of_family[f] = static_cast<int>(rows[k].people.size());
      rows[k].people.push_back(partner);
      rows[k].dashed.push_back(shown[partner]);
      rows[k].shades.push_back(Shade::none);
      shown[partner] = true;
    }
    if (options.generations != 0 && generation + 1 >= options.generations) {
      continue;
    }
    for (std::size_t f = 0; f < p.families.size(); ++f) {
      const int family = p.families[f];
      if (expanded[family]) continue;
      expanded[family] = true;
      for (int child : tree.families[family].children) {
        BoxRow row;
        row.people = {child};
        row.dashed = {shown[child]};
        row.shades = {shade_for(options, generation + 1, true)};
        row.generation = generation + 1;
        repeated.push_back(shown[child]);
        shown[child] = true;
        rows[k].children.push_back(static_cast<int>(rows.size()));
        rows[k].parent_box.push_back(box_of_family[f]);
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

void finish(ChartLayout& layout, TextMeasure& measure) {
  // Everything moved right of the margin and under the heading.
  const Extent drawn = layout_extent(layout);
  const std::size_t first_text = layout.texts.size();
  const double heading = add_heading(layout, measure, layout.title, kMargin,
                                     std::max(drawn.right - drawn.left, 200.0));
  // The heading was added at the final place: move the rest, not it.
  ChartLayout moved = layout;
  moved.texts.resize(first_text);
  shift_layout(moved, kMargin - drawn.left, kMargin + heading - drawn.top);
  for (std::size_t k = first_text; k < layout.texts.size(); ++k) {
    moved.texts.push_back(layout.texts[k]);
  }
  const double width = std::max(drawn.right - drawn.left, 200.0);
  moved.width = width + 2 * kMargin;
  moved.height = kMargin + heading + (drawn.bottom - drawn.top) + kMargin;
  layout = std::move(moved);
}

}  // namespace

ChartLayout descendants_layout(const FamilyTree& tree, int root,
                               const ChartOptions& options,
                               TextMeasure& measure) {
  ChartLayout layout;
  layout.metrics = measure.metrics();
  layout.title = "Descendants of " + display_name(tree.people[root]);
  add_box_rows(layout, measure, tree, options,
               descendant_rows(tree, root, options), 0, 0);
  finish(layout, measure);
  return layout;
}

ChartLayout hourglass_layout(const FamilyTree& tree, int root,
                             const ChartOptions& options,
                             TextMeasure& measure) {
  ChartLayout layout;
  layout.metrics = measure.metrics();
  layout.title = "Ancestors and descendants of " + display_name(tree.people[root]);
  const double root_centre = add_box_rows(
      layout, measure, tree, options, descendant_rows(tree, root, options), 0,
      0);

  // The ancestors, each generation a row further up, parents over their
  // child.
  struct Slot {
    int person, generation;
    bool paternal, repeated;
  };
  std::vector<Slot> slots = {{root, 0, false, false}};
  std::vector<TidyNode> nodes(1);
  std::vector<bool> shown(tree.people.size(), false);
  shown[root] = true;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const Slot slot = slots[k];
    if (slot.generation + 1 >= options.generations) continue;
    const TreePerson& person = tree.people[slot.person];
    for (int parent : {person.father, person.mother}) {
      if (parent == kNobody) continue;
      const bool paternal =
          slot.generation == 0 ? parent == person.father : slot.paternal;
      nodes[k].children.push_back(static_cast<int>(slots.size()));
      slots.push_back({parent, slot.generation + 1, paternal, shown[parent]});
      nodes.emplace_back();
      shown[parent] = true;
    }
  }
  for (TidyNode& node : nodes) node.extent = kBoxWidth;
  const std::vector<double> centre =
      tidy_tree_positions(nodes, kAncestorGap, kAncestorGap);
  const double height = person_box_height(options, layout.metrics);
  const double shift = root_centre - centre[0];
  auto top_of = [&](int generation) {
    return -generation * (height + kRowGap);
  };
  for (std::size_t k = 1; k < slots.size(); ++k) {
    ChartBox box;
    box.x = shift + centre[k] - kBoxWidth / 2;
    box.y = top_of(slots[k].generation);
    box.width = kBoxWidth;
    box.height = height;
    box.person = slots[k].person;
    box.generation = slots[k].generation;
    box.shade = shade_for(options, slots[k].generation, slots[k].paternal);
    box.dashed = slots[k].repeated;
    add_person_box(layout, measure, tree, options, box);
  }
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const auto& parents = nodes[k].children;
    if (parents.empty()) continue;
    const double x = shift + centre[k];
    const double y = top_of(slots[k].generation);
    const double bus = y - kRowGap / 2;
    layout.lines.push_back({{{x, y}, {x, bus}}});
    double low = x, high = x;
    for (int parent : parents) {
      const double px = shift + centre[parent];
      low = std::min(low, px);
      high = std::max(high, px);
      layout.lines.push_back({{{px, bus}, {px, bus - kRowGap / 2}}});
    }
    if (high > low) layout.lines.push_back({{{low, bus}, {high, bus}}});
  }
  finish(layout, measure);
  return layout;
}

}  // namespace lin
