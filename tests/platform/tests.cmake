station_test(platform LIBS station_platform_qt)
