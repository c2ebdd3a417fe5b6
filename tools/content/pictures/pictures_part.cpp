// The pictures part of the generator: every picture painted here, encoded as
// the engine reads it.
#include "tools/content/pictures/pictures.h"
#include "tools/content/raster.h"

void BuildPictures(CONTENTSET* set) {
    set->Add("fscreen.jpg", EncodeJpeg(paint::RasterFromCanvas(PaintTitle()), kPictureJpegQuality));
    // Run-length TGA: the reticle is mostly black.
    set->Add("target1.tga", EncodeTga(paint::RasterFromCanvas(PaintTarget(1)), true));
    set->Add("target2.tga", EncodeTga(paint::RasterFromCanvas(PaintTarget(2)), true));
    for (const CREDITPLATE& plate : kCreditPlates)
        set->Add(plate.name, EncodeJpeg(paint::RasterFromCanvas(PaintCreditPlate(plate)), kPictureJpegQuality));
}
