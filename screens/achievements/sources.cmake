target_sources(fg_screens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/achievements_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/goals.cpp
)
