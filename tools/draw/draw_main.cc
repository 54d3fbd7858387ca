// lineacle-draw: drawn charts from the command line.
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/standard_descriptors.h"
#include "draw/draw_command.h"
#include "report_cli/batch_platform.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig and the GLib type system behind Pango keep a little memory for
// the life of the process; sanitizer builds tell their leak checker to
// overlook what those libraries allocated themselves.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
         "leak:libpango-1.0.so\nleak:libpangoft2-1.0.so\n"
         "leak:libharfbuzz.so\n";
}
// The one line a failure gets stays one line.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) try {
  lin::ensure_standard_descriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  lin::BatchPlatform platform;
  return lin::run_draw_command(platform, args, stdout, stderr);
} catch (...) {
  return lin::failed_at_main("lineacle-draw");
}
