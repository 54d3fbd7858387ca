// The codes a PDF shows the glyphs of a CFF font program by: in a font
// keyed by CIDs, each glyph's CID as its charset gives it; in a font keyed
// by glyph names, the glyph's own number. Read from the program's header,
// its top dictionary and its charset, nothing else.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace lin {

// The code of each glyph of the CFF program CFF, by glyph number, for
// GLYPHS glyphs; nullopt when the program is damaged or is not CFF.
std::optional<std::vector<unsigned>> cff_glyph_codes(std::string_view cff,
                                                     unsigned glyphs);

}  // namespace lin
