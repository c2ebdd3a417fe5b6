#include "tools/content/music/song.h"
void ComposeShips(SONGCONTEXT&) {}
void ComposeUnderwater(SONGCONTEXT&) {}
void ComposeDawn(SONGCONTEXT&) {}
