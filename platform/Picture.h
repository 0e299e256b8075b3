#pragma once

// Icons, PNG and JPEG images, and the picture that holds any one graphic.

#include "Graphics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

// A graphic kept as the file it was read from, with its pixels decoded
// once; it is written back byte for byte unless its pixels were replaced.
// Drawn with its transparency.
class TImageGraphic : public TGraphic {
public:
    VCL_CLASS(TImageGraphic)
    ~TImageGraphic() override;

    bool Empty() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;

    // Takes the bitmap's pixels; those of `transparentColor` become fully
    // transparent (clNone: none does). An empty bitmap empties the graphic.
    void LoadFromBitmap(const TBitmap& bitmap, TColor transparentColor = clNone);
    // The pixel as $00BBGGRR; -1 outside the image or where it is fully
    // transparent.
    TColor GetPixel(int32_t x, int32_t y) const;

    // A graphic of the same class, or a bitmap's pixels.
    void Assign(const TPersistent& source) override;

protected:
    // `formats`: the formats read, the first also the one written.
    // `maxSide`: the largest side the class's own format holds (0: no limit
    // but every graphic's).
    explicit TImageGraphic(std::vector<std::string> formats, int32_t maxSide = 0);

    void Draw(TCanvas& canvas, const TRect& rect) const override;
    void ReadData(const std::vector<uint8_t>& data, const std::string& source) override;
    std::vector<uint8_t> WriteData() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// An icon (ICO file); of several images in a file the first is shown.
class TIcon : public TImageGraphic {
public:
    VCL_CLASS(TIcon)
    TIcon();
};

// A PNG or JPEG image; images made from a bitmap are written as PNG.
class TCompressedImage : public TImageGraphic {
public:
    VCL_CLASS(TCompressedImage)
    TCompressedImage();
};

// A new empty graphic of the named class (TBitmap, TIcon,
// TCompressedImage; ASCII case ignored); nullptr for another name.
std::unique_ptr<TGraphic> NewGraphic(const std::string& className);
// A copy of the graphic; EInvalidGraphic for a class NewGraphic cannot make.
std::unique_ptr<TGraphic> CopyGraphic(const TGraphic& graphic);
// The graphic class for a file's extension: ".bmp" TBitmap, ".ico" TIcon,
// ".png", ".jpg" and ".jpeg" TCompressedImage (case ignored); nullptr for
// another.
const TClassInfo* GraphicClassForFile(const std::string& fileName);
// A graphic read from the file: of `graphicClass` where NewGraphic makes
// that class, else (nullptr, or an abstract class such as TGraphic) of the
// class for the image's format as its content shows it (its name is not
// looked at): a BMP image makes a TBitmap, an ICO image a TIcon, a PNG or
// JPEG image a TCompressedImage. Every class reads every one of these
// formats. EInvalidGraphic naming the file and the cause for a file that
// cannot be read as such an image.
std::unique_ptr<TGraphic> LoadGraphicFile(const std::string& fileName, const TClassInfo* graphicClass);
// The file name patterns ("*.png") of the formats a graphic of the class
// reads: the same for every class.
std::vector<std::string> GraphicFilePatterns(const TClassInfo& graphicClass);

// Holds one graphic of any class, or none.
class TPicture : public TPersistent, public IBinaryProperties {
public:
    VCL_CLASS(TPicture)
    TPicture();
    ~TPicture() override;

    // nullptr when the picture holds no graphic.
    TGraphic* GetGraphic() const { return FGraphic.get(); }
    // Holds a copy of the graphic, of its class; nullptr holds none.
    void SetGraphic(const TGraphic* graphic);
    // Those of the graphic; 0 without one.
    int32_t GetWidth() const;
    int32_t GetHeight() const;

    // Reads a graphic of the class the extension names. EInvalidGraphic
    // naming the file for an unknown extension or a file that cannot be
    // read as such an image; the picture keeps its graphic then.
    void LoadFromFile(const std::string& fileName);
    // Saves the graphic; EInvalidGraphic when there is none or it is empty.
    void SaveToFile(const std::string& fileName) const;

    // Another picture's graphic, a graphic, or (from a picture without
    // one) none.
    void Assign(const TPersistent& source) override;

    // Called after every change of the picture or of its graphic.
    void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

    // "Data": the graphic's class name (a length byte, then the name), then
    // the graphic's own data. No graphic, or an empty one, writes nothing.
    bool ReadBinaryProperty(const std::string& name, const std::vector<uint8_t>& data) override;
    void WriteBinaryProperties(const TBinaryWriter& write) const override;

private:
    void Adopt(std::unique_ptr<TGraphic> graphic);
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
    std::function<void()> FOnChange;
};

// What a published property setter does with the object written to it:
// nullptr empties (a graphic) or clears (a picture); a graphic or a
// picture is assigned. EConvertError for any other object.
void AssignGraphicFrom(TGraphic& graphic, TObject* source);
void AssignPictureFrom(TPicture& picture, TObject* source);

}
