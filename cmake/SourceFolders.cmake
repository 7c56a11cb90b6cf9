# The folders of the piece's own code, each after those it builds on. The
# build, the layering check and the page's copy of the sources take them from here.
set(SKETCH_SOURCE_FOLDERS platform ambience dialogue ui app)
