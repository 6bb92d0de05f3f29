set(BENCH_LIBS station_output)
