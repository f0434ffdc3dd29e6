# The command-line tests start the three programs.
add_dependencies(test_cli tubesort-headless tubesort-levels)
target_compile_definitions(test_cli PRIVATE TUBESORT_VERSION="${PROJECT_VERSION}")
if(TARGET tubesort-artsheet)
  add_dependencies(test_cli tubesort-artsheet)
endif()
if(TARGET tubesort)
  add_dependencies(test_cli tubesort)
endif()
