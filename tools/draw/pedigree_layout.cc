#include "draw/pedigree_layout.h"

#include <algorithm>
#include <vector>

#include "draw/person_box.h"
#include "draw/tidy_tree.h"

namespace lin {

namespace {

constexpr double kMargin = 24;
constexpr double kColumnGap = 36;
constexpr double kSiblingGap = 6;
constexpr double kCousinGap = 14;

struct Slot {
  int person;
  int generation;
  bool paternal;  // on the father's side of the root
  bool repeated;
};

}  // namespace

ChartLayout pedigree_layout(const FamilyTree& tree, int root,
                            const ChartOptions& options,
                            TextMeasure& measure) {
  ChartLayout layout;
  layout.metrics = measure.metrics();
  layout.title = "Pedigree of " + display_name(tree.people[root]);

  // The ancestors breadth first, so that the first time someone is shown is
  // their nearest place in the chart.
  std::vector<Slot> slots = {{root, 0, false, false}};
  std::vector<TidyNode> nodes(1);
  std::vector<bool> shown(tree.people.size(), false);
  shown[root] = true;
  int deepest = 0;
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
      deepest = std::max(deepest, slot.generation + 1);
    }
  }

  const double box_height = person_box_height(options, layout.metrics);
  for (TidyNode& node : nodes) node.extent = box_height;
  const std::vector<double> centre =
      tidy_tree_positions(nodes, kSiblingGap, kCousinGap);

  const double columns_width =
      (deepest + 1) * kBoxWidth + deepest * kColumnGap;
  const double top = kMargin + add_heading(layout, measure, layout.title,
                                           kMargin, columns_width);
  double bottom = top;
  auto column_x = [&](int generation) {
    return kMargin + generation * (kBoxWidth + kColumnGap);
  };
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const Slot& slot = slots[k];
    ChartBox box;
    box.x = column_x(slot.generation);
    box.y = top + centre[k] - box_height / 2;
    box.width = kBoxWidth;
    box.height = box_height;
    box.person = slot.person;
    box.generation = slot.generation;
    box.shade = shade_for(options, slot.generation, slot.paternal);
    box.dashed = slot.repeated;
    add_person_box(layout, measure, tree, options, box);
    bottom = std::max(bottom, box.y + box_height);

    const auto& parents = nodes[k].children;
    if (parents.empty()) continue;
    const double y = top + centre[k];
    const double right = box.x + kBoxWidth;
    const double elbow = right + kColumnGap / 2;
    const double next = column_x(slot.generation + 1);
    for (int parent : parents) {
      const double py = top + centre[parent];
      layout.lines.push_back({{{right, y}, {elbow, y}, {elbow, py}, {next, py}}});
    }
  }
  layout.width = columns_width + 2 * kMargin;
  layout.height = bottom + kMargin;
  return layout;
}

}  // namespace lin
