#include "draw/drawing_libraries.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace lin {

namespace {

// Pango's cairo library: opening it opens Pango, cairo, GLib and the rest
// they need, and its functions are looked up with theirs.
constexpr const char* kLibrary = "libpangocairo-1.0.so.0";

template <typename Function>
void resolve(void* library, const char* name, Function& into) {
  void* found = ::dlsym(library, name);
  if (found == nullptr) {
    throw std::runtime_error(std::string(kLibrary) + ": no " + name);
  }
  into = reinterpret_cast<Function>(found);
}

DrawingLibraries open_libraries() {
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error(::dlerror());
  DrawingLibraries d{};
#define LINEACLE_RESOLVE(function) resolve(library, #function, d.function);
  LINEACLE_DRAWING_FUNCTIONS(LINEACLE_RESOLVE)
#undef LINEACLE_RESOLVE
  return d;
}

}  // namespace

const DrawingLibraries& drawing_libraries() {
  static const DrawingLibraries libraries = open_libraries();
  return libraries;
}

}  // namespace lin
