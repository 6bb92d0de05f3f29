station_test(webfeed LIBS station_shell)
