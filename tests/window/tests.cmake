# The runs need the player and the built test titles; Xvfb, xdotool and xwd come from scripts/setup.
add_dependencies(${target} orvaplayer titles)
