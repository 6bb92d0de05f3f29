station_test(core LIBS station_core station_platform_desktop station_platform_movie SANITIZE station_core
             SANITIZE_LIBS station_playlist station_overlays station_ads station_webfeed station_testsupport
                           station_platform_desktop)
if(TARGET test_core_asan)
  set_property(TARGET test_core_asan PROPERTY AUTORCC ON)   # the windows' pictures
endif()
