// IMAGE::LoadJPG: JPEG pictures through libjpeg (interface version 62), read
// from a FILEBUFFER by a data source of our own. Decompression runs with the
// library's default parameters; the output is always R, G, B.
//
// Decisions of ours:
// - Greyscale (one-component) pictures are widened to R = G = B, so every
//   caller gets 3 bytes per pixel. Pictures whose output has any other number of
//   components (CMYK, YCCK) are refused as an unsupported colour conversion.
// - Pictures wider or taller than IMAGE_MAX_SIDE, or of more than
//   IMAGE_MAX_BYTES bytes, are refused by their header, before
//   jpeg_start_decompress allocates anything for them; libjpeg's own memory is
//   capped at IMAGE_JPEG_MEMORY, so that no header can make it take more.
// - Every refusal, and every error libjpeg raises, takes libjpeg's standard
//   fatal path (message on standard error, exit code 1), with two additions:
//   the message names the file, and the engine's Shutdown runs before the exit,
//   so a fullscreen display is restored as on any other fatal error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it (cstdio above).
#include <jpeglib.h>
#include <jerror.h>

#include "data/filebuffer.h"
#include "engine/sysmain.h"
#include "image/image.h"

namespace {
const size_t kInputBufferBytes = 4096;
PICTUREERRORHOOK g_PictureErrorHook = nullptr;

// Our one message beyond libjpeg's own table.
enum { JERR_PICTURE_TOO_LARGE = 1000 };
const char* const kAddonMessages[] = {"Picture of %d x %d pixels is too large to decode"};

// ---- the FILEBUFFER data source ------------------------------------------------

struct FILEBUFFERSOURCE {
    jpeg_source_mgr pub;
    FILEBUFFER* file;
    JOCTET* buffer;  // kInputBufferBytes, from the decompressor's permanent pool
    boolean startOfFile;
};

FILEBUFFERSOURCE* SourceOf(j_decompress_ptr cinfo) { return (FILEBUFFERSOURCE*)cinfo->src; }

void InitSource(j_decompress_ptr cinfo) { SourceOf(cinfo)->startOfFile = TRUE; }

// Bytes left after the read position; a position outside the data counts as none.
size_t BytesLeft(const FILEBUFFER* file) {
    if (!file->data || file->position < 0 || file->position >= file->size) return 0;
    return (size_t)(file->size - file->position);
}

// Copies the next block of the file, or supplies an end-of-image marker once the
// file is exhausted so that libjpeg finishes a truncated picture.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    FILEBUFFERSOURCE* source = SourceOf(cinfo);
    FILEBUFFER* file = source->file;
    size_t count = BytesLeft(file);
    if (count > kInputBufferBytes) count = kInputBufferBytes;
    if (count == 0) {
        if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = (JOCTET)0xFF;
        source->buffer[1] = (JOCTET)JPEG_EOI;
        count = 2;
    } else {
        memcpy(source->buffer, file->data + file->position, count);
        file->position += (int32_t)count;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    source->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    while (count > (long)source->bytes_in_buffer) {
        count -= (long)source->bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= (size_t)count;
}

void TermSource(j_decompress_ptr) {}

void UseFileBufferSource(j_decompress_ptr cinfo, FILEBUFFER* file) {
    if (!cinfo->src) {
        FILEBUFFERSOURCE* source = (FILEBUFFERSOURCE*)(*cinfo->mem->alloc_small)(
            (j_common_ptr)cinfo, JPOOL_PERMANENT, sizeof(FILEBUFFERSOURCE));
        source->buffer = (JOCTET*)(*cinfo->mem->alloc_small)(
            (j_common_ptr)cinfo, JPOOL_PERMANENT, kInputBufferBytes * sizeof(JOCTET));
        cinfo->src = &source->pub;
    }
    FILEBUFFERSOURCE* source = SourceOf(cinfo);
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
    source->file = file;
}

// ---- the fatal path ---------------------------------------------------------------

// libjpeg's standard error_exit, told which file it was reading and routed
// through the engine's Shutdown before the exit.
void EndDecoding(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    const char* name = (const char*)cinfo->client_data;
    fprintf(stderr, "%s: %s\n", name ? name : "JPEG data", text);
    fflush(stderr);
    jpeg_destroy(cinfo);
    if (g_PictureErrorHook) g_PictureErrorHook(text);
    if (g_Engine) g_Engine->Shutdown();
    exit(EXIT_FAILURE);
}

void UseEngineErrors(jpeg_decompress_struct* cinfo, jpeg_error_mgr* errors, const char* name) {
    cinfo->err = jpeg_std_error(errors);
    errors->error_exit = EndDecoding;
    errors->addon_message_table = kAddonMessages;
    errors->first_addon_message = JERR_PICTURE_TOO_LARGE;
    errors->last_addon_message = JERR_PICTURE_TOO_LARGE;
    cinfo->client_data = (void*)name;
}

void CreateDecompressor(jpeg_decompress_struct* cinfo, jpeg_error_mgr* errors, const char* name) {
    UseEngineErrors(cinfo, errors, name);
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = IMAGE_JPEG_MEMORY;
}

// ---- decoding ---------------------------------------------------------------------

// Refuses, before libjpeg allocates anything for the picture, an output we
// cannot hold: other than 1 or 3 components, wider or taller than
// IMAGE_MAX_SIDE, or more than IMAGE_MAX_BYTES.
void CheckOutput(j_decompress_ptr cinfo) {
    jpeg_calc_output_dimensions(cinfo);
    int components = cinfo->output_components;
    if (components != 1 && components != 3) ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
    JDIMENSION width = cinfo->output_width, height = cinfo->output_height;
    if (width > (JDIMENSION)IMAGE_MAX_SIDE || height > (JDIMENSION)IMAGE_MAX_SIDE ||
        PixelBufferBytes(width, height, 3) == 0)
        ERREXIT2(cinfo, JERR_PICTURE_TOO_LARGE, (int)width, (int)height);
}

uint8_t* AllocatePixels(j_decompress_ptr cinfo) {
    uint8_t* pixels =
        (uint8_t*)malloc(PixelBufferBytes(cinfo->output_width, cinfo->output_height, 3));
    if (!pixels) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    return pixels;
}

void WidenGrey(const JSAMPLE* grey, uint8_t* rgb, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, rgb += 3) rgb[0] = rgb[1] = rgb[2] = grey[x];
}

// One scanline per call, straight into the picture (RGB) or widened (grey).
void ReadScanlines(j_decompress_ptr cinfo, uint8_t* pixels) {
    size_t stride = (size_t)cinfo->output_width * 3;
    bool grey = cinfo->output_components == 1;
    JSAMPARRAY greyRow = nullptr;
    if (grey)
        greyRow = (*cinfo->mem->alloc_sarray)((j_common_ptr)cinfo, JPOOL_IMAGE,
                                              cinfo->output_width, 1);
    while (cinfo->output_scanline < cinfo->output_height) {
        uint8_t* target = pixels + cinfo->output_scanline * stride;
        JSAMPROW row = grey ? greyRow[0] : (JSAMPROW)target;
        // Our source never suspends, so every call delivers one line.
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) ERREXIT(cinfo, JERR_INPUT_EOF);
        if (grey) WidenGrey(row, target, cinfo->output_width);
    }
}
}  // namespace

void SetPictureErrorHook(PICTUREERRORHOOK hook) { g_PictureErrorHook = hook; }

void ReadJPGSize(const FILEBUFFER* file, const char* name, int32_t* width, int32_t* height) {
    FILEBUFFER copy = *file;  // the header is read from a copy: the position stays
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    CreateDecompressor(&cinfo, &errors, name);
    UseFileBufferSource(&cinfo, &copy);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_calc_output_dimensions(&cinfo);
    *width = (int32_t)cinfo.output_width;
    *height = (int32_t)cinfo.output_height;
    jpeg_destroy_decompress(&cinfo);
}

IMAGE* IMAGE::LoadJPG(FILEBUFFER* file, const char* name) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    CreateDecompressor(&cinfo, &errors, name);
    UseFileBufferSource(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    CheckOutput(&cinfo);
    jpeg_start_decompress(&cinfo);
    // Released if a hook takes a decoding error back to its caller.
    std::unique_ptr<uint8_t, decltype(&free)> pixels(AllocatePixels(&cinfo), free);
    ReadScanlines(&cinfo, pixels.get());
    int32_t width = (int32_t)cinfo.output_width;
    int32_t height = (int32_t)cinfo.output_height;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return new IMAGE(width, height, 3, pixels.release());
}
