# The level tool's tests run the built tool.
add_dependencies(test_${name} tubesort-levels)
