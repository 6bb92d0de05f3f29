set(BENCH_LIBS station_listcontrol)
