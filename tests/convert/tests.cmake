station_test(convert LIBS station_convert SANITIZE station_convert SANITIZE_LIBS Qt6::Core)
