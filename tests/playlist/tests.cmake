station_test(playlist LIBS station_playlist)
