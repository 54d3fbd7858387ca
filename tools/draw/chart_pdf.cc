#include "draw/chart_pdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "draw/chart_colours.h"
#include "draw/decimal_text.h"
#include "draw/pdf_file.h"
#include "draw/pdf_fonts.h"
#include "draw/text_shaper.h"

namespace lin {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPosterMargin = 18;
constexpr double kPosterOverlap = 24;
constexpr double kPageMargin = 18;
constexpr double kLabelSize = 6;

// Drawing operators over the chart's own coordinates (y downwards), which
// a transformation of the page turns the right way up.
struct Content {
  std::string out;

  void number(double v, int decimals = 2) {
    put_decimal(out, v, decimals);
    out += ' ';
  }
  void point(Point p) {
    number(p.x);
    number(p.y);
  }
  void move_to(Point p) {
    point(p);
    out += "m\n";
  }
  void line_to(Point p) {
    point(p);
    out += "l\n";
  }
  void close() { out += "h\n"; }

  // An arc about CENTRE from angle FROM to TO (counter-clockwise on the
  // page when TO > FROM), as Bézier curves of at most a quarter turn each,
  // from the current point, which is on the circle at FROM.
  void arc(Point centre, double r, double from, double to) {
    auto at = [&](double a) {
      return Point{centre.x + r * std::cos(a), centre.y - r * std::sin(a)};
    };
    const int pieces = std::max(
        1,
        static_cast<int>(std::ceil(std::fabs(to - from) / (kPi / 2) - 1e-9)));
    const double step = (to - from) / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4) * r;
    for (int i = 0; i < pieces; ++i) {
      const double a0 = from + i * step, a1 = a0 + step;
      const Point p0 = at(a0), p3 = at(a1);
      // The direction of travel at A, for a growing angle.
      const Point t0 = {-std::sin(a0), -std::cos(a0)};
      const Point t1 = {-std::sin(a1), -std::cos(a1)};
      point({p0.x + k * t0.x, p0.y + k * t0.y});
      point({p3.x - k * t1.x, p3.y - k * t1.y});
      point(p3);
      out += "c\n";
    }
  }

  void sector(const ChartSector& s) {
    auto at = [&](double r, double a) {
      return Point{s.centre.x + r * std::cos(a), s.centre.y - r * std::sin(a)};
    };
    if (s.end - s.start >= 2 * kPi - 1e-9) {
      move_to(at(s.outer, 0));
      arc(s.centre, s.outer, 0, 2 * kPi);
      close();
      if (s.inner > 0) {
        move_to(at(s.inner, 2 * kPi));
        arc(s.centre, s.inner, 2 * kPi, 0);
        close();
      }
      return;
    }
    move_to(at(s.outer, s.start));
    arc(s.centre, s.outer, s.start, s.end);
    if (s.inner > 0) {
      line_to(at(s.inner, s.end));
      arc(s.centre, s.inner, s.end, s.start);
    } else {
      line_to(s.centre);
    }
    close();
  }

  void rounded_box(const ChartBox& b) {
    const double r = kCornerRadius;
    const double left = b.x, top = b.y;
    const double right = b.x + b.width, bottom = b.y + b.height;
    move_to({left + r, top});
    line_to({right - r, top});
    arc({right - r, top + r}, r, kPi / 2, 0);
    line_to({right, bottom - r});
    arc({right - r, bottom - r}, r, 0, -kPi / 2);
    line_to({left + r, bottom});
    arc({left + r, bottom - r}, r, -kPi / 2, -kPi);
    line_to({left, top + r});
    arc({left + r, top + r}, r, kPi, kPi / 2);
    close();
  }

  void polyline(const ChartLine& l) {
    for (std::size_t k = 0; k < l.points.size(); ++k) {
      if (k == 0) {
        move_to(l.points[k]);
      } else {
        line_to(l.points[k]);
      }
    }
  }

  void colour(const Rgb& c, const char* op) {
    number(c.r, 3);
    number(c.g, 3);
    number(c.b, 3);
    out += op;
    out += '\n';
  }
};

