target_sources(fg_screens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/levelup_overlay.cpp
)
