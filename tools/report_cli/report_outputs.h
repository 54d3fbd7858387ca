// Where a lineacle-report run sends its report, the same for the charts of
// the chart view and for the questions over the whole family store: the
// report file's lines on standard output, the printer stream to --printer
// or, for --pdf, caught and handed to lineacle-print.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "report_cli/pdf_output.h"

namespace lin {

struct ReportRequest;
struct State;

// True, with the message, when --printer names a file of the family
// database in the folder of BASE ("DIR/LNACLE"): the printer stream is
// appended, never to the database itself.
bool printer_is_database(const ReportRequest& request, const std::string& base,
                         std::FILE* err);

// Sets S up for REQUEST's outputs: dates_on, ids_on and pause_on as its
// options say, the report file on OUT (CR LF with --crlf; UTF-8 with
// --utf8 or when OUT is a terminal), the printer on --printer's file or
// on CAPTURE, made here, for --pdf. Throws FatalError when the capture
// cannot be made.
void attach_report_outputs(State& s, const ReportRequest& request,
                           std::optional<PrinterCapture>& capture,
                           std::FILE* out);

// Flushes and closes S's outputs and, for --pdf, renders CAPTURE as the
// PDF titled TITLE (UTF-8). Returns 0, or 1 with the message on ERR when
// the PDF could not be made.
int finish_report_outputs(State& s, const ReportRequest& request,
                          std::optional<PrinterCapture>& capture,
                          const std::string& title, std::FILE* err);

}  // namespace lin
