station_test(movie LIBS station_platform)
