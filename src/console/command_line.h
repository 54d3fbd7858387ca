// The options every program of the package answers alike: --help (usage,
// options and exit statuses on standard output) and --version ("NAME 1.1.0"),
// and the form of a usage error.
//
// A program's main describes itself once and asks first:
//
//   constexpr lin::ExitStatus kStatuses[] = {{0, "done"}, {1, "..."}, ...};
//   constexpr lin::ProgramHelp kHelp = {"lineacle-x", "usage: ...\n",
//                                       kStatuses};
//   int main(int argc, char** argv) {
//     if (auto status = lin::answer_help_or_version(kHelp, argc, argv)) {
//       return *status;
//     }
//     ...  // on a bad argument: return lin::usage_error(kHelp, "why");
//   }
//
// Full-screen programs go through run_terminal_program (terminal_main.h),
// which asks for them.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lin {

struct ExitStatus {
  int status;
  std::string_view meaning;  // "the database is damaged"
};

struct ProgramHelp {
  std::string_view name;   // the program as it is typed: "lineacle-import"
  std::string_view usage;  // usage lines, what it does, options; ends "\n"
  std::span<const ExitStatus> exit_statuses;
};

// Answers --help or -h, or --version, when one of ARGS (without the program
// name; those after "--" are operands) is one; the first one found wins.
// Returns the exit status (0, or 1 with a line on ERR when the text cannot be
// written, e.g. OUT closed or full), or nullopt when neither is asked for.
std::optional<int> answer_help_or_version(const ProgramHelp& help,
                                          const std::vector<std::string>& args,
                                          std::FILE* out = stdout,
                                          std::FILE* err = stderr);
std::optional<int> answer_help_or_version(const ProgramHelp& help, int argc,
                                          const char* const* argv);

// STATUS once everything written to OUT has reached it, else 1 after the
// line "NAME: cannot write to standard output: WHY" on ERR: a full disk or a
// closed descriptor shows only at the flush, and a program whose output was
// lost must not end as if it had been read.
int checked_output_status(const ProgramHelp& help, int status,
                          std::FILE* out = stdout, std::FILE* err = stderr);

// Writes "NAME: MESSAGE" and the usage to ERR; returns 2, the status of a
// usage error.
int usage_error(const ProgramHelp& help, std::string_view message,
                std::FILE* err = stderr);

// For an exception that reached a program's main: writes "NAME: WHAT" (its
// control bytes escaped) to standard error and returns 1. Every main ends
// in it, so that no failure ends a program with an abort:
//
//   int main(int argc, char** argv) try {
//     ...
//   } catch (...) {
//     return lin::failed_at_main("lineacle-x");
//   }
int failed_at_main(std::string_view name) noexcept;

// A fault in the arguments, thrown while they are read; its MESSAGE is what
// usage_error says.
struct UsageError {
  std::string message;
};

// A program's arguments (without its name) read one at a time: options
// until a "--", which is passed over, and operands after it. An option's
// value is the next argument, or follows it after "=" ("--db=DIR"), so that
// every program takes both forms; "=" after an option that takes no value
// is a UsageError.
//
//   ArgumentReader r(args);
//   while (r.next()) {
//     if (r.is("--db")) db = r.value();
//     else if (r.is_option()) throw UsageError{"unknown option " + r.arg()};
//     else operands.push_back(r.arg());
//   }
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  // Steps to the next argument; false after the last. Throws UsageError
  // when the value after "=" of the current option was not taken.
  bool next();
  // The argument, without a value given after "=".
  const std::string& arg() const { return arg_; }
  // Whether the argument is the option NAME (never after "--").
  bool is(std::string_view name) const {
    return !options_over_ && arg() == name;
  }
  // Whether the argument has an option's form, "-" and more, before "--".
  bool is_option() const {
    return !options_over_ && arg().size() > 1 && arg()[0] == '-';
  }
  // The value given after "=", else the argument after the current one,
  // taken as its value, whatever it is; nullopt after the last.
  std::optional<std::string> next_value();
  // next_value, or else UsageError "OPTION needs a value".
  std::string value();

 private:
  const std::vector<std::string>& args_;
  std::string arg_;
  std::optional<std::string> attached_;  // the value after "=", until taken
  std::size_t next_ = 0;
  bool options_over_ = false;
};

}  // namespace lin
