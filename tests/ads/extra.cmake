# The loopback HTTP server of the placement tests (cpp-httplib, scripts/setup installs it).
if(TARGET PkgConfig::HTTPLIB)
  target_link_libraries(test_ads PRIVATE PkgConfig::HTTPLIB)
else()
  message(FATAL_ERROR "test_ads needs cpp-httplib (libcpp-httplib-dev; scripts/setup installs it)")
endif()
