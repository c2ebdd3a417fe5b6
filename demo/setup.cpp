// The demo's content set-up and its schedule. The loading picture stays on
// screen while every effect loads its content; then the music starts, and the
// entry point starts the timer right after, so timeline time 0 is the moment
// the music began. Neighbouring intervals leave gaps of 0.1 s in which the
// frame is only cleared; after 2000 s every frame is empty.
#include "demo/setup.h"

#include <new>

#include "demo/effect_common.h"
#include "demo/effects.h"
#include "engine/sysmain.h"
#include "image/sprite.h"

SPRITE2D* g_LoadingPicture = nullptr;
HSTREAM g_Music = 0;

namespace {
// An effect that cannot be allocated leaves its entries empty; the timeline
// skips them.
template <class KIND>
KIND* Construct() {
    return new (std::nothrow) KIND();
}

void ShowLoadingPicture() {
    g_LoadingPicture = LoadDemoPicture("fscreen.jpg");
    DrawPicture(g_LoadingPicture, 0, 0, SPRITE_PLAIN);
    g_Engine->Swap(g_Engine->m_Window);
}

// One at a time, in schedule order: each constructor loads its content and sets
// its GL state before the next one runs. Results of AddEffect are not needed:
// eleven entries always fit.
void ScheduleEffects() {
    CITYEFFECT* city = Construct<CITYEFFECT>();
    g_Engine->AddEffect(city, 0.0f, 33.7f);
    g_Engine->AddEffect(Construct<MBASEEFFECT>(), 33.8f, 72.4f);
    g_Engine->AddEffect(Construct<ROKETSEFFECT>(), 72.5f, 80.9f);
    g_Engine->AddEffect(city, 81.0f, 93.0f);
    g_Engine->AddEffect(Construct<MANEFFECT>(), 93.1f, 112.1f);
    g_Engine->AddEffect(Construct<CITY2EFFECT>(), 112.2f, 144.9f);
    g_Engine->AddEffect(Construct<HEADEFFECT>(), 145.0f, 168.9f);
    g_Engine->AddEffect(Construct<KORABLIEFFECT>(), 169.0f, 218.0f);
    g_Engine->AddEffect(Construct<RIBKAEFFECT>(), 218.1f, 232.0f);
    g_Engine->AddEffect(Construct<FINALEFFECT>(), 232.1f, 244.0f);
    g_Engine->AddEffect(Construct<CREDITSEFFECT>(), 244.1f, 2000.0f);
}

// The music is a plain file beside the program. No result is examined: a
// missing or unplayable file only leaves the demo silent.
void StartMusic() {
    g_Music = BASS_StreamCreateFile(FALSE, "QX.mp3", 0, 0, 0);
    BASS_Start();
    BASS_StreamPlay(g_Music, TRUE, 0);
}
}  // namespace

void SetupDemo() {
    ShowLoadingPicture();
    ScheduleEffects();
    StartMusic();
}
