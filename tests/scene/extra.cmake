# The crash test kills a run of the headless game.
add_dependencies(test_scene tubesort-headless)
