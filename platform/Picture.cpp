// The picture and the table of graphic classes it makes its graphics from.

#include "Picture.h"

#include "ImageCodec.h"
#include "SysUtils.h"

#include <QByteArray>

#include <algorithm>

namespace vcl {

namespace {

// One row of the class table. The two function pointers let a row name its class and make an empty
// instance without holding one.
struct TGraphicClass {
    const TClassInfo& (*Info)();
    std::unique_ptr<TGraphic> (*Create)();
    // Lower case and without the dot, because Extension returns them that way and the search
    // compares exactly.
    std::vector<std::string> Extensions;
    // The formats, in Qt's names, whose files make a graphic of this class.
    std::vector<QByteArray> Formats;
};

template<typename T>
std::unique_ptr<TGraphic> Make()
{
    return std::make_unique<T>();
}

const std::vector<TGraphicClass>& GraphicClasses()
{
    // Built on the first call and shared by later ones. Row order is also the order of the file
    // patterns.
    static const std::vector<TGraphicClass> classes = {
        { &TBitmap::StaticClass, &Make<TBitmap>, { "bmp" }, { "bmp" } },
        { &TIcon::StaticClass, &Make<TIcon>, { "ico" }, { "ico" } },
        { &TCompressedImage::StaticClass, &Make<TCompressedImage>, { "png", "jpg", "jpeg" }, { "png", "jpeg" } },
    };
    return classes;
}

std::string Extension(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of('/');
    // A dot before the last slash belongs to a directory: in "/a.b/photo" the dot is at 2 and the
    // slash at 4, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return LowerCase(fileName.substr(dot + 1));
}

}

std::unique_ptr<TGraphic> NewGraphic(const std::string& className)
{
    for (const TGraphicClass& graphicClass : GraphicClasses()) {
        if (SameText(graphicClass.Info().ClassName(), className))
            return graphicClass.Create();
    }
    return nullptr;
}

std::unique_ptr<TGraphic> CopyGraphic(const TGraphic& graphic)
{
    // The class is looked up by its exact name, so a graphic whose class has no row of its own is
    // refused rather than copied as its base class.
    std::unique_ptr<TGraphic> copy = NewGraphic(graphic.ClassName());
    if (!copy)
        throw EInvalidGraphic("Cannot copy a graphic of class " + graphic.ClassName());
    copy->Assign(graphic);
    return copy;
}

const TClassInfo* GraphicClassForFile(const std::string& fileName)
{
    const std::string extension = Extension(fileName);
    for (const TGraphicClass& graphicClass : GraphicClasses()) {
        const auto& extensions = graphicClass.Extensions;
        if (!extension.empty() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            return &graphicClass.Info();
    }
    return nullptr;
}

std::unique_ptr<TGraphic> LoadGraphicFile(const std::string& fileName, const TClassInfo* graphicClass)
{
    const std::string source = detail::ImageFileSource(fileName);
    const QByteArray bytes = detail::ReadImageFile(fileName);
    // Tested before a class is chosen, so an empty file gives the same message whether or not a
    // class was asked for.
    if (bytes.isEmpty())
        throw EInvalidGraphic("Cannot read " + source + ": the file is empty");
    // A class without a row leaves this null, and the content then decides as if no class had been
    // given.
    std::unique_ptr<TGraphic> graphic = graphicClass ? NewGraphic(graphicClass->ClassName()) : nullptr;
    if (!graphic) {
        // The class the content asks for, whatever the file's name.
        const QByteArray format = ImageCodec().FormatOf(bytes);
        for (const TGraphicClass& entry : GraphicClasses()) {
            if (std::find(entry.Formats.begin(), entry.Formats.end(), format) != entry.Formats.end()) {
                graphic = entry.Create();
                break;
            }
        }
        // Says why no class reads it.
        if (!graphic)
            ImageCodec().Decode(bytes, source, nullptr);
        // Reached when Decode returned without raising: the image can be decoded, but no row lists
        // its format.
        if (!graphic)
            throw EInvalidGraphic("Cannot read " + source + ": no graphic class reads " + format.toStdString());
    }
    graphic->ReadData(detail::ImageData(bytes), source);
    return graphic;
}

std::vector<std::string> GraphicFilePatterns(const TClassInfo&)
{
    // Every graphic reads every accepted format.
    std::vector<std::string> patterns;
    for (const TGraphicClass& entry : GraphicClasses()) {
        for (const std::string& extension : entry.Extensions)
            patterns.push_back("*." + extension);
    }
    return patterns;
}

// ---- TPicture -------------------------------------------------------------

VCL_CLASS_INFO(TPicture, TPersistent)

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (FOnChange)
        FOnChange();
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic)
{
    // The handler keeps this picture's address. That holds because the picture alone owns the
    // graphic and its unique_ptr member rules out copying the picture.
    if (graphic)
        graphic->SetOnChange([this] { Changed(); });
    // The previous graphic is destroyed here, so pointers taken earlier from GetGraphic end with
    // it. Changed comes last so that the handler sees the new graphic.
    FGraphic = std::move(graphic);
    Changed();
}

void TPicture::SetGraphic(const TGraphic* graphic)
{
    // Without this test, passing the held graphic would replace it with its own copy and destroy
    // the caller's object. Null on a picture without a graphic also stops here, with no change
    // event.
    if (graphic == FGraphic.get())
        return;
    // Replacing an empty graphic by an empty one of the same class would only raise a needless
    // change event. An empty TIcon still replaces an empty TBitmap, since the class differs.
    if (graphic && graphic->Empty() && FGraphic && FGraphic->Empty() && &graphic->ClassType() == &FGraphic->ClassType())
        return;
    // The copy is finished before Adopt runs, so an exception while copying leaves the old graphic
    // in place.
    Adopt(graphic ? CopyGraphic(*graphic) : nullptr);
}

int32_t TPicture::GetWidth() const
{
    return FGraphic ? FGraphic->GetWidth() : 0;
}

int32_t TPicture::GetHeight() const
{
    return FGraphic ? FGraphic->GetHeight() : 0;
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    // With no class given, the file's content picks it. A failed load raises before Adopt, so the
    // picture keeps its graphic and no change is reported.
    Adopt(LoadGraphicFile(fileName, nullptr));
}

void TPicture::SaveToFile(const std::string& fileName) const
{
    if (!FGraphic)
        throw EInvalidGraphic("Cannot save a picture that holds no graphic");
    FGraphic->SaveToFile(fileName);
}

void TPicture::Assign(const TPersistent& source)
{
    // The other picture's graphic may be null, which clears this one.
    if (source.Is<TPicture>())
        return SetGraphic(static_cast<const TPicture&>(source).GetGraphic());
    if (source.Is<TGraphic>())
        return SetGraphic(&static_cast<const TGraphic&>(source));
    TPersistent::Assign(source);
}

bool TPicture::ReadBinaryProperty(const std::string& name, const std::vector<uint8_t>& data)
{
    if (!SameText(name, "Data"))
        return false;
    // The empty test must come first because it guards data[0]. For "TIcon" that byte is 5, so at
    // least 6 bytes are needed.
    if (data.empty() || data.size() < size_t { 1 } + data[0])
        throw EInvalidGraphic("The picture data does not start with a graphic class name");
    const std::string className(data.begin() + 1, data.begin() + 1 + data[0]);
    std::unique_ptr<TGraphic> graphic = NewGraphic(className);
    if (!graphic)
        throw EInvalidGraphic("Unknown graphic class '" + className + "' in the picture data");
    // Read into the new graphic before it is adopted, so data that raises leaves the picture as it
    // was.
    graphic->ReadBinaryProperty("Data", std::vector<uint8_t>(data.begin() + 1 + data[0], data.end()));
    Adopt(std::move(graphic));
    return true;
}

void TPicture::WriteBinaryProperties(const TBinaryWriter& write) const
{
    if (!FGraphic || FGraphic->Empty())
        return;
    const std::string& className = FGraphic->ClassName();
    // The graphic writes through this wrapper, which puts the class name in front and passes the
    // property name on. For a TIcon with 100 bytes of data, 1 + 5 + 100 = 106 bytes are written.
    FGraphic->WriteBinaryProperties([&](const std::string& name, const std::vector<uint8_t>& graphicData) {
        std::vector<uint8_t> data;
        data.reserve(1 + className.size() + graphicData.size());
        // One byte holds a length up to 255; the longest name in the table, TCompressedImage, has
        // 16 characters.
        data.push_back(static_cast<uint8_t>(className.size()));
        for (const char c : className)
            data.push_back(static_cast<uint8_t>(c));
        data.insert(data.end(), graphicData.begin(), graphicData.end());
        write(name, data);
    });
}

void AssignGraphicFrom(TGraphic& graphic, TObject* source)
{
    if (!source) {
        // Emptied by assigning a fresh empty graphic of its class, so the target stays the same
        // object and pointers to it remain valid.
        const std::unique_ptr<TGraphic> empty = NewGraphic(graphic.ClassName());
        if (!empty)
            throw EInvalidGraphic("Cannot empty a graphic of class " + graphic.ClassName());
        graphic.Assign(*empty);
        return;
    }
    if (source->Is<TPicture>()) {
        const TGraphic* held = static_cast<TPicture&>(*source).GetGraphic();
        // Recurses once at most, since what a picture holds is a graphic or null, and null empties
        // the target. The cast only suits the parameter type; the held graphic is just read.
        AssignGraphicFrom(graphic, const_cast<TGraphic*>(held));
        return;
    }
    if (!source->Is<TGraphic>())
        throw EConvertError("Cannot assign a " + source->ClassName() + " to a " + graphic.ClassName());
    graphic.Assign(static_cast<TGraphic&>(*source));
}

void AssignPictureFrom(TPicture& picture, TObject* source)
{
    if (!source) {
        picture.SetGraphic(nullptr);
        return;
    }
    // Assign takes a TPersistent, so other objects must be turned away before the cast below.
    if (!source->Is<TPersistent>())
        throw EConvertError("Cannot assign a " + source->ClassName() + " to a TPicture");
    picture.Assign(static_cast<TPersistent&>(*source));
}

}
