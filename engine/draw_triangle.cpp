// GLMAIN::DrawTriangle draws one scene face; it needs the scene records.
#include "engine/glmain.h"

// Filled in once the scene records exist: normal, mapping and position of each
// corner in order.
void GLMAIN::DrawTriangle(FACE*) {}
