station_test(ads LIBS station_ads)
