set(BENCH_LIBS station_overlays)
