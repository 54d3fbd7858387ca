// Cairo and Pango, for the PNG image and for the texts DejaVu Sans cannot
// set alone: opened the first time a chart needs them, so that the SVG and
// the PDF of a chart whose texts the font sets alone never load them (with
// the dozens of libraries they bring, loading them took a sixth of such a
// chart's time). Their headers give the types; the functions are looked up
// in the libraries once opened.
#pragma once

#include <cairo-ft.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

namespace lin {

// clang-format off
#define LINEACLE_DRAWING_FUNCTIONS(F)                      \
  F(cairo_arc)                                             \
  F(cairo_arc_negative)                                    \
  F(cairo_close_path)                                      \
  F(cairo_create)                                          \
  F(cairo_destroy)                                         \
  F(cairo_fill)                                            \
  F(cairo_font_face_destroy)                               \
  F(cairo_font_options_create)                             \
  F(cairo_font_options_destroy)                            \
  F(cairo_font_options_set_hint_metrics)                   \
  F(cairo_font_options_set_hint_style)                     \
  F(cairo_ft_font_face_create_for_pattern)                 \
  F(cairo_image_surface_create)                            \
  F(cairo_line_to)                                         \
  F(cairo_move_to)                                         \
  F(cairo_new_path)                                        \
  F(cairo_new_sub_path)                                    \
  F(cairo_paint)                                           \
  F(cairo_restore)                                         \
  F(cairo_rotate)                                          \
  F(cairo_save)                                            \
  F(cairo_scale)                                           \
  F(cairo_set_dash)                                        \
  F(cairo_set_font_face)                                   \
  F(cairo_set_font_options)                                \
  F(cairo_set_font_size)                                   \
  F(cairo_set_line_width)                                  \
  F(cairo_set_source_rgb)                                  \
  F(cairo_show_glyphs)                                     \
  F(cairo_status)                                          \
  F(cairo_status_to_string)                                \
  F(cairo_stroke)                                          \
  F(cairo_surface_destroy)                                 \
  F(cairo_surface_write_to_png_stream)                     \
  F(cairo_translate)                                       \
  F(g_list_free)                                           \
  F(g_list_free_full)                                      \
  F(g_object_unref)                                        \
  F(g_type_check_instance_is_a)                            \
  F(pango_attr_font_desc_new)                              \
  F(pango_attr_list_insert)                                \
  F(pango_attr_list_new)                                   \
  F(pango_attr_list_unref)                                 \
  F(pango_cairo_context_set_font_options)                  \
  F(pango_cairo_font_map_new)                              \
  F(pango_context_set_round_glyph_positions)               \
  F(pango_fc_font_get_pattern)                             \
  F(pango_fc_font_get_type)                                \
  F(pango_font_description_free)                           \
  F(pango_font_description_from_string)                    \
  F(pango_font_description_set_absolute_size)              \
  F(pango_font_map_create_context)                         \
  F(pango_glyph_string_free)                               \
  F(pango_glyph_string_get_logical_widths)                 \
  F(pango_glyph_string_new)                                \
  F(pango_item_free)                                       \
  F(pango_itemize)                                         \
  F(pango_reorder_items)                                   \
  F(pango_shape_full)
// clang-format on

struct DrawingLibraries {
#define LINEACLE_DECLARE(function) decltype(&::function) function;
  LINEACLE_DRAWING_FUNCTIONS(LINEACLE_DECLARE)
#undef LINEACLE_DECLARE
};

// The libraries' functions, opened on the first call and kept open until
// the program ends. Throws std::runtime_error naming what is missing when
// they cannot be opened.
const DrawingLibraries& drawing_libraries();

}  // namespace lin
