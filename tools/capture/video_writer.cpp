// VIDEOWRITER over libavcodec, libavformat and libswscale (Debian's FFmpeg).
#include "tools/capture/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/capture/music.h"

namespace {
// x264's threads are fixed, not taken from the machine: its output depends on
// their number. Two match the machines the demo is captured on.
const int kEncoderThreads = 2;
// The rendering is the slow half: at "medium" x264 took as long as the frames
// took to draw and fought them for the cores; "veryfast" takes a fifth of that
// for a file of about the same size at the same quality (crf).
const char kPreset[] = "veryfast";
// Multiplied by the channel count: stereo gets 192000 bits per second.
const int64_t kAudioBitsPerChannel = 96000;
// The NAL unit type of SEI messages, where x264 writes its version and settings.
const char kSeiType[] = "6";

std::string LibraryError(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

// The sample frame at the start of timeline frame k.
int64_t SampleOfFrame(int64_t frame, int32_t rate, int32_t fps) { return frame * rate / fps; }
}  // namespace

// Every library object of one writer. The FFmpeg free functions accept null, so a writer that
// failed part way through opening is torn down the same way as a complete one.
struct VIDEOWRITER::STATE {
    VIDEOSETTINGS settings;
    // settings.path plus ".part". The file is written under this name and renamed only when Finish
    // succeeds, so a failed run leaves nothing under the final name.
    std::string partPath;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVBSFContext* filter = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;   // muxed
    AVPacket* encoded = nullptr;  // from the H.264 encoder, before the filter
    bool fileOpen = false;
    bool finished = false;
    int64_t framesWritten = 0;
    int64_t audioFirstSample = 0;  // the music's sample frame at the video's start
    int64_t audioSamples = 0;      // sample frames in the video
    int64_t audioWritten = 0;

    ~STATE() {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        av_packet_free(&encoded);
        av_bsf_free(&filter);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The output is closed only when OpenFile got that far; removing the .part file is
        // Abandon's job.
        if (format && fileOpen) avio_closep(&format->pb);
        avformat_free_context(format);
    }

    bool HasSound() const { return audio != nullptr; }

    bool OpenFile(std::string* problem);
    bool OpenVideo(std::string* problem);
    bool OpenFilter(std::string* problem);
    bool OpenAudio(std::string* problem);
    bool OpenPictures(std::string* problem);
    bool WriteHeader(std::string* problem);

    bool Mux(AVPacket* out, AVCodecContext* codec, AVStream* stream, std::string* problem);
    bool FilterVideoPacket(AVPacket* in, std::string* problem);
    bool DrainVideo(std::string* problem);
    bool DrainAudio(std::string* problem);
    bool SendVideo(AVFrame* frame, std::string* problem);
    bool SendAudio(AVFrame* frame, std::string* problem);
    bool EncodeAudioUntil(int64_t samples, bool last, std::string* problem);
    void FillSound(int64_t first, int count);
};

bool VIDEOWRITER::STATE::OpenFile(std::string* problem) {
    // The muxer is chosen by name, so the ".part" ending of the path does not matter.
    int code = avformat_alloc_output_context2(&format, nullptr, "mp4", partPath.c_str());
    if (code < 0) {
        *problem = LibraryError("the MP4 muxer", code);
        return false;
    }
    // BITEXACT keeps the muxer from writing its own version into the file, so the same pictures
    // give the same bytes.
    format->flags |= AVFMT_FLAG_BITEXACT;
    code = avio_open(&format->pb, partPath.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) {
        *problem = LibraryError(("cannot write '" + settings.path + "'").c_str(), code);
        return false;
    }
    fileOpen = true;
    return true;
}

bool VIDEOWRITER::STATE::OpenVideo(std::string* problem) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec || !(video = avcodec_alloc_context3(codec))) {
        *problem = "the H.264 encoder (libx264) is not in this libavcodec";
        return false;
    }
    video->width = settings.width;
    video->height = settings.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // The time base is 1/fps, so a pts counts frames: at 30 fps, frame 30 is at 1 s.
    video->time_base = AVRational{1, settings.fps};
    video->framerate = AVRational{settings.fps, 1};
    video->sample_aspect_ratio = AVRational{1, 1};
    video->thread_count = kEncoderThreads;
    // GLOBAL_HEADER puts the parameter sets in the codec's extradata, which the MP4 muxer keeps in
    // the stream header.
    video->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
    // The pictures are converted with the BT.709 matrix into limited range.
    video->colorspace = AVCOL_SPC_BT709;
    video->color_primaries = AVCOL_PRI_BT709;
    video->color_trc = AVCOL_TRC_BT709;
    video->color_range = AVCOL_RANGE_MPEG;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", kPreset, 0);
    av_dict_set_int(&options, "crf", settings.crf, 0);
    int code = avcodec_open2(video, codec, &options);
    av_dict_free(&options);
    if (code < 0) {
        *problem = LibraryError("the H.264 encoder", code);
        return false;
    }
    // The filter takes the opened encoder's parameters, so it can only be set up after
    // avcodec_open2.
    return OpenFilter(problem);
}

