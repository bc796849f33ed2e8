target_sources(fg_screens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/options_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_panel.cpp
)
