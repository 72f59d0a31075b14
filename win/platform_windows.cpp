// SPDX-License-Identifier: MIT
#include "platform.h"

#include "long_path.h"
#include "picture/picture.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velkrin::win {
namespace {

// Closes a handle when it leaves scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle)
        : handle_(handle)
    {
    }
    ~FileHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    [[nodiscard]] HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (p_ != nullptr)
            p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T** put() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

std::string systemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    LocalFree(text);
    // The system's messages end in a full stop and a line break; the report adds its own.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'
                                || message.back() == L' '))
        message.pop_back();
    return Utf8(message);
}

PictureError openFailure(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return {"file not found"};
    case ERROR_ACCESS_DENIED: return {"the file cannot be read: permission denied"};
    default: return {"the file cannot be opened: " + systemMessage(error)};
    }
}

} // namespace

std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    std::string utf8(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

std::optional<std::filesystem::path> ExecutableDirectory()
{
    // The name is cut short, without a failure, when the buffer is too small: grow until it fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return std::nullopt;
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        if (name.size() >= 32768)
            return std::nullopt;
        name.resize(name.size() * 2);
    }
    return std::filesystem::path(PlainPathName(name)).parent_path();
}

std::variant<std::vector<std::uint8_t>, PictureError> ReadPictureFile(const std::filesystem::path& path,
                                                                      std::uint64_t maxBytes)
{
    const std::wstring name = LongPathName(path.wstring());
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return openFailure(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return PictureError{"it is a folder, not a picture file"};
    const FileHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return openFailure(GetLastError());
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return PictureError{"it is a device, not a picture file"};
    const PictureError tooLarge{std::string(kPictureFileTooLarge)};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return PictureError{"the file cannot be read: " + systemMessage(GetLastError())};
    if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > maxBytes)
        return tooLarge;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr))
            return PictureError{"the file cannot be read: " + systemMessage(GetLastError())};
        if (got == 0)
            break; // shorter than it said: the core finds what is missing
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

bool StartImaging()
{
    // The multithreaded apartment: the decoder works in either, and this thread uses none of
    // what needs the single-threaded one (the clipboard, drag and drop, the shell's dialogs);
    // making a single-threaded apartment was a sixth of the start-up under Wine. A screen
    // reader's calls may then come on COM's own threads: the text boxes' named objects hold
    // nothing that changes but their count, which is interlocked.
    return SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE));
}

std::variant<Surface, PictureError> DecodeJpeg(std::span<const std::uint8_t> bytes, JpegFrame frame)
{
    const PictureError undecodable = NotValid("its picture data cannot be decoded");
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put()))))
        return PictureError{"the system's picture decoder (Windows Imaging Component) is not available"};
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> source;
    ComPtr<IWICFormatConverter> converter;
    // The stream only reads the bytes, which outlive it. The core has walked them as a JPEG, so
    // the JPEG decoder is asked for by name: letting the factory find one reads every decoder's
    // registration and tries each, which was most of the picture loading at start-up.
    if (FAILED(factory->CreateStream(stream.put()))
        || FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))))
        return undecodable;
    if (FAILED(CoCreateInstance(CLSID_WICJpegDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                                reinterpret_cast<void**>(decoder.put()))))
        return PictureError{"the system's picture decoder (Windows Imaging Component) has no JPEG decoder"};
    if (FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand))
        || FAILED(decoder->GetFrame(0, source.put())))
        return undecodable;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(source->GetSize(&width, &height)))
        return undecodable;
    if (width != static_cast<UINT>(frame.width) || height != static_cast<UINT>(frame.height)) {
        return NotValid("the decoder found " + std::to_string(width) + " × " + std::to_string(height)
                        + " pixels where the file's frame header gives " + std::to_string(frame.width) + " × "
                        + std::to_string(frame.height));
    }
    if (FAILED(factory->CreateFormatConverter(converter.put()))
        || FAILED(converter->Initialize(source.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr,
                                        0.0, WICBitmapPaletteTypeCustom)))
        return undecodable;
    Surface surface(frame.width, frame.height);
    // Blue, green, red and a byte left over: the surface's 0xFFRRGGBB once that byte is set.
    if (FAILED(converter->CopyPixels(nullptr, static_cast<UINT>(surface.bytesPerLine()),
                                     static_cast<UINT>(surface.bytesPerLine()) * height,
                                     reinterpret_cast<BYTE*>(surface.data()))))
        return undecodable;
    for (int y = 0; y < surface.height(); ++y) {
        for (std::uint32_t& pixel : surface.row(y))
            pixel |= 0xFF000000u;
    }
    return surface;
}

void ShowMessage(std::string_view caption, std::string_view text, MessageKind kind)
{
    // Also on the standard error stream, for whoever started it from a console or a script.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    const UINT icon = kind == MessageKind::Error ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon | MB_SETFOREGROUND);
}

std::vector<std::string> Arguments()
{
    // The C runtime's split of the command line, in the system's rules for quotes; the shell's
    // own would load its large library at every start-up for this alone.
    std::vector<std::string> result;
    for (int i = 1; __wargv != nullptr && i < __argc; ++i)
        result.push_back(Utf8(__wargv[i]));
    return result;
}

} // namespace velkrin::win
