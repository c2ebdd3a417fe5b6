// The plan: every part of the default content, in the order it is made.
// Scenes come before the pictures rendered from them.
#include "tools/content/content_plan.h"

#include "tools/content/animations/animations.h"
#include "tools/content/pictures/pictures.h"
#include "tools/content/scenes/city.h"
#include "tools/content/scenes/city2.h"
#include "tools/content/scenes/final.h"
#include "tools/content/scenes/korabli.h"
#include "tools/content/scenes/ribka.h"
#include "tools/content/scenes/sea_pictures.h"
#include "tools/content/scenes/head.h"
#include "tools/content/scenes/man.h"
#include "tools/content/scenes/mbase.h"
#include "tools/content/scenes/rokets.h"
#include "tools/content/scenes/story_pictures.h"

const CONTENTPART kContentPlan[] = {
    {"city", BuildCity},
    {"city2", BuildCity2},
    {"mbase", BuildMbase},
    {"rokets", BuildRokets},
    {"korabli", BuildKorabli},
    {"ribka", BuildRibka},
    {"final", BuildFinal},
    {"man", BuildMan},
    {"head", BuildHead},
    {"story", BuildStoryPictures},
    {"sea-pictures", BuildSeaPictures},
    {"pictures", BuildPictures},
    {"animations", BuildAnimations},
    {nullptr, nullptr},
};
