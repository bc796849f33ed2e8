add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(render_bench PRIVATE fg_game benchmark::benchmark)
target_compile_definitions(render_bench PRIVATE FG_SOURCE_DIR="${FG_SOURCE_DIR}")
