station_test(shared LIBS station_shared)
