station_test(store LIBS station_store SANITIZE station_convert station_store
             SANITIZE_LIBS station_testsupport station_platform Qt6::Core)
