station_test(overlays LIBS station_overlays)
