#include "text/unicode_library.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "console/fatal_error.h"

// ICU renames every function with its version (ucnv_open is ucnv_open_72):
// the name is taken after the header's macro has renamed it.
#define LINEACLE_NAME_OF(symbol) #symbol
#define LINEACLE_SYMBOL(function) LINEACLE_NAME_OF(function)

namespace lin {

namespace {

constexpr const char* kLibrary = "libicuuc.so." U_ICU_VERSION_SHORT;

template <typename Function>
void resolve(void* library, const char* name, Function& into) {
  void* found = ::dlsym(library, name);
  if (found == nullptr) {
    throw FatalError(std::string(kLibrary) + ": no " + name);
  }
  into = reinterpret_cast<Function>(found);
}

UnicodeLibrary open_library() {
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw FatalError(::dlerror());
  UnicodeLibrary u{};
  resolve(library, LINEACLE_SYMBOL(ucnv_open), u.open_converter);
  resolve(library, LINEACLE_SYMBOL(ucnv_close), u.close_converter);
  resolve(library, LINEACLE_SYMBOL(ucnv_toUnicode), u.to_unicode);
  resolve(library, LINEACLE_SYMBOL(ucnv_getMinCharSize), u.min_char_size);
  resolve(library, LINEACLE_SYMBOL(ucnv_getName), u.converter_name);
  resolve(library, LINEACLE_SYMBOL(unorm2_getNFCInstance), u.nfc_instance);
  resolve(library, LINEACLE_SYMBOL(unorm2_composePair), u.compose_pair);
  resolve(library, LINEACLE_SYMBOL(unorm2_getRawDecomposition),
          u.raw_decomposition);
  resolve(library, LINEACLE_SYMBOL(unorm2_normalize), u.normalize);
  resolve(library, LINEACLE_SYMBOL(u_charType), u.char_type);
  resolve(library, LINEACLE_SYMBOL(u_foldCase), u.fold_case);
  return u;
}

constexpr const char* kTransformLibrary = "libicui18n.so." U_ICU_VERSION_SHORT;

template <typename Function>
bool find(void* library, const char* name, Function& into) {
  void* found = ::dlsym(library, name);
  into = reinterpret_cast<Function>(found);
  return found != nullptr;
}

std::optional<TransformLibrary> open_transforms() {
  void* library = ::dlopen(kTransformLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  TransformLibrary t{};
  if (!find(library, LINEACLE_SYMBOL(utrans_openU), t.open) ||
      !find(library, LINEACLE_SYMBOL(utrans_transUChars), t.transform) ||
      !find(library, LINEACLE_SYMBOL(utrans_close), t.close)) {
    return std::nullopt;
  }
  return t;
}

}  // namespace

const UnicodeLibrary& unicode_library() {
  // Kept open until the program ends.
  static const UnicodeLibrary library = open_library();
  return library;
}

const TransformLibrary* transform_library() {
  static const std::optional<TransformLibrary> library = open_transforms();
  return library ? &*library : nullptr;
}

}  // namespace lin
