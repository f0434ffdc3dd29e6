# The loopback HTTP server of the service tests (cpp-httplib, scripts/setup installs it).
if(TARGET PkgConfig::HTTPLIB)
  target_link_libraries(test_services PRIVATE PkgConfig::HTTPLIB)
  add_dependencies(test_services tubesort-headless)
else()
  message(FATAL_ERROR "test_services needs cpp-httplib (libcpp-httplib-dev; scripts/setup installs it)")
endif()
