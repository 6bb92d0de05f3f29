set(BENCH_LIBS station_shell)
