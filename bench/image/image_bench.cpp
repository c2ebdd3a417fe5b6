// How fast pictures become pixels on screen: JPEG and TGA decoding, JPEG decode
// plus texture upload (what LoadTexture does), the mipmap chain on the CPU and
// with its upload, and one DrawAnim frame (decode, upload, draw, delete), which
// the demo pays on every frame of an animation.
//
// The GL cases run on an offscreen window (Mesa llvmpipe when headless).
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "data/filebuffer.h"
#include "engine/glmain.h"
#include "image/cvianim.h"
#include "image/image.h"
#include "image/mipmap.h"
#include "image/texture_manager.h"

namespace {
typedef std::vector<uint8_t> BYTES;

// Photo-like RGB content: smooth gradients with a little noise, which is what
// JPEG pictures in the demo look like to the decoder.
BYTES PhotoPixels(int width, int height) {
    BYTES pixels((size_t)width * height * 3);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = &pixels[((size_t)y * width + x) * 3];
            p[0] = (uint8_t)((x * 255 / width + (noise >> 28)) & 255);
            p[1] = (uint8_t)((y * 255 / height + (noise >> 27)) & 255);
            p[2] = (uint8_t)(((x + y) * 128 / (width + height) + (noise >> 29)) & 255);
        }
    }
    return pixels;
}

BYTES EncodeJpeg(int width, int height) {
    BYTES pixels = PhotoPixels(width, height);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &pixels[(size_t)cinfo.next_scanline * width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    BYTES jpeg(out, out + outSize);
    free(out);
    return jpeg;
}

// A run-length TGA of photo content: runs only where neighbours repeat.
BYTES EncodeRunLengthTga(int width, int height) {
    BYTES pixels = PhotoPixels(width, height);
    BYTES file(18, 0);
    file[2] = 10;
    file[12] = (uint8_t)width, file[13] = (uint8_t)(width >> 8);
    file[14] = (uint8_t)height, file[15] = (uint8_t)(height >> 8);
    file[16] = 24;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[((size_t)y * width + x) * 3];
            file.insert(file.end(), {0x00, p[2], p[1], p[0]});  // raw packets of one pixel
        }
    }
    return file;
}

GLMAIN* Headless() {
    static GLMAIN* engine = nullptr;
    if (engine) return engine;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUILLON_AUTO_OK", "1", 0);
    CreateDevice(DEVICE_OPENGL);
    engine = static_cast<GLMAIN*>(g_Engine);
    engine->InitWindow("Quillon bench", 640, 480, 16, false);
    engine->CreatContext();
    engine->InitGL();
    return engine;
}

FILEBUFFER ViewOf(BYTES& bytes) {
    FILEBUFFER file;
    file.data = bytes.data();
    file.size = (int32_t)bytes.size();
    file.position = 0;
    return file;
}

void BM_LoadJPG(benchmark::State& state) {
    if (!g_Engine) CreateDevice(DEVICE_NULL);
    int width = (int)state.range(0), height = (int)state.range(1);
    BYTES jpeg = EncodeJpeg(width, height);
    for (auto _ : state) {
        FILEBUFFER file = ViewOf(jpeg);
        delete IMAGE::LoadJPG(&file);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    state.SetLabel(std::to_string(jpeg.size()) + " bytes of JPEG");
}
BENCHMARK(BM_LoadJPG)->Args({256, 256})->Args({640, 480})->Unit(benchmark::kMillisecond);

void BM_LoadTGARunLength(benchmark::State& state) {
    if (!g_Engine) CreateDevice(DEVICE_NULL);
    BYTES tga = EncodeRunLengthTga(640, 480);
    for (auto _ : state) {
        FILEBUFFER file = ViewOf(tga);
        delete IMAGE::LoadTGA(&file);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_LoadTGARunLength)->Unit(benchmark::kMillisecond);

// What LoadTexture does for a cache miss of a JPEG material texture.
void BM_JpegToTexture(benchmark::State& state) {
    Headless();
    int side = (int)state.range(0);
    bool mipmaps = state.range(1) != 0;
    BYTES jpeg = EncodeJpeg(side, side);
    GLTEXTUREMANAGER manager;
    for (auto _ : state) {
        FILEBUFFER file = ViewOf(jpeg);
        std::unique_ptr<IMAGE> picture(IMAGE::LoadJPG(&file));
        TEXTUREINFO info;
        GLuint texture = (GLuint)manager.CreateTexture(picture->m_Pixels, side, side, 3,
                                                       mipmaps, &info, picture.get());
        glFinish();
        glDeleteTextures(1, &texture);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_JpegToTexture)
    ->Args({256, 0})
    ->Args({256, 1})
    ->Args({512, 1})
    ->Unit(benchmark::kMillisecond);

// The box filter alone, all levels down to 1 x 1.
void BM_MipmapChainFilter(benchmark::State& state) {
    int side = (int)state.range(0);
    int bytesPerPixel = (int)state.range(1);
    BYTES level0((size_t)side * side * bytesPerPixel, 100);
    for (auto _ : state) {
        int width = side, height = side;
        int sourceWidth = side, sourceHeight = side;
        const uint8_t* source = level0.data();
        BYTES current;
        while (NextMipmapSize(&width, &height)) {
            BYTES next((size_t)width * height * bytesPerPixel);
            BoxFilterLevel(source, sourceWidth, sourceHeight, bytesPerPixel, next.data(), width,
                           height);
            current.swap(next);
            source = current.data();
            sourceWidth = width;
            sourceHeight = height;
        }
        benchmark::DoNotOptimize(current.data());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_MipmapChainFilter)->Args({256, 3})->Args({1024, 3})->Args({1024, 4});

// One animation frame as the demo draws it: decode a 256 x 256 JPEG, upload the
// staging texture, draw the full-screen quad, delete the texture.
void BM_DrawAnimFrame(benchmark::State& state) {
    GLMAIN* engine = Headless();
    BYTES frame = EncodeJpeg(256, 256);
    BYTES cvi(28, 0);
    for (uint32_t value : {1u, (uint32_t)frame.size()})
        for (int shift = 0; shift < 32; shift += 8) cvi.push_back((uint8_t)(value >> shift));
    cvi.insert(cvi.end(), frame.begin(), frame.end());
    char path[] = "/tmp/quillon_bench_XXXXXX";
    int descriptor = mkstemp(path);
    if (descriptor < 0 || write(descriptor, cvi.data(), cvi.size()) != (ssize_t)cvi.size()) {
        state.SkipWithError("cannot write the animation file");
        return;
    }
    close(descriptor);
    std::unique_ptr<CVIANIM> anim(engine->LoadAnim(path, nullptr));
    unlink(path);
    anim->m_ScaleX = 2.7f;
    anim->m_ScaleY = 2.6f;
    for (auto _ : state) {
        engine->DrawAnim(anim.get(), 0, 0, 0);
        glFinish();
    }
}
BENCHMARK(BM_DrawAnimFrame)->Unit(benchmark::kMillisecond);
}  // namespace
