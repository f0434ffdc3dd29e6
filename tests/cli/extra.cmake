# The command-line tests start the three programs.
add_dependencies(test_cli tubesort-headless tubesort-levels)
if(TARGET tubesort)
  add_dependencies(test_cli tubesort)
endif()
