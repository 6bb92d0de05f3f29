find_package(Qt6 REQUIRED COMPONENTS Network)
set(BENCH_LIBS station_ads Qt6::Network)
