#include "report_cli/report_outputs.h"

#include <unistd.h>

#include "console/file_identity.h"
#include "console/message_text.h"
#include "report_cli/report_request.h"
#include "state.h"

namespace lin {

bool printer_is_database(const ReportRequest& request, const std::string& base,
                         std::FILE* err) {
  if (!request.printer) return false;
  for (const char* ext : {".DB1", ".DB2"}) {
    if (is_same_file(*request.printer, base + ext)) {
      std::fprintf(err,
                   "lineacle-report: --printer %s is the family database "
                   "file %s%s\n",
                   escaped_for_message(*request.printer).c_str(),
                   escaped_for_message(base).c_str(), ext);
      return true;
    }
  }
  return false;
}

void attach_report_outputs(State& s, const ReportRequest& request,
                           std::optional<PrinterCapture>& capture,
                           std::FILE* out) {
  Settings& set = s.settings;
  set.dates_on = request.dates ? "Y" : "N";
  set.ids_on = request.ids ? "Y" : "N";
  set.pause_on = "N";
  if (request.printer) {
    s.printer.set_path(*request.printer);
    set.printer_on = "Y";
  }
  if (request.pdf) {
    s.printer.set_path(capture.emplace().path());
    set.printer_on = "Y";
  }
  s.report_file.attach(out, "standard output");
  s.report_file.set_line_end(request.crlf ? "\r\n" : "\n");
  // A terminal shows the glyphs of control bytes and of the upper half, as
  // --utf8 writes them; a file or a pipe gets the report file's own bytes.
  s.report_file.set_utf8(request.utf8 || ::isatty(::fileno(out)) == 1);
  set.report_file_on = "Y";
}

int finish_report_outputs(State& s, const ReportRequest& request,
                          std::optional<PrinterCapture>& capture,
                          const std::string& title, std::FILE* err) {
  s.report_file.flush();
  s.report_file.close();
  s.printer.close();
  return capture ? print_capture_as_pdf(*capture, *request.pdf, title, err) : 0;
}

}  // namespace lin