bool VIDEOWRITER::STATE::OpenFilter(std::string* problem) {
    const AVBitStreamFilter* units = av_bsf_get_by_name("filter_units");
    // Each step runs only if the previous one succeeded. A missing filter_units filter ends up in
    // the same message as any other failure.
    int code = units ? av_bsf_alloc(units, &filter) : AVERROR_BSF_NOT_FOUND;
    if (code >= 0) code = avcodec_parameters_from_context(filter->par_in, video);
    if (code >= 0) {
        filter->time_base_in = video->time_base;
        code = av_opt_set(filter->priv_data, "remove_types", kSeiType, 0);
    }
    if (code >= 0) code = av_bsf_init(filter);
    // This creates the video stream; avformat_new_stream numbers streams in the order they are
    // made, so it comes before the audio stream.
    if (code >= 0) code = (videoStream = avformat_new_stream(format, nullptr)) ? 0 : AVERROR(ENOMEM);
    // The stream takes the filter's output parameters, because the filter's packets are what get
    // muxed.
    if (code >= 0) code = avcodec_parameters_copy(videoStream->codecpar, filter->par_out);
    if (code < 0) {
        *problem = LibraryError("the H.264 stream filter", code);
        return false;
    }
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    return true;
}

bool VIDEOWRITER::STATE::OpenAudio(std::string* problem) {
    const MUSICTRACK* music = settings.music;
    // With no music, or music that did not load, the file gets no audio stream; audio stays null,
    // which is what HasSound reports.
    if (!music || !music->Present()) return true;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec || !(audio = avcodec_alloc_context3(codec))) {
        *problem = "the AAC encoder is not in this libavcodec";
        return false;
    }
    // Planar float: one plane per channel, which is how FillSound writes the samples.
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = music->Rate();
    av_channel_layout_default(&audio->ch_layout, music->Channels());
    audio->bit_rate = kAudioBitsPerChannel * music->Channels();
    // A time base of 1/rate makes audio pts count sample frames.
    audio->time_base = AVRational{1, music->Rate()};
    audio->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
    int code = avcodec_open2(audio, codec, nullptr);
    if (code >= 0) code = (audioStream = avformat_new_stream(format, nullptr)) ? 0 : AVERROR(ENOMEM);
    if (code >= 0) code = avcodec_parameters_from_context(audioStream->codecpar, audio);
    if (code < 0) {
        *problem = LibraryError("the AAC encoder", code);
        return false;
    }
    audioStream->time_base = audio->time_base;
    // The video starts at timeline frame firstFrame, so the audio starts at the matching sample.
    // At 44100 Hz and 60 fps, frame 120 is sample 88200; an endFrame of 720 then gives 529200 -
    // 88200 = 441000 samples.
    audioFirstSample = SampleOfFrame(settings.firstFrame, music->Rate(), settings.fps);
    audioSamples = SampleOfFrame(settings.endFrame, music->Rate(), settings.fps) - audioFirstSample;
    return true;
}

