station_test(overlays LIBS station_overlays station_platform_movie station_shell)
# The real-display test: the overlay over the output, with and without a compositing manager (xcompmgr).
