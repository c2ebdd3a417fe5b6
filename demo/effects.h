// The ten effects of the demo, in the order of the schedule (demo/setup.cpp).
// Each class has one object in the demo. A constructor loads the effect's content
// from the data archive and sets the GL state the effect needs from loading on;
// Render draws one frame. The state below is the class's: an object registered
// for two intervals (the city effect) keeps one set of it.
//
// GL state is global and persists from effect to effect: constructors apply
// theirs in construction order, one-time set-ups on each effect's first frame.
// Frame positions are in the scenes' frame units; speeds in frames per
// millisecond of FrameDelay.
#pragma once

#include <cstdint>

#include "engine/sysmain.h"

struct CAMERA;
struct SCENE3DS;
class CVIANIM;
class SPRITE2D;

// 0 to 33.7 s: the loading picture fades out, then a flight through the city
// with four camera-shake bursts. 81 to 93 s: a third camera with blinking
// targets until 88 s, then the explosion.
class CITYEFFECT : public EFFECT {
public:
    CITYEFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    CVIANIM* m_Explosion = nullptr;
    SPRITE2D* m_Target1 = nullptr;
    SPRITE2D* m_Target2 = nullptr;
    bool m_SetUp = false;
    bool m_SecondInterval = false;
    float m_Flight = 0;          // frame position of the first interval
    float m_TargetView = 0;      // frame position of the second interval; never wrapped
    float m_ExplosionFrame = 0;  // animation frame position
    float m_ShakeAmplitude = 0;
    int32_t m_BlinkCounter = 8;

private:
    void OneTimeSetUp();
    CAMERA* ShakeCamera(float time);
    void FadeLoadingPicture(float time);
    void Fly(CAMERA* camera, int32_t dt);
    void ShowTargets(int32_t dt);
    void PlayExplosion(int32_t dt);
};

// 33.8 to 72.4 s: the missile base scene, then from 69.5 s the launch animation.
class MBASEEFFECT : public EFFECT {
public:
    MBASEEFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    CVIANIM* m_Launch = nullptr;
    bool m_SetUp = false;
    float m_Frame = 0;        // scene frame position
    float m_LaunchFrame = 0;  // animation frame position
};

// 72.5 to 80.9 s: the rocket scene, from its frame 830 on.
class ROKETSEFFECT : public EFFECT {
public:
    ROKETSEFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    bool m_SetUp = false;
    float m_Frame = 830;
};

// 93.1 to 112.1 s: three full-window pictures one after another, then the man
// scene fading in under the last picture fading out.
class MANEFFECT : public EFFECT {
public:
    MANEFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    SPRITE2D* m_Killer = nullptr;    // "man_kil.jpg"
    SPRITE2D* m_Watcher = nullptr;   // "man_wat.jpg"
    SPRITE2D* m_Head = nullptr;      // "head_2.jpg"
    bool m_SetUp = false;
    float m_Frame = 0;

private:
    void DrawFadingScene(float time);
    void DrawPictures(float time);
};

// 112.2 to 144.9 s: a fogged city scene between two full-window pictures.
class CITY2EFFECT : public EFFECT {
public:
    CITY2EFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    SPRITE2D* m_Before = nullptr;  // "head_re.jpg"
    SPRITE2D* m_After = nullptr;   // "head_os.jpg"
    bool m_SetUp = false;
    float m_Frame = 0;
};

// 145 to 168.9 s: the head scene, fading out over its last second.
class HEADEFFECT : public EFFECT {
public:
    HEADEFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    bool m_SetUp = false;
    float m_Frame = 0;
};

// 169 to 218 s: the ships scene, fading in over its first second.
class KORABLIEFFECT : public EFFECT {
public:
    KORABLIEFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    bool m_SetUp = false;
    float m_Frame = 0;
};

// 218.1 to 232 s: the fisher picture, then from 220 s a lit, fogged scene under
// the skull picture.
class RIBKAEFFECT : public EFFECT {
public:
    RIBKAEFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    SPRITE2D* m_Skull = nullptr;   // "skull.jpg"
    SPRITE2D* m_Fisher = nullptr;  // "fisher.jpg"
    bool m_SetUp = false;
    float m_Frame = 0;
};

// 232.1 to 244 s: the last scene in blue-grey fog.
class FINALEFFECT : public EFFECT {
public:
    FINALEFFECT();
    void Render(float time, float start) override;

    SCENE3DS* m_Scene = nullptr;
    bool m_SetUp = false;
    float m_Frame = 0;
};

// 244.1 to 2000 s: four credit pictures placed one after another; not throttled.
class CREDITSEFFECT : public EFFECT {
public:
    CREDITSEFFECT();
    void Render(float time, float start) override;

    SPRITE2D* m_Pictures[4] = {};  // "ky.jpg", "orvel.jpg", "ev.jpg", "qx.jpg"
    bool m_SetUp = false;
};
