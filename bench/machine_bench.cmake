add_executable(machine_bench ${CMAKE_CURRENT_LIST_DIR}/machine_bench.cpp)
target_link_libraries(machine_bench PRIVATE fg_game benchmark::benchmark)
target_compile_definitions(machine_bench PRIVATE FG_SOURCE_DIR="${FG_SOURCE_DIR}")
