// What the generator makes, part by part. Each part adds its members to the set;
// the parts run in the order of the plan (content_plan.cpp), so a part may use
// what an earlier one added (a still rendered from a scene, say).
#pragma once

#include "tools/content/content_set.h"

struct CONTENTPART {
    const char* name;  // for progress lines and --only
    void (*build)(CONTENTSET* set);
};

// The plan, in order; ends with a part whose name is null.
extern const CONTENTPART kContentPlan[];
