# The peer of the glyph cache: FreeType itself, on the same face and size.
find_package(Freetype REQUIRED)
target_link_libraries(${target} PRIVATE Freetype::Freetype)
