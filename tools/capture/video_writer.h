// The video file: H.264 (libx264) pictures in yuv420p and the music as AAC,
// muxed into MP4 by libavformat. Everything that could make two runs differ is
// switched off: the muxer and both encoders are bit-exact (no version strings,
// no creation time), x264 runs a fixed number of threads, and the SEI message in
// which x264 writes its version and settings is filtered out of the stream.
//
// The file is written as OUT.part beside OUT and takes its name only when it is
// complete, so a failed run never leaves a broken video or spoils an old one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class MUSICTRACK;

struct VIDEOSETTINGS {
    std::string path;
    int32_t width = 640, height = 480;
    int32_t fps = 30;
    int32_t crf = 18;
    // Timeline frames [firstFrame, endFrame) make the video; the music is cut to
    // the same interval.
    int64_t firstFrame = 0, endFrame = 0;
    const MUSICTRACK* music = nullptr;  // null, or not present: no sound
};

class VIDEOWRITER {
public:
    VIDEOWRITER();
    ~VIDEOWRITER();  // an unfinished file is removed
    VIDEOWRITER(const VIDEOWRITER&) = delete;
    VIDEOWRITER& operator=(const VIDEOWRITER&) = delete;

    // Opens the file and both encoders; false with the reason when it cannot.
    bool Open(const VIDEOSETTINGS& settings, std::string* problem);
    // One picture, RGBA rows bottom first (as GL reads them), as the next
    // `count` frames of the video, with the music that goes with them.
    bool AddFrames(const uint8_t* rgba, int64_t count, std::string* problem);
    int64_t FramesWritten() const;
    // The rest of the music, both encoders flushed, the index (moved to the
    // front, for playing while downloading), and the file's own name.
    bool Finish(std::string* problem);
    // Removes the unfinished file.
    void Abandon();

    struct STATE;

private:
    std::unique_ptr<STATE> m;
};
