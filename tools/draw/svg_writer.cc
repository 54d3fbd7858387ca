#include "draw/svg_writer.h"

#include <cmath>
#include <numbers>

#include "console/utf8.h"
#include "draw/decimal_text.h"

namespace lin {

namespace {

// Two decimals, whatever the locale: the same layout gives the same bytes.
void put_number(std::string& out, double value) { put_decimal(out, value, 2); }

std::string number(double value) {
  std::string out;
  put_number(out, value);
  return out;
}

void put_point(std::string& out, double x, double y) {
  put_number(out, x);
  out += ',';
  put_number(out, y);
}

const char* shade_class(Shade shade) {
  switch (shade) {
    case Shade::none:
      return "person";
    case Shade::root:
      return "person root";
    case Shade::paternal:
      return "person paternal";
    case Shade::maternal:
      return "person maternal";
    case Shade::repeated:
      return "person";
    case Shade::generation_0:
      return "person g0";
    case Shade::generation_1:
      return "person g1";
    case Shade::generation_2:
      return "person g2";
    case Shade::generation_3:
      return "person g3";
    case Shade::generation_4:
      return "person g4";
    case Shade::generation_5:
      return "person g5";
  }
  return "person";
}

constexpr const char* kStyle =
    "<style>"
    ".person{fill:#fff;stroke:#000;stroke-width:0.7}"
    ".root{fill:#e6e6e6}"
    ".paternal{fill:#dce8f7}"
    ".maternal{fill:#f7dfe3}"
    ".g0{fill:#fbe3d0}.g1{fill:#fbf3c8}.g2{fill:#dff2d8}"
    ".g3{fill:#d6eef2}.g4{fill:#e0e0f6}.g5{fill:#f1dcef}"
    ".dashed{stroke-dasharray:3 2}"
    "polyline{fill:none;stroke:#000;stroke-width:0.7}"
    "text{font-family:'DejaVu Sans',Verdana,sans-serif;fill:#000}"
    ".bold{font-weight:bold}"
    "</style>\n";

Point on_circle(const ChartSector& s, double radius, double angle) {
  return {s.centre.x + radius * std::cos(angle),
          s.centre.y - radius * std::sin(angle)};
}

// An arc counter-clockwise on the page from the current point to angle TO.
void put_arc(std::string& out, const ChartSector& s, double radius,
             double span, double to, bool counter_clockwise) {
  out += " A";
  put_point(out, radius, radius);
  out += " 0 ";
  out += span > std::numbers::pi ? '1' : '0';
  // SVG's sweep flag 1 turns clockwise on the page.
  out += counter_clockwise ? " 0 " : " 1 ";
  const Point p = on_circle(s, radius, to);
  put_point(out, p.x, p.y);
}

std::string sector_path(const ChartSector& s) {
  std::string d;
  const double span = s.end - s.start;
  const bool whole = span >= 2 * std::numbers::pi - 1e-9;
  const double mid = (s.start + s.end) / 2;
  Point p = on_circle(s, s.outer, s.start);
  d += 'M';
  put_point(d, p.x, p.y);
  if (whole) {
    put_arc(d, s, s.outer, span / 2, mid, true);
  }
  put_arc(d, s, s.outer, whole ? span / 2 : span, s.end, true);
  if (s.inner <= 0) {
    if (!whole) {
      d += " L";
      put_point(d, s.centre.x, s.centre.y);
    }
  } else {
    p = on_circle(s, s.inner, s.end);
    if (whole) {
      d += " M";
    } else {
      d += " L";
    }
    put_point(d, p.x, p.y);
    if (whole) put_arc(d, s, s.inner, span / 2, mid, false);
    put_arc(d, s, s.inner, whole ? span / 2 : span, s.start, false);
  }
  d += " Z";
  return d;
}

}  // namespace

std::string xml_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    char32_t code = next_utf8(text, &i);
    // A byte that begins no character reads as one U+FFFD of one byte.
    const bool well_formed = i - start > 1 || code < 0x80;
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD ||
                         (code >= 0x20 && code <= 0xD7FF) ||
                         (code >= 0xE000 && code <= 0xFFFD) ||
                         code >= 0x10000;
    if (!allowed) code = 0xFFFD;
    if (allowed && well_formed && code >= 0x80) {
      // Its own bytes, as they are.
      out.append(text.substr(start, i - start));
      continue;
    }
    switch (code) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        put_utf8(out, code);
    }
  }
  return out;
}

std::string chart_svg(const ChartLayout& layout) {
  std::string out;
  out.reserve(256 + layout.texts.size() * 160 + layout.boxes.size() * 110 +
              layout.sectors.size() * 200 + layout.lines.size() * 60);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  out += number(layout.width) + "pt\" height=\"" + number(layout.height);
  out += "pt\" viewBox=\"0 0 " + number(layout.width) + " " +
         number(layout.height) + "\">\n";
  out += "<title>" + xml_text(layout.title) + "</title>\n";
  out += kStyle;
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  for (const ChartSector& s : layout.sectors) {
    out += "<path class=\"";
    out += shade_class(s.shade);
    out += "\" d=\"" + sector_path(s) + "\"/>\n";
  }
  for (const ChartBox& b : layout.boxes) {
    out += "<rect class=\"";
    out += shade_class(b.shade);
    if (b.dashed) out += " dashed";
    out += "\" x=\"";
    put_number(out, b.x);
    out += "\" y=\"";
    put_number(out, b.y);
    out += "\" width=\"";
    put_number(out, b.width);
    out += "\" height=\"";
    put_number(out, b.height);
    out += "\" rx=\"3\"/>\n";
  }
  for (const ChartLine& l : layout.lines) {
    out += l.dashed ? "<polyline class=\"dashed\" points=\"" : "<polyline points=\"";
    for (std::size_t k = 0; k < l.points.size(); ++k) {
      if (k > 0) out += ' ';
      put_point(out, l.points[k].x, l.points[k].y);
    }
    out += "\"/>\n";
  }
  for (const ChartText& t : layout.texts) {
    out += t.face == FontFace::bold ? "<text class=\"bold\" x=\"" : "<text x=\"";
    put_number(out, t.origin.x);
    out += "\" y=\"";
    put_number(out, t.origin.y);
    out += "\" font-size=\"";
    put_number(out, t.size);
    out += "\" textLength=\"";
    put_number(out, t.width);
    out += "\" lengthAdjust=\"spacingAndGlyphs\"";
    if (std::fabs(t.angle) > 1e-9) {
      out += " transform=\"rotate(";
      put_number(out, -t.angle * 180 / std::numbers::pi);
      out += ' ';
      put_point(out, t.origin.x, t.origin.y);
      out += ")\"";
    }
    out += '>';
    out += xml_text(t.text);
    out += "</text>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace lin
