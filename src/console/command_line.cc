#include "console/command_line.h"

#include <errno.h>
#include <string.h>

#include <exception>
#include <new>

#include "console/message_text.h"

#ifndef LINEACLE_VERSION
#error "LINEACLE_VERSION comes from the build: the project's version"
#endif

namespace lin {

// The --help text: the usage, then one line for each exit status.
static std::string help_text(const ProgramHelp& help);

namespace {

// OUT's data written and flushed; a closed descriptor or a full disk shows
// only at the flush.
bool write_all(std::FILE* out, const std::string& text) {
  errno = 0;
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fflush(out) == 0 && ok;
  return ok && std::ferror(out) == 0;
}

void say_output_lost(const ProgramHelp& help, std::FILE* err) {
  int error = errno != 0 ? errno : EIO;
  std::fprintf(err, "%.*s: cannot write to standard output: %s\n",
               static_cast<int>(help.name.size()), help.name.data(),
               strerror(error));
}

int answer(const ProgramHelp& help, const std::string& text, std::FILE* out,
           std::FILE* err) {
  if (write_all(out, text)) return 0;
  say_output_lost(help, err);
  return 1;
}

}  // namespace

int checked_output_status(const ProgramHelp& help, int status, std::FILE* out,
                          std::FILE* err) {
  errno = 0;
  if (std::fflush(out) == 0 && std::ferror(out) == 0) return status;
  say_output_lost(help, err);
  return 1;
}

std::string help_text(const ProgramHelp& help) {
  std::string text(help.usage);
  text += "\nexit status:\n";
  for (const ExitStatus& e : help.exit_statuses) {
    text += "  " + std::to_string(e.status) + "  ";
    text += e.meaning;
    text += "\n";
  }
  return text;
}

std::optional<int> answer_help_or_version(const ProgramHelp& help,
                                          const std::vector<std::string>& args,
                                          std::FILE* out, std::FILE* err) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      return answer(help, help_text(help), out, err);
    }
    if (a == "--version") {
      return answer(help,
                    std::string(help.name) + " " + LINEACLE_VERSION + "\n", out,
                    err);
    }
  }
  return std::nullopt;
}

std::optional<int> answer_help_or_version(const ProgramHelp& help, int argc,
                                          const char* const* argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return answer_help_or_version(help, args);
}

bool ArgumentReader::next() {
  if (attached_) throw UsageError{arg_ + " takes no value"};
  if (!options_over_ && next_ < args_.size() && args_[next_] == "--") {
    options_over_ = true;
    ++next_;
  }
  if (next_ >= args_.size()) return false;
  arg_ = args_[next_++];
  const std::size_t equals = arg_.find('=');
  if (!options_over_ && arg_.starts_with("--") && equals != std::string::npos &&
      equals > 2) {
    attached_ = arg_.substr(equals + 1);
    arg_.resize(equals);
  }
  return true;
}

std::optional<std::string> ArgumentReader::next_value() {
  if (attached_) {
    std::optional<std::string> value = std::move(attached_);
    attached_.reset();
    return value;
  }
  if (next_ >= args_.size()) return std::nullopt;
  return args_[next_++];
}

std::string ArgumentReader::value() {
  std::optional<std::string> v = next_value();
  if (!v) throw UsageError{arg() + " needs a value"};
  return *v;
}

int failed_at_main(std::string_view name) noexcept {
  std::string what = "stopped by an unexpected failure";
  try {
    if (std::exception_ptr e = std::current_exception())
      std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    what = "not enough memory";
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  try {
    what = escaped_for_message(what);
  } catch (...) {
  }
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(),
               what.c_str());
  return 1;
}

int usage_error(const ProgramHelp& help, std::string_view message,
                std::FILE* err) {
  // The message may quote an argument: its control bytes are shown escaped.
  const std::string shown = escaped_for_message(message);
  std::fprintf(err, "%.*s: %s\n%.*s", static_cast<int>(help.name.size()),
               help.name.data(), shown.c_str(),
               static_cast<int>(help.usage.size()), help.usage.data());
  return 2;
}

}  // namespace lin
