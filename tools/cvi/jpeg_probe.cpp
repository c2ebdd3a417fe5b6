// ProbeJpeg: libjpeg with an error manager that returns to us instead of
// exiting, so one bad frame becomes a message rather than the end of the tool.
#include "tools/cvi/jpeg_probe.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {
// pub must stay first so that the jpeg_error_mgr pointer libjpeg keeps in cinfo->err can be cast
// to the whole struct.
struct PROBEERRORS {
    jpeg_error_mgr pub;
    jmp_buf escape;
    char firstProblem[JMSG_LENGTH_MAX];
};

void RecordProblem(j_common_ptr cinfo) {
    PROBEERRORS* errors = (PROBEERRORS*)cinfo->err;
    // Keeps only the first message; later errors and warnings leave it as it is.
    if (!errors->firstProblem[0]) (*cinfo->err->format_message)(cinfo, errors->firstProblem);
}

// Replaces libjpeg's default error_exit, which ends the process. It records the message and jumps
// back to the setjmp in Decode or DecodeRgb, and it never returns to libjpeg.
[[noreturn]] void EscapeOnError(j_common_ptr cinfo) {
    RecordProblem(cinfo);
    longjmp(((PROBEERRORS*)cinfo->err)->escape, 1);
}

// Warnings (level -1) are problems for a frame we are about to store; trace
// messages are not.
void RecordWarning(j_common_ptr cinfo, int level) {
    // Only negative levels are recorded; trace messages at level 0 and above are dropped.
    if (level < 0) RecordProblem(cinfo);
}

// Only plain locals here: longjmp leaves this frame without running destructors.
bool Decode(jpeg_decompress_struct* cinfo, PROBEERRORS* errors, const uint8_t* bytes,
            size_t size, bool fullDecode) {
    // setjmp returns nonzero when EscapeOnError jumps back, meaning one of the libjpeg calls below
    // raised an error.
    if (setjmp(errors->escape)) return false;
    jpeg_mem_src(cinfo, bytes, (unsigned long)size);
    jpeg_read_header(cinfo, TRUE);
    // For a header-only probe, output dimensions are computed without decoding pixels, so a huge
    // declared size costs nothing.
    if (!fullDecode) {
        jpeg_calc_output_dimensions(cinfo);
        return true;
    }
    jpeg_start_decompress(cinfo);
    {
        // The one-row buffer comes from libjpeg's image pool and is freed by the library, so a
        // jump out mid-decode leaves nothing here to clean up.
        JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(
            (j_common_ptr)cinfo, JPOOL_IMAGE,
            cinfo->output_width * (JDIMENSION)cinfo->output_components, 1);
        while (cinfo->output_scanline < cinfo->output_height) jpeg_read_scanlines(cinfo, row, 1);
        jpeg_finish_decompress(cinfo);
    }
    return true;
}
}  // namespace

// The decompress object is created and destroyed here, outside Decode, so cleanup runs even when
// Decode leaves through longjmp. ok needs both a finished decode and no recorded error or warning.
JPEGPROBE ProbeJpeg(const uint8_t* bytes, size_t size, bool fullDecode) {
    JPEGPROBE probe;
    jpeg_decompress_struct cinfo;
    PROBEERRORS errors;
    errors.firstProblem[0] = '\0';
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = EscapeOnError;
    errors.pub.emit_message = RecordWarning;
    jpeg_create_decompress(&cinfo);
    // An empty buffer is refused before libjpeg sees it.
    bool decoded = size > 0 && Decode(&cinfo, &errors, bytes, size, fullDecode);
    if (decoded) {
        probe.width = (int32_t)cinfo.output_width;
        probe.height = (int32_t)cinfo.output_height;
        probe.components = cinfo.output_components;
    }
    jpeg_destroy_decompress(&cinfo);
    // A warning alone makes ok false, even though decoding finished and the dimensions were
    // filled.
    probe.ok = decoded && !errors.firstProblem[0];
    // problem is empty when ok is true.
    probe.problem = size == 0 ? "empty file" : errors.firstProblem;
    return probe;
}

namespace {
bool DecodeRgb(jpeg_decompress_struct* cinfo, PROBEERRORS* errors, const uint8_t* bytes, size_t size,
               int32_t maxSide, JPEGPIXELS* pixels) {
    if (setjmp(errors->escape)) return false;
    jpeg_mem_src(cinfo, bytes, (unsigned long)size);
    jpeg_read_header(cinfo, TRUE);
    // Forces RGB output, so a greyscale frame also comes out as three channels for the PNG writer.
    cinfo->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(cinfo);
    // The header's dimensions are checked before allocating. The message goes into firstProblem,
    // so the caller reports it like a libjpeg error.
    if ((int64_t)cinfo->output_width > maxSide || (int64_t)cinfo->output_height > maxSide) {
        snprintf(errors->firstProblem, sizeof errors->firstProblem, "%u x %u pixels, larger than %d x %d",
                 cinfo->output_width, cinfo->output_height, maxSide, maxSide);
        return false;
    }
    pixels->width = (int32_t)cinfo->output_width;
    pixels->height = (int32_t)cinfo->output_height;
    // Holds every row, and each scanline is decoded straight into its place.
    pixels->rgb.assign((size_t)pixels->width * pixels->height * 3, 0);
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels->rgb.data() + (size_t)cinfo->output_scanline * pixels->width * 3;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}
}  // namespace

bool DecodeJpegRgb(const uint8_t* bytes, size_t size, int32_t maxSide, JPEGPIXELS* pixels) {
    jpeg_decompress_struct cinfo;
    PROBEERRORS errors;
    errors.firstProblem[0] = '\0';
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = EscapeOnError;
    errors.pub.emit_message = RecordWarning;
    jpeg_create_decompress(&cinfo);
    bool decoded = size > 0 && DecodeRgb(&cinfo, &errors, bytes, size, maxSide, pixels);
    jpeg_destroy_decompress(&cinfo);
    pixels->problem = size == 0 ? "empty frame" : errors.firstProblem;
    // On failure the partial pixel buffer is dropped, but width and height may already be set.
    if (!decoded) pixels->rgb.clear();
    // As in ProbeJpeg, a recorded warning fails the call even when every row was decoded.
    return decoded && !errors.firstProblem[0];
}
