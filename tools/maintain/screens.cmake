# The MAINTENANCE screens of LNACLE, over the editing operations; LNACLE's
# main menu runs them.
add_library(lineacle_maintain_screens STATIC
  ${here}/screen_rows.cc
  ${here}/screen_family.cc
  ${here}/screen_menu.cc
  ${here}/message_text.cc
  ${here}/place_browser.cc
  ${here}/individual_choice.cc
  ${here}/edit_form.cc
  ${here}/individual_screens.cc
  ${here}/delete_screen.cc
  ${here}/places_screen.cc
  ${here}/undo_screen.cc
  ${here}/unreadable_database.cc
)
target_link_libraries(lineacle_maintain_screens PUBLIC lineacle_maintain)
target_link_libraries(lineacle_main_menu PUBLIC lineacle_maintain_screens)
target_sources(lineacle_tests PRIVATE
  ${here}/edit_form_test.cc
  ${here}/maintenance_screens_test.cc
)
target_link_libraries(lineacle_tests PRIVATE lineacle_maintain_screens)
target_sources(lineacle_e2e PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/e2e/maintenance_e2e_test.cc
  ${PROJECT_SOURCE_DIR}/tests/support/process_run.cc
)
# Another program changing the database under a form.
target_compile_definitions(lineacle_e2e PRIVATE
  LINEACLE_EDIT_PATH="$<TARGET_FILE:lineacle-edit>")
add_dependencies(lineacle_e2e lineacle-edit)
