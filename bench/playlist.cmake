set(BENCH_LIBS station_playlist)