// The start and end (in bytes of the text) of every cluster of S.
std::vector<std::size_t> cluster_starts(const ShapedText& s) {
  std::vector<std::size_t> starts;
  for (const GlyphRun& run : s.runs) {
    for (const ShapedGlyph& g : run.glyphs) starts.push_back(g.cluster);
  }
  starts.push_back(s.text.size());
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// Notes the glyphs of TEXT with FONTS, each glyph that begins a cluster
// standing for the cluster's characters.
void note_glyphs(PdfFonts& fonts, const ShapedText& text) {
  const std::vector<std::size_t> starts = cluster_starts(text);
  std::vector<bool> named(starts.size(), false);
  for (const GlyphRun& run : text.runs) {
    for (const ShapedGlyph& g : run.glyphs) {
      if (g.id == kNoGlyph) continue;
      const std::size_t k =
          std::lower_bound(starts.begin(), starts.end(), g.cluster) -
          starts.begin();
      std::string_view characters;
      // The missing glyph stands for whatever is missing: no character.
      if (g.id != 0 && !named[k]) {
        named[k] = true;
        characters = std::string_view(text.text).substr(
            g.cluster, starts[k + 1] - g.cluster);
      }
      fonts.use(run.font, g.id, characters);
    }
  }
}

// T as glyphs of the embedded fonts, within BT ... ET: placed by a text
// matrix that holds its size, angle and origin, so that one font serves
// every size and angle; each glyph's advance and offset kept as shaped.
// CURRENT_FONT is the font last chosen, -1 for none.
void put_text(Content& c, const ChartText& t, TextShaper& shaper,
              const PdfFonts& fonts, int& current_font) {
  const ShapedText& s = shaper.shaped(t.text, t.face);
  if (s.runs.empty() || t.size <= 0) return;
  const double drawn = s.width * t.size;
  // Never wider than the layout measured it: a cut text may shape a little
  // wider than its parts did.
  const double squeeze =
      drawn > 0 && t.width > 0 && drawn > t.width * 1.001 ? t.width / drawn : 1;
  const double ca = std::cos(t.angle), sa = std::sin(t.angle);
  const double along = t.size * squeeze;
  // Text space to the chart's: along the baseline (cos, -sin), and up
  // from it (-sin, -cos), on a page whose y grows downwards.
  c.number(along * ca, 5);
  c.number(-along * sa, 5);
  c.number(-t.size * sa, 5);
  c.number(-t.size * ca, 5);
  c.point(t.origin);
  c.out += "Tm\n";

  std::string& out = c.out;
  // The pen's distance still to go before the next glyph, in thousandths
  // of an em.
  double pending = 0;
  bool open = false;       // a TJ array
  bool in_string = false;  // a string of glyph codes within it
  for (const GlyphRun& run : s.runs) {
    if (run.font != current_font) {
      if (open) {
        if (in_string) out += '>';
        out += "] TJ\n";
        open = in_string = false;
      }
      out += fonts.name(run.font);
      out += " 1 Tf\n";
      current_font = run.font;
    }
    if (!open) {
      out += '[';
      open = true;
    }
    for (const ShapedGlyph& g : run.glyphs) {
      if (g.id == kNoGlyph) {
        pending += g.advance * 1000;
        continue;
      }
      pending += g.x_offset * 1000;
      const bool raised = std::fabs(g.y_offset) > 1e-6;
      if (raised) {
        if (in_string) out += '>';
        out += "] TJ ";
        c.number(g.y_offset, 4);
        out += "Ts [";
        in_string = false;
      }
      if (std::fabs(pending) >= 0.005) {
        if (in_string) out += '>';
        put_decimal(out, -pending);
        in_string = false;
      }
      if (!in_string) {
        out += '<';
        in_string = true;
      }
      put_pdf_hex4(out, fonts.code(run.font, g.id));
      pending = (g.advance - g.x_offset) * 1000 - fonts.width(run.font, g.id);
      if (raised) {
        out += ">] TJ 0 Ts [";
        in_string = false;
      }
    }
  }
  if (open) {
    if (in_string) out += '>';
    out += "] TJ\n";
  }
}

// The chart's drawing, in its own coordinates: the fills of each shade,
// the outlines, the lines, then the texts over them.
std::string chart_content(const ChartLayout& layout, TextShaper& shaper,
                          const PdfFonts& fonts) {
  Content c;
  c.out.reserve(128 + layout.sectors.size() * 260 + layout.boxes.size() * 400 +
                layout.lines.size() * 60 + layout.texts.size() * 140);
  for (Shade shade : kShades) {
    if (shade == Shade::none) continue;  // the page is white already
    const std::size_t before = c.out.size();
    for (const ChartSector& s : layout.sectors) {
      if (s.shade == shade) c.sector(s);
    }
    for (const ChartBox& b : layout.boxes) {
      if (b.shade == shade) c.rounded_box(b);
    }
    if (c.out.size() == before) continue;
    std::string path = c.out.substr(before);
    c.out.resize(before);
    c.colour(fill_of(shade), "rg");
    c.out += path;
    c.out += "f\n";
  }
  c.out += "0 G ";
  c.number(kOutlineWidth);
  c.out += "w\n";
  for (bool dashed : {false, true}) {
    const std::size_t before = c.out.size();
    if (!dashed) {
      for (const ChartSector& s : layout.sectors) c.sector(s);
    }
    for (const ChartBox& b : layout.boxes) {
      if (b.dashed == dashed) c.rounded_box(b);
    }
    for (const ChartLine& l : layout.lines) {
      if (l.dashed == dashed) c.polyline(l);
    }
    if (c.out.size() == before) continue;
    if (dashed) {
      std::string path = c.out.substr(before);
      c.out.resize(before);
      c.out += "[";
      c.number(kDash[0]);
      c.number(kDash[1]);
      c.out += "] 0 d\n";
      c.out += path;
      c.out += "S\n[] 0 d\n";
    } else {
      c.out += "S\n";
    }
  }
  if (!layout.texts.empty()) {
    c.out += "0 g\nBT\n";
    int font = -1;
    for (const ChartText& t : layout.texts) put_text(c, t, shaper, fonts, font);
    c.out += "ET\n";
  }
  return c.out;
}

ChartText poster_label(TextShaper& shaper, const Paper& paper,
                       const PosterGrid& grid, int row, int column) {
  ChartText label;
  label.text = "row " + std::to_string(row + 1) + " of " +
               std::to_string(grid.rows) + ", column " +
               std::to_string(column + 1) + " of " +
               std::to_string(grid.columns);
  label.size = kLabelSize;
  label.width =
      shaper.width_at_one_point(label.text, FontFace::regular) * kLabelSize;
  label.origin = {
      paper.width - kPosterMargin - label.width,
      paper.height - kPosterMargin + 2 + kLabelSize * shaper.metrics().ascent};
  return label;
}

// A poster sheet's marks, on the sheet's own coordinates (y downwards):
// ticks in the margins where the neighbouring sheets begin and end (lay the
// next sheet over this one with its ticks on these), a dotted frame round
// the printed area, and the sheet's row and column.
std::string poster_marks(TextShaper& shaper, const PdfFonts& fonts,
                         const Paper& paper, const PosterGrid& grid, int row,
                         int column) {
  Content c;
  const double left = kPosterMargin, top = kPosterMargin;
  const double right = paper.width - kPosterMargin;
  const double bottom = paper.height - kPosterMargin;
  const double tick = kPosterMargin - 4;
  c.out += "0.4 G 0.4 w\n";
  auto vertical = [&](double x) {
    c.move_to({x, 2});
    c.line_to({x, 2 + tick});
    c.move_to({x, paper.height - 2 - tick});
    c.line_to({x, paper.height - 2});
  };
  auto horizontal = [&](double y) {
    c.move_to({2, y});
    c.line_to({2 + tick, y});
    c.move_to({paper.width - 2 - tick, y});
    c.line_to({paper.width - 2, y});
  };
  if (column > 0) vertical(left + kPosterOverlap);
  if (column + 1 < grid.columns) vertical(right - kPosterOverlap);
  if (row > 0) horizontal(top + kPosterOverlap);
  if (row + 1 < grid.rows) horizontal(bottom - kPosterOverlap);
  c.out += "S\n[1 2] 0 d\n";
  c.point({left, top});
  c.number(right - left);
  c.number(bottom - top);
  c.out += "re S\n[] 0 d\n0.4 g\nBT\n";
  int font = -1;
  put_text(c, poster_label(shaper, paper, grid, row, column), shaper, fonts,
           font);
  c.out += "ET\n";
  return c.out;
}

// "a b c d e f cm": the chart's coordinates, scaled by K and moved by (DX,
// DY) on a page of height HEIGHT whose y grows downwards, as the page's.
std::string page_transform(double k, double dx, double dy, double height) {
  Content c;
  c.number(k, 5);
  c.out += "0 0 ";
  c.number(-k, 5);
  c.number(dx);
  c.number(height - dy);
  c.out += "cm\n";
  return c.out;
}

std::string media_box(const Paper& page) {
  Content c;
  c.out = "[0 0 ";
  c.number(page.width);
  put_decimal(c.out, page.height);
  c.out += ']';
  return c.out;
}

// The sheet the chart goes on and where: turned the way the chart fits
// best, the chart scaled down to it (never up) and centred; a sheet of the
// chart's own size when none is given; a poster's sheets as they are.
struct Placement {
  Paper page;
  double scale = 1;
  double dx = 0, dy = 0;
};

Placement placement(const ChartLayout& layout, const PageSetup& setup) {
  Placement at{setup.paper};
  if (at.page.width <= 0 || at.page.height <= 0) {
    at.page = {layout.width, layout.height};
  } else if (!setup.poster) {
    auto fit = [&](const Paper& p) {
      return std::min((p.width - 2 * kPageMargin) / layout.width,
                      (p.height - 2 * kPageMargin) / layout.height);
    };
    const Paper turned = {at.page.height, at.page.width};
    if (fit(turned) > fit(at.page)) at.page = turned;
    at.scale = std::min(1.0, fit(at.page));
    at.dx = (at.page.width - layout.width * at.scale) / 2;
    at.dy = (at.page.height - layout.height * at.scale) / 2;
  }
  return at;
}

// The pages of the document, each added to the page tree PAGES.
struct PdfPages {
  PdfFile& file;
  int pages;
  Paper paper;
  std::vector<int> kids;
};

void add_page(PdfPages& p, const std::string& content,
              const std::string& resources) {
  const int stream = p.file.reserve();
  p.file.set_stream(stream, "", content);
  const int page_object = p.file.reserve();
  p.file.set(page_object, "<< /Type /Page /Parent " + std::to_string(p.pages) +
                              " 0 R /MediaBox " + media_box(p.paper) +
                              " /Resources << " + resources + " >> /Contents " +
                              std::to_string(stream) + " 0 R >>");
  p.kids.push_back(page_object);
}

// A poster's sheets: the chart (CHART, its content) once, as a form each
// sheet of GRID shows through its own window, with the marks to cut and
// join them by.
void add_poster_pages(PdfPages& p, const ChartLayout& layout, TextShaper& text,
                      const PdfFonts& fonts, const PosterGrid& grid,
                      const std::string& font_resources,
                      const std::string& chart) {
  const Paper& page = p.paper;
  const int form = p.file.reserve();
  p.file.set_stream(form,
                    "/Type /XObject /Subtype /Form /BBox " +
                        media_box({layout.width, layout.height}) +
                        " /Resources << " + font_resources + " >>",
                    chart);
  const std::string resources = font_resources + " /XObject << /Chart " +
                                std::to_string(form) + " 0 R >>";
  const double step_x = page.width - 2 * kPosterMargin - kPosterOverlap;
  const double step_y = page.height - 2 * kPosterMargin - kPosterOverlap;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      Content window;
      window.out = "q\n";
      window.point({kPosterMargin, kPosterMargin});
      window.number(page.width - 2 * kPosterMargin);
      window.number(page.height - 2 * kPosterMargin);
      window.out += "re W n\n";
      const std::string content =
          window.out +
          page_transform(1, kPosterMargin - column * step_x,
                         kPosterMargin - row * step_y, page.height) +
          "/Chart Do\nQ\nq\n" + page_transform(1, 0, 0, page.height) +
          poster_marks(text, fonts, page, grid, row, column) + "Q\n";
      add_page(p, content, resources);
    }
  }
}

}  // namespace

