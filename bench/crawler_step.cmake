set(BENCH_LIBS station_ads)
