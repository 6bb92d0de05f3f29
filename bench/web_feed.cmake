set(BENCH_LIBS station_core)
