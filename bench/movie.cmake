set(BENCH_LIBS station_platform)
