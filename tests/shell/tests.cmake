station_test(shell LIBS station_shell station_platform_desktop station_platform_movie SANITIZE station_shell
             SANITIZE_LIBS station_playlist station_overlays station_ads station_webfeed station_testsupport
                           station_platform_desktop)
if(TARGET test_shell_asan)
  set_property(TARGET test_shell_asan PROPERTY AUTORCC ON)   # the windows' pictures
endif()
