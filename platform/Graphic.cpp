// What every graphic shares: streams, files, form data, change
// notification; the image codec the widget set gives them.

#include "ImageCodec.h"

#include "AtomicFile.h"
#include "FileContent.h"
#include "Streams.h"
#include "SysUtils.h"
#include "WidgetSet.h"

namespace vcl {

namespace {

// Larger files are refused before they are read.
constexpr int64_t MaxFileBytes = int64_t { 256 } * 1024 * 1024;

// Stands in for a file name in errors about bytes that came from a stream or a form.
const char* const FormDataSource = "the image data";

[[noreturn]] void CannotRead(const std::string& source, const std::string& reason)
{
    throw EInvalidGraphic("Cannot read " + source + ": " + reason);
}

// Not owned: whoever sets the codec must keep it alive as long as graphics use it.
TImageCodec* GImageCodec = nullptr;

}

void SetImageCodec(TImageCodec* codec)
{
    GImageCodec = codec;
}

TImageCodec& ImageCodec()
{
    return WidgetSetPart(GImageCodec, "image codec");
}

namespace detail {

bool ImageSizeAllowed(int64_t width, int64_t height)
{
    // The sides are checked before they are multiplied, so huge values do not reach the product. A
    // side of 0 is allowed.
    return width >= 0 && height >= 0 && width <= MaxImageSide && height <= MaxImageSide
        && width * height <= MaxImagePixels;
}

QByteArray ReadImageFile(const std::string& fileName)
{
    try {
        return QByteArray::fromStdString(ReadFileContent(fileName, MaxFileBytes));
    } catch (const EFileReadError& e) {
        // Turned into EInvalidGraphic, so callers meet one exception type for unreadable files and
        // for bad image data.
        CannotRead(ImageFileSource(fileName), e.Reason());
    }
}

void WriteImageFile(const std::string& fileName, const QByteArray& data)
{
    try {
        WriteFileAtomically(fileName, data.toStdString());
    } catch (const EFileWriteError& e) {
        throw EWriteError("Cannot write the image file '" + fileName + "': " + e.Reason());
    }
}

std::string ImageFileSource(const std::string& fileName)
{
    return "the image file '" + fileName + "'";
}

}

// ---- TGraphic -------------------------------------------------------------

VCL_CLASS_INFO(TGraphic, TPersistent)

TGraphic::TGraphic() = default;

TGraphic::~TGraphic() = default;

void TGraphic::Changed()
{
    // Dropped before the handler runs, since a handler that redraws at once would otherwise get
    // the old pixels.
    FScaled.reset();
    if (FOnChange)
        FOnChange();
}

TScaledImage& TGraphic::ScaledCopy() const
{
    // Made on the first drawing, so that a graphic only read and written
    // needs no widget set.
    if (!FScaled)
        FScaled = ImageCodec().NewScaledImage();
    return *FScaled;
}

void TGraphic::LoadFromStream(TStream& stream)
{
    // Counts from the current position: a stream of 100 bytes standing at 40 gives 60.
    const int64_t count = int64_t { stream.GetSize() } - stream.GetPosition();
    // Tested before the buffer is allocated; the limit also keeps the size within the 32-bit count
    // ReadBuffer takes.
    if (count > MaxFileBytes)
        CannotRead(FormDataSource, "the data is too large");
    // A position past the end gives a negative count, which is treated as no data.
    std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(count, 0)));
    if (!data.empty())
        stream.ReadBuffer(data.data(), static_cast<int32_t>(data.size()));
    // Called for no bytes too, so that loading from a stream at its end empties the graphic.
    ReadData(data, FormDataSource);
}

void TGraphic::SaveToStream(TStream& stream) const
{
    const std::vector<uint8_t> data = WriteData();
    // The same limit as for loading, so what is written here is not too large to be read back.
    if (data.size() > static_cast<size_t>(MaxFileBytes))
        throw EWriteError("The image data is too large for a stream");
    if (!data.empty())
        stream.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
}

void TGraphic::LoadFromFile(const std::string& fileName)
{
    const QByteArray bytes = detail::ReadImageFile(fileName);
    // Unlike an exhausted stream, an empty file is an error, and the graphic keeps its content.
    if (bytes.isEmpty())
        CannotRead(detail::ImageFileSource(fileName), "the file is empty");
    ReadData(detail::ImageData(bytes), detail::ImageFileSource(fileName));
}

void TGraphic::SaveToFile(const std::string& fileName) const
{
    // Without this check an empty graphic would replace the file with one of no bytes, which
    // LoadFromFile refuses.
    if (Empty())
        throw EInvalidGraphic("Cannot save an empty " + ClassName());
    detail::WriteImageFile(fileName, detail::ImageBytes(WriteData()));
}

bool TGraphic::ReadBinaryProperty(const std::string& name, const std::vector<uint8_t>& data)
{
    // False tells the caller that the name is not handled here; the comparison ignores case.
    if (!SameText(name, "Data"))
        return false;
    ReadData(data, FormDataSource);
    return true;
}

void TGraphic::WriteBinaryProperties(const TBinaryWriter& write) const
{
    if (!Empty())
        write("Data", WriteData());
}

}
