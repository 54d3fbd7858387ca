#include "print/pdf_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "console/utf8.h"

namespace lin {

namespace {

struct Word {
  double x_min, y_min, x_max;
  std::string text;
};

std::string attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(name + "=\"");
  if (at == std::string::npos) return "";
  const std::size_t start = at + name.size() + 2;
  return tag.substr(start, tag.find('"', start) - start);
}

std::string unescaped(const std::string& text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"&quot;", "\""},
      {"&apos;", "'"},
      {"&amp;", "&"}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities) {
      if (text.compare(i, std::char_traits<char>::length(entity), entity) ==
          0) {
        out += character;
        i += std::char_traits<char>::length(entity);
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(text[i++]);
  }
  return out;
}

std::size_t code_points(const std::string& utf8) {
  return utf8_character_count(utf8);
}

// Places WORD (of N code points) at column COL of LINE, whose columns are
// counted in code points.
void place(std::string& line, std::size_t& columns, std::size_t col,
           const std::string& word, std::size_t n) {
  if (col < columns) col = columns;  // never over what is there
  line.append(col - columns, ' ');
  line += word;
  columns = col + n;
}

}  // namespace

std::string run_and_read(const std::vector<std::string>& argv, int* status) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(pipe_fds[1], 1);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    _exit(127);
  }
  ::close(pipe_fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  if (status != nullptr) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

PdfInfo pdf_info(const std::string& pdf) {
  PdfInfo info;
  const std::string text = run_and_read({"pdfinfo", pdf});
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    if (key == "Pages") info.pages = std::stoi(value);
    if (key == "Page size") info.page_size = value;
    if (key == "Title") info.title = value;
  }
  return info;
}

std::vector<PdfLine> pdf_page_lines(const std::string& pdf, int page,
                                    double left) {
  const std::string n = std::to_string(page);
  const std::string xml =
      run_and_read({"pdftotext", "-bbox", "-f", n, "-l", n, pdf, "-"});
  std::vector<Word> words;
  for (std::size_t at = xml.find("<word "); at != std::string::npos;
       at = xml.find("<word ", at + 1)) {
    const std::size_t close = xml.find('>', at);
    const std::size_t end = xml.find("</word>", close);
    const std::string tag = xml.substr(at, close - at);
    words.push_back(Word{std::stod(attribute(tag, "xMin")),
                         std::stod(attribute(tag, "yMin")),
                         std::stod(attribute(tag, "xMax")),
                         unescaped(xml.substr(close + 1, end - close - 1))});
  }
  std::stable_sort(words.begin(), words.end(),
                   [](const Word& a, const Word& b) {
                     if (std::abs(a.y_min - b.y_min) > 0.5) {
                       return a.y_min < b.y_min;
                     }
                     return a.x_min < b.x_min;
                   });
  std::vector<PdfLine> lines;
  std::size_t columns = 0;
  for (const Word& w : words) {
    if (lines.empty() || std::abs(lines.back().top - w.y_min) > 0.5) {
      lines.push_back(PdfLine{std::round(w.y_min * 100) / 100, ""});
      columns = 0;
    }
    const std::size_t count = code_points(w.text);
    const double pitch = (w.x_max - w.x_min) / static_cast<double>(count);
    const long col = std::lround((w.x_min - left) / pitch);
    place(lines.back().text, columns,
          col < 0 ? 0 : static_cast<std::size_t>(col), w.text, count);
  }
  return lines;
}

std::vector<std::string> texts(const std::vector<PdfLine>& lines) {
  std::vector<std::string> out;
  for (const PdfLine& line : lines) out.push_back(line.text);
  return out;
}

std::vector<std::string> as_printed(std::vector<std::string> lines) {
  std::vector<std::string> out;
  for (std::string& line : lines) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

}  // namespace lin
