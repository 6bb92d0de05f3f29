station_test(core LIBS station_core)
