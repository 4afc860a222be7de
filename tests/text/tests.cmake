set(ORVA_TEST_FONT_CACHE ${PROJECT_BINARY_DIR}/fontconfig-cache)
configure_file(${dir}/fonts.conf.in ${PROJECT_BINARY_DIR}/tests/text/fonts.conf @ONLY)
target_compile_definitions(${target} PRIVATE ORVA_TEST_FONTS_CONF="${PROJECT_BINARY_DIR}/tests/text/fonts.conf")
