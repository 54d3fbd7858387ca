#include "draw/draw_command.h"

#include <filesystem>
#include <optional>
#include <set>

#include "console/command_line.h"
#include "console/cp437.h"
#include "console/fatal_error.h"
#include "console/message_text.h"
#include "console/text.h"
#include "db/database.h"
#include "db/person_record.h"
#include "draw/chart_files_tree.h"
#include "draw/chart_pdf.h"
#include "draw/chart_png.h"
#include "draw/descendants_layout.h"
#include "draw/fan_layout.h"
#include "draw/output_file.h"
#include "draw/pedigree_layout.h"
#include "draw/relationship_layout.h"
#include "draw/store_tree.h"
#include "draw/svg_writer.h"
#include "draw/text_shaper.h"
#include "relate/relation_words.h"
#include "relate/relationship_search.h"
#include "relations/graph_relations.h"
#include "relations/individual_links.h"
#include "relations/kinship_names.h"
#include "relations/kinship_search.h"
#include "report_cli/command_database.h"
#include "report_cli/person_lookup.h"
#include "report_cli/store_person_lookup.h"
#include "state.h"
#include "store/store.h"
#include "store/transaction.h"
#include "store/view_map.h"

namespace lin {

namespace {

constexpr const char* kProgram = "lineacle-draw";

enum class Chart { pedigree, fan, descendants, descendant_fan, hourglass,
                   relationship };
enum class Format { svg, pdf, png };

struct ChartName {
  const char* name;
  Chart chart;
  int people;
  int least, most;     // generations allowed; most 0: no limit
  int generations;     // by default; 0: all
};

constexpr ChartName kCharts[] = {
    {"pedigree", Chart::pedigree, 1, 2, 10, 5},
    {"fan", Chart::fan, 1, 2, 10, 5},
    {"descendants", Chart::descendants, 1, 1, 0, 0},
    {"descendant-fan", Chart::descendant_fan, 1, 2, 0, 4},
    {"hourglass", Chart::hourglass, 1, 2, 10, 3},
    {"relationship", Chart::relationship, 2, 0, 0, 0},
};

struct PaperName {
  const char* name;
  Paper paper;
};

constexpr PaperName kPapers[] = {
    {"a4", {595.28, 841.89}},   {"a3", {841.89, 1190.55}},
    {"a2", {1190.55, 1683.78}}, {"letter", {612, 792}},
    {"legal", {612, 1008}},     {"tabloid", {792, 1224}},
};

struct Options {
  const ChartName* chart = nullptr;
  std::vector<std::string> people;
  std::optional<std::string> generations;
  std::optional<std::string> output;
  std::optional<std::string> paper;
  std::optional<std::string> colour;
  bool poster = false;
  bool circle = false;
  bool ids = false;
  std::string db = ".";
};

// A bad value: one line and status 2, without the usage that a mistyped
// command gets.
struct BadValue {
  std::string message;
};

Options parse(const std::vector<std::string>& args) {
  Options o;
  ArgumentReader r(args);
  auto non_empty = [&](const char* option) {
    std::string value = r.value();
    if (value.empty()) {
      throw UsageError{std::string(option) + " needs a value, not an empty text"};
    }
    return value;
  };
  while (r.next()) {
    const std::string& a = r.arg();
    if (r.is("--generations") || r.is("-g")) {
      o.generations = r.value();
    } else if (r.is("-o") || r.is("--output")) {
      o.output = non_empty("-o");
    } else if (r.is("--db")) {
      o.db = non_empty("--db");
    } else if (r.is("--paper")) {
      o.paper = non_empty("--paper");
    } else if (r.is("--colour") || r.is("--color")) {
      o.colour = non_empty("--colour");
    } else if (r.is("--poster")) {
      o.poster = true;
    } else if (r.is("--circle")) {
      o.circle = true;
    } else if (r.is("--ids")) {
      o.ids = true;
    } else if (r.is_option()) {
      throw UsageError{"unknown option " + a};
    } else if (o.chart == nullptr) {
      for (const auto& c : kCharts) {
        if (a == c.name) o.chart = &c;
      }
      if (o.chart == nullptr) throw UsageError{"unknown chart " + a};
    } else {
      o.people.push_back(a);
    }
  }
  if (o.chart == nullptr) throw UsageError{"which chart?"};
  if (static_cast<int>(o.people.size()) != o.chart->people) {
    throw UsageError{std::string(o.chart->name) +
                     (o.chart->people == 1 ? " takes one person"
                                           : " takes two people")};
  }
  if (!o.output) throw UsageError{"no output file: give -o FILE"};
  return o;
}

Format format_of(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  const std::string ext =
      dot == std::string::npos || (slash != std::string::npos && dot < slash)
          ? ""
          : to_ascii_lower(path.substr(dot));
  if (ext == ".svg") return Format::svg;
  if (ext == ".pdf") return Format::pdf;
  if (ext == ".png") return Format::png;
  throw BadValue{"the output file " + escaped_for_message(path) +
                 " must end in .svg, .pdf or .png"};
}

int generations_of(const Options& o) {
  const ChartName& c = *o.chart;
  if (!o.generations) return c.generations;
  const std::string& g = *o.generations;
  if (g == "all" && c.most == 0) return 0;
  const bool number = !g.empty() && g.size() <= 4 && all_digits(g);
  const int n = number ? std::stoi(g) : -1;
  if (c.chart == Chart::relationship) {
    throw BadValue{"--generations is not for the relationship chart"};
  }
  if (n < c.least || (c.most != 0 && n > c.most)) {
    const std::string range =
        c.most != 0 ? std::to_string(c.least) + " to " + std::to_string(c.most)
                    : std::to_string(c.least) + " or more, or all";
    throw BadValue{"--generations for " + std::string(c.name) + " is " +
                   range + ", not " + escaped_for_message(g)};
  }
  return n;
}

ChartOptions chart_options(const Options& o) {
  ChartOptions options;
  options.generations = generations_of(o);
  options.ids = o.ids;
  const bool fan = o.chart->chart == Chart::fan ||
                   o.chart->chart == Chart::descendant_fan;
  if (o.circle && !fan) throw BadValue{"--circle is for the fan charts"};
  options.circle = o.circle;
  if (o.colour) {
    if (*o.colour == "mono") {
      options.colour = Colouring::mono;
    } else if (*o.colour == "line") {
      options.colour = Colouring::line;
    } else if (*o.colour == "generation") {
      options.colour = Colouring::generation;
    } else {
      throw BadValue{"--colour is mono, line or generation, not " +
                     escaped_for_message(*o.colour)};
    }
  }
  return options;
}

PageSetup page_setup(const Options& o, Format format) {
  PageSetup setup;
  setup.poster = o.poster;
  if ((o.poster || o.paper) && format != Format::pdf) {
    throw BadValue{std::string(o.poster ? "--poster" : "--paper") +
                   " is for a PDF file"};
  }
  if (o.paper) {
    bool known = false;
    for (const PaperName& p : kPapers) {
      if (to_ascii_lower(*o.paper) == p.name) {
        setup.paper = p.paper;
        known = true;
      }
    }
    if (!known) {
      throw BadValue{"--paper is a4, a3, a2, letter, legal or tabloid, not " +
                     escaped_for_message(*o.paper)};
    }
  } else if (o.poster) {
    setup.paper = kPapers[0].paper;
  }
  return setup;
}

LinkKind link_kind(Kinship kind) {
  switch (kind) {
    case Kinship::spouse:
      return LinkKind::spouse;
    case Kinship::blood:
      return LinkKind::blood;
    case Kinship::step_parent:
    case Kinship::spouse_of_relative:
      return LinkKind::through_first_spouse;
    case Kinship::step_child:
    case Kinship::relative_of_spouse:
      return LinkKind::through_second_spouse;
    case Kinship::in_law_of_in_law:
      return LinkKind::through_both_spouses;
  }
  return LinkKind::none;
}

std::string name_text(State& s, int record) {
  return cp437_to_utf8(s.people.person_name[record]);
}

// The records the operands name, in their order; empty, with the message,
// when one names no individual or both name the same.
std::vector<int> chosen_records(State& s, const Options& o, std::FILE* err) {
  std::vector<int> records;
  for (const std::string& text : o.people) {
    const int record = resolve_person(s, kProgram, text, err);
    if (record == 0) return {};
    records.push_back(record);
  }
  if (records.size() == 2 &&
      first_record(s, records[0]) == first_record(s, records[1])) {
    std::fprintf(err, "%s: the same individual twice\n", kProgram);
    return {};
  }
  return records;
}

// The relationship chart of the two RECORDS: the words and the nearest link
// of the full relationship search.
ChartLayout relationship_chart(State& s, const ChartFilesTree& family,
                               const std::vector<int>& records,
                               const ChartOptions& options, TextMeasure& text) {
  const IndividualLinks links = individual_links(s);
  const int first = links.first[records[0]];
  const int second = links.first[records[1]];
  const std::vector<FoundRelation> found = find_relations(links, first, second);
  const std::string name1 = name_text(s, first);
  const std::string name2 = name_text(s, second);
  std::vector<std::string> words;
  RelationshipLink link;
  if (found.empty()) {
    words.push_back(name1 + " and " + name2 + " are not related");
  } else {
    const char sex1 = read_person_record(s, first).sex();
    const char sex2 = read_person_record(s, second).sex();
    words.push_back(
        name1 + " is " + name2 + "'s " +
        cp437_to_utf8(name_kinship(s.relation_words, found[0], sex1)));
    words.push_back(name2 + " is " + name1 + "'s " +
                    cp437_to_utf8(name_kinship(s.relation_words,
                                               reversed(found[0]), sex2)));
    link = {link_kind(found[0].kind), found[0].g1, found[0].g2};
  }
  return relationship_layout(family.tree, family.person_of_record[first],
                             family.person_of_record[second], link, words,
                             options, text);
}

ChartLayout chart_layout(State& s, const Options& o,
                         const ChartFilesTree& family,
                         const std::vector<int>& records,
                         const ChartOptions& options, TextMeasure& text) {
  const FamilyTree& tree = family.tree;
  const int root = family.person_of_record[records[0]];
  switch (o.chart->chart) {
    case Chart::pedigree:
      return pedigree_layout(tree, root, options, text);
    case Chart::fan:
      return fan_layout(tree, root, options, text);
    case Chart::descendants:
      return descendants_layout(tree, root, options, text);
    case Chart::descendant_fan:
      return descendant_fan_layout(tree, root, options, text);
    case Chart::hourglass:
      return hourglass_layout(tree, root, options, text);
    case Chart::relationship:
      return relationship_chart(s, family, records, options, text);
  }
  return ChartLayout();
}

// The chart in FORMAT written to OUTPUT: 0, or 1 after one line on ERR.
int write_chart(const ChartLayout& layout, Format format,
                const PageSetup& setup, TextShaper& text,
                const std::string& output, std::FILE* err) {
  std::string bytes;
  switch (format) {
    case Format::svg:
      bytes = chart_svg(layout);
      break;
    case Format::pdf:
      bytes = chart_pdf(layout, setup, text);
      break;
    case Format::png:
      bytes = chart_png(layout, text);
      break;
  }
  const std::string problem = write_chart_file(output, bytes);
  if (!problem.empty()) {
    std::fprintf(err, "%s: %s\n", kProgram,
                 escaped_for_message(problem).c_str());
    return 1;
  }
  return 0;
}

// A record number of the chart view, as the store's lookup reads one.
bool is_view_number(const std::string& text) {
  return !text.empty() && text.size() <= 4 && all_digits(text);
}

// The relationship chart of FIRST and SECOND over the whole store: the
// words and the lines of the nearest relation the full search finds.
ChartLayout store_relationship_chart(StoreTreeReader& reader, RecordId first,
                                     RecordId second,
                                     const ChartOptions& options,
                                     TextMeasure& text) {
  const GraphSearch search =
      search_relations(reader.graph(), first, second);
  const int one = reader.person(first);
  const int two = reader.person(second);
  reader.add_partners(first);
  reader.add_partners(second);
  const std::string name1 = display_name(reader.tree().people[one]);
  const std::string name2 = display_name(reader.tree().people[two]);
  std::vector<std::string> words;
  RelationshipLink link;
  if (search.relations.empty()) {
    words.push_back(name1 + " and " + name2 + " are not related");
  } else {
    const GraphRelation& nearest = search.relations[0];
    reader.add_line(nearest.lines.top, nearest.lines.first_line);
    reader.add_line(nearest.lines.top, nearest.lines.second_line);
    RelationWords relation_words;
    const FoundRelation& found = nearest.relation;
    words.push_back(name1 + " is " + name2 + "'s " +
                    cp437_to_utf8(name_kinship(
                        relation_words, found, reader.graph().sex_of(first))));
    words.push_back(name2 + " is " + name1 + "'s " +
                    cp437_to_utf8(name_kinship(relation_words,
                                               reversed(found),
                                               reader.graph().sex_of(second))));
    link = {link_kind(found.kind), found.g1, found.g2};
  }
  return relationship_layout(reader.tree(), one, two, link, words, options,
                             text);
}

// The chart of the people O names, read from the family store at PATH:
// the exit status, or nullopt when a person is given by a record number of
// the chart view and the store has no record map of the view to find them
// by (the chart files then answer, as without a store).
std::optional<int> draw_from_store(const std::string& path, const Options& o,
                                   const ChartOptions& options,
                                   const PageSetup& setup, Format format,
                                   std::FILE* err) {
  Store store(path, {.create = false, .read_only = true, .map_file = true});
  ReadTransaction snapshot(store);
  const bool view_map = person_of_view_record(store, 1) != 0;
  for (const std::string& text : o.people) {
    if (is_view_number(text) && !view_map) return std::nullopt;
  }
  std::vector<RecordId> ids;
  for (const std::string& text : o.people) {
    const RecordId id = resolve_store_person(store, kProgram, text, err);
    if (id == 0) return 1;
    ids.push_back(id);
  }
  if (ids.size() == 2 && ids[0] == ids[1]) {
    std::fprintf(err, "%s: the same individual twice\n", kProgram);
    return 1;
  }

  StoreTreeReader reader(store);
  TextShaper text;
  const int g = options.generations;
  const FamilyTree& tree = reader.tree();
  ChartLayout layout;
  switch (o.chart->chart) {
    case Chart::pedigree:
      reader.add_ancestors(ids[0], g);
      layout = pedigree_layout(tree, reader.person(ids[0]), options, text);
      break;
    case Chart::fan:
      reader.add_ancestors(ids[0], g);
      layout = fan_layout(tree, reader.person(ids[0]), options, text);
      break;
    case Chart::descendants:
      reader.add_descendants(ids[0], g);
      layout = descendants_layout(tree, reader.person(ids[0]), options, text);
      break;
    case Chart::descendant_fan:
      reader.add_descendants(ids[0], g);
      layout =
          descendant_fan_layout(tree, reader.person(ids[0]), options, text);
      break;
    case Chart::hourglass:
      reader.add_descendants(ids[0], g);
      reader.add_ancestors(ids[0], g);
      layout = hourglass_layout(tree, reader.person(ids[0]), options, text);
      break;
    case Chart::relationship:
      layout = store_relationship_chart(reader, ids[0], ids[1], options, text);
      break;
  }
  return write_chart(layout, format, setup, text, *o.output, err);
}

int run(Platform& platform, const Options& o, std::FILE* err) {
  const std::string& output = *o.output;
  if (is_database_file(output, o.db)) {
    std::fprintf(err, "%s: %s is a file of the family database\n", kProgram,
                 escaped_for_message(output).c_str());
    return 1;
  }
  const Format format = format_of(output);
  const ChartOptions options = chart_options(o);
  const PageSetup setup = page_setup(o, format);

  // The whole family when the folder keeps it.
  const std::string tree_path = store_path(o.db);
  std::error_code no_store;
  if (std::filesystem::exists(tree_path, no_store)) {
    if (auto status = draw_from_store(tree_path, o, options, setup, format,
                                      err)) {
      return *status;
    }
  }

  if (!check_database_for_command(kProgram, o.db, err)) return 1;
  State s(platform);
  s.settings.base_name = database_base(o.db);
  load_database(s);
  if (s.people.person_count == 0) {
    std::fprintf(
        err, "%s: the family database %s is empty\n", kProgram,
        escaped_for_message(individuals_file_name(s.settings.base_name))
            .c_str());
    return 1;
  }
  const std::vector<int> records = chosen_records(s, o, err);
  if (records.empty()) return 1;

  const ChartFilesTree family = tree_from_chart_files(s);
  TextShaper text;
  const ChartLayout layout = chart_layout(s, o, family, records, options, text);
  return write_chart(layout, format, setup, text, output, err);
}

constexpr ExitStatus kExitStatuses[] = {
    {0, "the chart was written"},
    {1,
     "no such individual, a name that several match, no database, a\n"
     "     damaged family store, or a file that could not be read or written"},
    {2, "a usage error, or a value out of range"},
};

constexpr ProgramHelp kHelp = {
    "lineacle-draw",
    "usage: lineacle-draw CHART PERSON [options] -o FILE\n"
    "       lineacle-draw relationship FIRST SECOND [options] -o FILE\n"
    "\n"
    "Draws a chart of the family database as a picture: SVG, PDF or PNG,\n"
    "by the extension of FILE.\n"
    "\n"
    "charts:\n"
    "  pedigree PERSON        boxes for the person and their ancestors, left\n"
    "                         to right (2 to 10 generations, default 5)\n"
    "  fan PERSON             ancestors in rings around the person (2 to 10,\n"
    "                         default 5)\n"
    "  descendants PERSON     a top-down tree of descendants with their\n"
    "                         partners (default all generations)\n"
    "  descendant-fan PERSON  descendants in rings out from the person\n"
    "                         (default 4)\n"
    "  hourglass PERSON       ancestors above and descendants below (2 to\n"
    "                         10, default 3)\n"
    "  relationship FIRST SECOND\n"
    "                         the two lines from each to their nearest\n"
    "                         common ancestor, with the relationship in words\n"
    "\n"
    "With a family store (LNACLE.TREE) the chart is drawn from it, and a\n"
    "PERSON is an identifier (I42), a record number of the chart view or a\n"
    "text that a name contains, case and accents ignored; else from the\n"
    "chart files, and a PERSON is an individual number or a text that the\n"
    "name contains.\n"
    "\n"
    "options:\n"
    "  -o, --output FILE   write the chart to FILE (.svg, .pdf or .png)\n"
    "  --generations N     generations, the person's own included; \"all\"\n"
    "                      for descendants and descendant-fan\n"
    "  --ids               show identification numbers\n"
    "  --circle            fans: a full circle instead of a half\n"
    "  --colour SCHEME     mono (the default), line (the father's line blue,\n"
    "                      the mother's red) or generation\n"
    "  --paper SIZE        PDF: fit the chart on one sheet of a4, a3, a2,\n"
    "                      letter, legal or tabloid (else the page is the\n"
    "                      chart's own size)\n"
    "  --poster            PDF: the chart at full size in tiles of the paper\n"
    "                      (a4 unless --paper), with overlap marks\n"
    "  --db DIR            read the family database from DIR\n"
    "  --help              show this text\n"
    "  --version           show the version\n",
    kExitStatuses,
};

}  // namespace

int run_draw_command(Platform& platform, const std::vector<std::string>& args,
                     std::FILE* out, std::FILE* err) {
  if (auto status = answer_help_or_version(kHelp, args, out, err)) {
    return *status;
  }
  Options o;
  try {
    o = parse(args);
  } catch (const UsageError& e) {
    return usage_error(kHelp, e.message, err);
  }
  try {
    return run(platform, o, err);
  } catch (const BadValue& e) {
    std::fprintf(err, "%s: %s\n", kProgram, e.message.c_str());
    return 2;
  } catch (const FatalError& e) {
    std::fprintf(err, "%s: %s\n", kProgram,
                 escaped_for_message(e.what()).c_str());
    return 1;
  } catch (const std::runtime_error& e) {
    std::fprintf(err, "%s: %s\n", kProgram,
                 escaped_for_message(e.what()).c_str());
    return 1;
  }
}

}  // namespace lin
