// The plan: every part of the default content, in the order it is made.
// Scenes come before the pictures rendered from them.
#include "tools/content/content_plan.h"

const CONTENTPART kContentPlan[] = {
    {nullptr, nullptr},
};
