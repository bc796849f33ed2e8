target_sources(fg_screens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bonus_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu_bonus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu_view.cpp
)