PosterGrid poster_grid(const ChartLayout& layout, const Paper& paper) {
  const double step_x = paper.width - 2 * kPosterMargin - kPosterOverlap;
  const double step_y = paper.height - 2 * kPosterMargin - kPosterOverlap;
  PosterGrid grid;
  grid.columns = std::max(
      1, static_cast<int>(std::ceil((layout.width - kPosterOverlap) / step_x)));
  grid.rows = std::max(
      1,
      static_cast<int>(std::ceil((layout.height - kPosterOverlap) / step_y)));
  return grid;
}

std::string chart_pdf(const ChartLayout& layout, const PageSetup& setup,
                      TextShaper& text) {
  const Placement at = placement(layout, setup);
  const Paper& page = at.page;
  const PosterGrid grid =
      setup.poster ? poster_grid(layout, page) : PosterGrid{};

  // Every glyph shown, so that each font is embedded once with just those.
  PdfFonts fonts(text.fonts());
  for (const ChartText& t : layout.texts) {
    note_glyphs(fonts, text.shaped(t.text, t.face));
  }
  if (setup.poster) {
    for (int row = 0; row < grid.rows; ++row) {
      for (int column = 0; column < grid.columns; ++column) {
        const ChartText label = poster_label(text, page, grid, row, column);
        note_glyphs(fonts, text.shaped(label.text, label.face));
      }
    }
  }

  PdfFile file;
  const int catalog = file.reserve();
  const int pages = file.reserve();
  const int info = file.reserve();
  const std::string font_resources = "/Font << " + fonts.embed(file) + " >>";
  const std::string chart = chart_content(layout, text, fonts);
  PdfPages p{file, pages, page, {}};
  if (setup.poster) {
    add_poster_pages(p, layout, text, fonts, grid, font_resources, chart);
  } else {
    add_page(p,
             "q\n" + page_transform(at.scale, at.dx, at.dy, page.height) +
                 chart + "Q\n",
             font_resources);
  }

  std::string kid_list;
  for (int k : p.kids) {
    if (!kid_list.empty()) kid_list += ' ';
    kid_list += std::to_string(k) + " 0 R";
  }
  file.set(pages, "<< /Type /Pages /Kids [" + kid_list + "] /Count " +
                      std::to_string(p.kids.size()) + " >>");
  file.set(catalog,
           "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
  file.set(info, "<< /Title " + pdf_text_string(layout.title) +
                     " /Creator (lineacle-draw) >>");
  return file.finish(catalog, info);
}

}  // namespace lin
