// The score: every instrument of the piece and every note they play, in
// seconds. The song fills it (song*.cpp); the mixer renders it. A phrase is a
// run of notes one monophonic voice plays, gliding between legato notes.
#pragma once

#include <string>
#include <vector>

#include "tools/content/music/patch.h"

struct NOTE {
    int patch = 0;
    double start = 0.0;      // seconds on the timeline
    double length = 0.1;     // seconds held (drums and effects: their length)
    float pitch = 60.0f;     // MIDI note number; drums: tuning, 60 = natural
    float velocity = 1.0f;   // 0..1
    float pan = 0.0f;        // added to the patch's pan
    float brightness = 0.0f; // octaves added to the filter (synths) or tone
    int phrase = 0;          // notes sharing a non-zero phrase share one voice
};

class SCORE {
public:
    int AddPatch(const PATCH& patch) {
        m_Patches.push_back(patch);
        return (int)m_Patches.size() - 1;
    }
    const PATCH& Patch(int index) const { return m_Patches[index]; }
    int PatchCount() const { return (int)m_Patches.size(); }

    void Add(const NOTE& note) { m_Notes.push_back(note); }
    const std::vector<NOTE>& Notes() const { return m_Notes; }
    // A fresh phrase number for a monophonic line.
    int NewPhrase() { return ++m_LastPhrase; }

    double Length() const { return m_Length; }
    void SetLength(double seconds) { m_Length = seconds; }
    // The master fades to silence between these two times.
    void SetFadeOut(double start, double end) {
        m_FadeStart = start;
        m_FadeEnd = end;
    }
    double FadeStart() const { return m_FadeStart; }
    double FadeEnd() const { return m_FadeEnd; }

private:
    std::vector<PATCH> m_Patches;
    std::vector<NOTE> m_Notes;
    int m_LastPhrase = 0;
    double m_Length = 0.0;
    double m_FadeStart = 1e9, m_FadeEnd = 1e9;
};
