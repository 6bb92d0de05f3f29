set(BENCH_LIBS station_store)
