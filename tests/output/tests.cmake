station_test(output LIBS station_output)
