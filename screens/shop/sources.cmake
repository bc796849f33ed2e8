target_sources(fg_screens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/shop_offers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shop_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shop_panel.cpp
)
