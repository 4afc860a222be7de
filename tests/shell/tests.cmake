# The player's font map is read with a fontconfig that sees only the test fonts (configured by tests/text).
target_compile_definitions(${target} PRIVATE ORVA_TEST_FONTS_CONF="${PROJECT_BINARY_DIR}/tests/text/fonts.conf")