bool VIDEOWRITER::STATE::OpenPictures(std::string* problem) {
    picture = av_frame_alloc();
    packet = av_packet_alloc();
    encoded = av_packet_alloc();
    if (!picture || !packet || !encoded) {
        *problem = "out of memory";
        return false;
    }
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = settings.width;
    picture->height = settings.height;
    int code = av_frame_get_buffer(picture, 0);
    scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width,
                            settings.height, AV_PIX_FMT_YUV420P,
                            SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (code < 0 || !scaler) {
        *problem = code < 0 ? LibraryError("picture buffers", code) : "no colour converter";
        return false;
    }
    // Full-range RGB in, limited-range BT.709 out, as the stream says.
    sws_setColorspaceDetails(scaler, sws_getCoefficients(SWS_CS_ITU709), 1,
                             sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    // A writer without sound stops here, with sound left null.
    if (!HasSound()) return true;
    sound = av_frame_alloc();
    if (!sound) {
        *problem = "out of memory";
        return false;
    }
    sound->format = audio->sample_fmt;
    // The frame length is fixed by the opened encoder. The buffer is sized for it;
    // EncodeAudioUntil lowers nb_samples only for the shorter frame at the end.
    sound->nb_samples = audio->frame_size;
    sound->sample_rate = audio->sample_rate;
    code = av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    if (code >= 0) code = av_frame_get_buffer(sound, 0);
    if (code < 0) {
        *problem = LibraryError("sound buffers", code);
        return false;
    }
    return true;
}

bool VIDEOWRITER::STATE::WriteHeader(std::string* problem) {
    AVDictionary* options = nullptr;
    // +faststart has the muxer move the index to the front of the file once everything is written.
    av_dict_set(&options, "movflags", "+faststart", 0);
    int code = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (code < 0) {
        *problem = LibraryError(("cannot write '" + settings.path + "'").c_str(), code);
        return false;
    }
    return true;
}

bool VIDEOWRITER::STATE::Mux(AVPacket* out, AVCodecContext* codec, AVStream* stream,
                             std::string* problem) {
    // Packets are timed in the codec's time base. avformat_write_header may change the stream's
    // time base, so every packet is rescaled.
    av_packet_rescale_ts(out, codec->time_base, stream->time_base);
    out->stream_index = stream->index;
    // av_interleaved_write_frame takes the packet's data and leaves the packet empty, so the same
    // AVPacket can be reused.
    int code = av_interleaved_write_frame(format, out);
    if (code < 0) {
        *problem = LibraryError(("cannot write '" + settings.path + "'").c_str(), code);
        return false;
    }
    return true;
}

bool VIDEOWRITER::STATE::FilterVideoPacket(AVPacket* in, std::string* problem) {
    // A null packet tells the filter the stream has ended; the loop then collects what the filter
    // still holds.
    int code = av_bsf_send_packet(filter, in);
    while (code >= 0) {
        code = av_bsf_receive_packet(filter, packet);
        // EAGAIN means the filter needs more input and EOF means it is flushed; both end this call
        // without error.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
        if (code >= 0 && !Mux(packet, video, videoStream, problem)) return false;
    }
    *problem = LibraryError("the H.264 stream filter", code);
    return false;
}

bool VIDEOWRITER::STATE::DrainVideo(std::string* problem) {
    for (;;) {
        int code = avcodec_receive_packet(video, encoded);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
        if (code < 0) {
            *problem = LibraryError("the H.264 encoder", code);
            return false;
        }
        if (encoded->duration == 0) encoded->duration = 1;  // one frame, in 1/fps
        if (!FilterVideoPacket(encoded, problem)) return false;
    }
}

bool VIDEOWRITER::STATE::DrainAudio(std::string* problem) {
    for (;;) {
        // Audio packets bypass the filter and go straight to the muxer. They reuse packet, which
        // Mux leaves empty.
        int code = avcodec_receive_packet(audio, packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
        if (code < 0) {
            *problem = LibraryError("the AAC encoder", code);
            return false;
        }
        if (!Mux(packet, audio, audioStream, problem)) return false;
    }
}

bool VIDEOWRITER::STATE::SendVideo(AVFrame* frame, std::string* problem) {
    // A null frame flushes the encoder; DrainVideo then collects the buffered packets until EOF.
    int code = avcodec_send_frame(video, frame);
    if (code < 0) {
        *problem = LibraryError("the H.264 encoder", code);
        return false;
    }
    return DrainVideo(problem);
}

bool VIDEOWRITER::STATE::SendAudio(AVFrame* frame, std::string* problem) {
    int code = avcodec_send_frame(audio, frame);
    if (code < 0) {
        *problem = LibraryError("the AAC encoder", code);
        return false;
    }
    return DrainAudio(problem);
}

void VIDEOWRITER::STATE::FillSound(int64_t first, int count) {
    const MUSICTRACK& music = *settings.music;
    for (int channel = 0; channel < music.Channels(); ++channel) {
        float* out = (float*)sound->data[channel];
        for (int i = 0; i < count; ++i)
            out[i] = music.Sample(audioFirstSample + first + i, channel);
    }
}

// Encodes whole AAC frames of music up to `samples` sample frames into the
// video; `last` also encodes the shorter frame at the end.
bool VIDEOWRITER::STATE::EncodeAudioUntil(int64_t samples, bool last, std::string* problem) {
    if (!HasSound()) return true;
    // Never encodes past the video's length, even if asked for more.
    if (samples > audioSamples) samples = audioSamples;
    const int frameSize = audio->frame_size;
    while (audioWritten < samples) {
        int64_t left = samples - audioWritten;
        // Only whole frames are sent before the end. With a frame size of 1024 and 3000 samples
        // due, two frames go now and 952 samples wait for more pictures or for last.
        if (left < frameSize && !last) return true;
        int count = left < frameSize ? (int)left : frameSize;
        // The encoder may still hold the buffer from the previous send; av_frame_make_writable
        // gives a buffer that can be filled.
        int code = av_frame_make_writable(sound);
        if (code < 0) {
            *problem = LibraryError("sound buffers", code);
            return false;
        }
        sound->nb_samples = count;
        FillSound(audioWritten, count);
        // The pts counts sample frames from the video's start, in the audio time base.
        sound->pts = audioWritten;
        if (!SendAudio(sound, problem)) return false;
        audioWritten += count;
    }
    return true;
}

VIDEOWRITER::VIDEOWRITER() : m(new STATE()) {}

VIDEOWRITER::~VIDEOWRITER() {
    // A writer dropped without a successful Finish closes and removes its .part file.
    if (!m->finished) Abandon();
}

bool VIDEOWRITER::Open(const VIDEOSETTINGS& settings, std::string* problem) {
    // This setting is global: it applies to every use of FFmpeg in the process.
    av_log_set_level(AV_LOG_ERROR);  // the libraries' chatter is not the user's business
    m->settings = settings;
    m->partPath = settings.path + ".part";
    // Order matters. The file must exist before streams are added, video is added before audio,
    // the sound frame needs the opened AAC encoder's frame size, and the header needs every
    // stream. The first failure skips the rest and leaves its reason in problem.
    return m->OpenFile(problem) && m->OpenVideo(problem) && m->OpenAudio(problem) &&
           m->OpenPictures(problem) && m->WriteHeader(problem);
}

bool VIDEOWRITER::AddFrames(const uint8_t* rgba, int64_t count, std::string* problem) {
    // The encoder may still hold the previous picture; av_frame_make_writable gives a buffer that
    // can be overwritten.
    int code = av_frame_make_writable(m->picture);
    if (code < 0) {
        *problem = LibraryError("picture buffers", code);
        return false;
    }
    // GL's rows come bottom first: start at the top row and step backwards.
    const int rowBytes = m->settings.width * 4;
    // Negative stride: for 640x480 the source starts at row 479, 479 * 2560 bytes in, and steps
    // back 2560 bytes for each row.
    const uint8_t* source[1] = {rgba + (size_t)(m->settings.height - 1) * rowBytes};
    const int strides[1] = {-rowBytes};
    sws_scale(m->scaler, source, strides, 0, m->settings.height, m->picture->data,
              m->picture->linesize);
    // One conversion serves count frames: a picture held for 3 frames is sent 3 times, with pts n,
    // n+1 and n+2.
    for (int64_t i = 0; i < count; ++i) {
        m->picture->pts = m->framesWritten;
        if (!m->SendVideo(m->picture, problem)) return false;
        ++m->framesWritten;
        // The music keeps pace with the pictures, so the muxer can interleave.
        if (m->HasSound()) {
            // Computed from the frame number rather than added up frame by frame, so truncation
            // does not drift. At 44100 Hz and 24 fps, frame 1 is sample 1837 and frame 2 is sample
            // 3675.
            int64_t through = SampleOfFrame(m->settings.firstFrame + m->framesWritten,
                                            m->settings.music->Rate(), m->settings.fps);
            if (!m->EncodeAudioUntil(through - m->audioFirstSample, false, problem)) return false;
        }
    }
    return true;
}

int64_t VIDEOWRITER::FramesWritten() const { return m->framesWritten; }

bool VIDEOWRITER::Finish(std::string* problem) {
    // The rest of the music goes first, with its short last frame, so the audio reaches the
    // video's end before the streams are flushed.
    if (!m->EncodeAudioUntil(m->audioSamples, true, problem)) return false;
    if (!m->SendVideo(nullptr, problem)) return false;
    // After the encoder is flushed, a null packet flushes the filter so the packets it holds reach
    // the muxer.
    if (!m->FilterVideoPacket(nullptr, problem)) return false;
    if (m->HasSound() && !m->SendAudio(nullptr, problem)) return false;
    int code = av_write_trailer(m->format);
    if (code >= 0) code = avio_closep(&m->format->pb);
    // Cleared even when closing failed, so neither Abandon nor the destructor closes the file
    // again.
    m->fileOpen = false;
    if (code < 0) {
        *problem = LibraryError(("cannot write '" + m->settings.path + "'").c_str(), code);
        return false;
    }
    // The rename comes only after the file is closed, so the final name appears only for a
    // complete file.
    if (rename(m->partPath.c_str(), m->settings.path.c_str()) != 0) {
        *problem = "cannot write '" + m->settings.path + "': " + strerror(errno);
        return false;
    }
    // Once finished is set, the destructor no longer calls Abandon.
    m->finished = true;
    return true;
}

void VIDEOWRITER::Abandon() {
    if (m->fileOpen) avio_closep(&m->format->pb);
    m->fileOpen = false;
    // Removes the unfinished file; a failed remove is ignored.
    if (!m->partPath.empty()) remove(m->partPath.c_str());
}
