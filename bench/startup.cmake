find_package(Qt6 REQUIRED COMPONENTS Test)
set(BENCH_LIBS station_core Qt6::Test)
