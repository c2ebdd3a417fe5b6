#include "tools/content/music/song.h"
void ComposeTarget(SONGCONTEXT&) {}
void ComposeMan(SONGCONTEXT&) {}
void ComposeNight(SONGCONTEXT&) {}
void ComposeHead(SONGCONTEXT&) {}
