# A frame of the main menu (turning logo, countdown) and the cold start to its first frame.
add_executable(menu_bench ${CMAKE_CURRENT_LIST_DIR}/menu_bench.cpp)
target_link_libraries(menu_bench PRIVATE fg_game benchmark::benchmark)
target_compile_definitions(menu_bench PRIVATE FG_SOURCE_DIR="${FG_SOURCE_DIR}")
