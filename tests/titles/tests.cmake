# The runs need the player and the built test titles.
add_dependencies(${target} orvaplayer titles orva-title orva-archive)
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/shell/shell_support.cpp)
# Text is drawn with a fontconfig that sees only the test fonts (configured by tests/text).
target_compile_definitions(${target} PRIVATE ORVA_TEST_FONTS_CONF="${PROJECT_BINARY_DIR}/tests/text/fonts.conf")
