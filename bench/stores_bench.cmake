# The atomic save of a store document, the write the machine makes after every spin.
add_executable(stores_bench ${CMAKE_CURRENT_LIST_DIR}/stores_bench.cpp)
target_link_libraries(stores_bench PRIVATE fg_stores benchmark::benchmark)
