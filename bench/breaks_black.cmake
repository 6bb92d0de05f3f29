find_package(Qt6 REQUIRED COMPONENTS Network)
set(BENCH_LIBS station_shell Qt6::Network X11)
