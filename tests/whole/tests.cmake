# Each of the real-display tests lays a station of its own (scripts/lay-station makes its demo clips): the program
# as a whole gets more than the default time.
station_test(whole LIBS station_platform_movie station_convert LibLZMA::LibLZMA X11 Xext TIMEOUT 1500)
# The real-display test starts the built program, laid out by scripts/lay-station with every feature switched on.
if(TARGET test_whole_x11)
  add_dependencies(test_whole_x11 station)
endif()
# The scenario scripts' test lays stations too: the program and the demo's movie writer.
if(TARGET test_whole)
  add_dependencies(test_whole station station_movies)
endif()
# The yardstick of the movie page's benchmark is tested as the benchmark runs it.
if(TARGET test_whole_x11 AND STATION_BENCH)
  add_dependencies(test_whole_x11 minimal-movie-view)
endif()
