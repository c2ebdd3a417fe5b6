// The story pictures between and around the man's and the head's scenes:
// stills rendered from those scenes by the engine, each given a look of its
// own. "man_wat.jpg" (he watches the city burn, from behind), "head_2.jpg"
// (his head, close), "man_kil.jpg" (struck by the blast: bright on black, for
// drawing additively), "head_re.jpg" (his eyes opening) and "head_os.jpg"
// (eyes shut, turned away). Runs after the "man" and "head" parts.
#pragma once

#include "tools/content/content_set.h"

void BuildStoryPictures(CONTENTSET* set);
