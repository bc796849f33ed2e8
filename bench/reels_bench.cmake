# Spins per second of the reel engine, beside the bare draw, and the time of the exact report.
add_executable(fg_reels_bench ${CMAKE_CURRENT_LIST_DIR}/reels_bench.cpp)
target_link_libraries(fg_reels_bench PRIVATE fg_reels fg_math benchmark::benchmark Threads::Threads)
