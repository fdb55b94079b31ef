// `panelrun bitmaps` on Windows: the module's BITMAP resources as the system loads them. The
// module is mapped as a data file and image resource, so none of its code runs.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "module_bitmaps.h"
#include "module_loader.h"

namespace panelrun {

namespace {

// Frees a module mapped as data when it goes out of scope.
class DataModule {
  public:
    // Owns the handle from LoadLibraryExW. Copying is deleted so one handle is never freed twice,
    // and the destructor frees it on every exit from module_bitmaps, including a throw from
    // measure.
    explicit DataModule(HMODULE module) : module_(module) {}
    ~DataModule() {
        if (module_ != nullptr) ::FreeLibrary(module_);
    }
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;
    HMODULE get() const { return module_; }

  private:
    HMODULE module_;
};

// Deletes a GDI object when it goes out of scope.
class GdiObject {
  public:
    // Owns one loaded bitmap, so it is deleted even when measuring it fails and measure throws.
    explicit GdiObject(HANDLE object) : object_(object) {}
    ~GdiObject() {
        if (object_ != nullptr) ::DeleteObject(object_);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HANDLE get() const { return object_; }

  private:
    HANDLE object_;
};

// Filled by collect during one enumeration. Bitmaps with integer ids go to ids and bitmaps named
// by strings go to names, so the two lists can be sorted and listed separately.
struct Names {
    std::vector<unsigned> ids;
    std::vector<std::wstring> names;
};

// state carries the address of the caller's Names. IS_INTRESOURCE separates an integer id packed
// into the pointer from a real string, which is copied into a wstring. Returning TRUE keeps the
// enumeration going through every bitmap.
BOOL CALLBACK collect(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR state) {
    Names& out = *reinterpret_cast<Names*>(state);
    if (IS_INTRESOURCE(name))
        out.ids.push_back(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    else
        out.names.emplace_back(name);
    return TRUE;
}

std::string narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

ModuleBitmap measure(HMODULE module, LPCWSTR resource, const std::string& id,
                     const std::string& file) {
    // LR_CREATEDIBSECTION makes GetObjectW able to fill a whole DIBSECTION. Either that size or a
    // plain BITMAP is accepted, and only the dsBm part is read.
    const GdiObject bitmap(::LoadImageW(module, resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap.get() == nullptr)
        throw BitmapsError(file + ": bitmap " + id +
                           " cannot be loaded: " + host::windows_error_text(::GetLastError()));
    DIBSECTION dib{};
    const int size = ::GetObjectW(bitmap.get(), sizeof dib, &dib);
    if (size != sizeof dib && size != sizeof(BITMAP))
        throw BitmapsError(file + ": bitmap " + id +
                           " cannot be measured: " + host::windows_error_text(::GetLastError()));
    // A negative height is listed by its size, so a stored -32 is printed as 32.
    return {id, dib.dsBm.bmWidth, std::abs(dib.dsBm.bmHeight), dib.dsBm.bmBitsPixel};
}

}  // namespace

std::vector<ModuleBitmap> module_bitmaps(const std::filesystem::path& module,
                                         const std::filesystem::path&) {
    // The resources folder is not used here, because these bitmaps come from the module's own
    // resources.
    const std::string file = module.string();
    std::error_code ec;
    const auto status = std::filesystem::status(module, ec);
    // The existence, type and size checks come before the module is mapped, so each failure gets
    // its own message.
    if (!std::filesystem::exists(status)) throw BitmapsError(file + ": no such module file");
    if (!std::filesystem::is_regular_file(status))
        throw BitmapsError(file + ": not a regular file");
    if (std::filesystem::file_size(module, ec) > host::kMaxModuleFileBytes)
        throw BitmapsError(file + ": larger than " +
                           std::to_string(host::kMaxModuleFileBytes >> 20) +
                           " MiB, the most the host reads");

    const DataModule data(::LoadLibraryExW(
        module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (data.get() == nullptr)
        throw BitmapsError(file +
                           ": not a Windows module: " + host::windows_error_text(::GetLastError()));
    Names found;
    if (!::EnumResourceNamesW(data.get(), MAKEINTRESOURCEW(2) /* RT_BITMAP */, collect,
                              reinterpret_cast<LONG_PTR>(&found))) {
        // When this error is one of the three not-found codes, the module has no bitmaps, and the
        // list stays empty.
        const DWORD error = ::GetLastError();
        // A module without bitmaps has no bitmap resource type at all.
        if (error != ERROR_RESOURCE_TYPE_NOT_FOUND && error != ERROR_RESOURCE_DATA_NOT_FOUND &&
            error != ERROR_RESOURCE_NAME_NOT_FOUND)
            throw BitmapsError(file +
                               ": cannot list its bitmaps: " + host::windows_error_text(error));
    }
    // Ids are sorted numerically and names by their wide-character values. The numbered bitmaps
    // are listed first, as the header promises.
    std::sort(found.ids.begin(), found.ids.end());
    std::sort(found.names.begin(), found.names.end());
    std::vector<ModuleBitmap> out;
    for (const unsigned id : found.ids)
        out.push_back(measure(data.get(), MAKEINTRESOURCEW(id), std::to_string(id), file));
    for (const std::wstring& name : found.names) {
        // A name is wrapped in double quotes, so LOGO lists as "LOGO" and cannot be read as a
        // numeric id.
        std::string quoted = "\"";
        quoted += narrow(name);
        quoted += '"';
        out.push_back(measure(data.get(), name.c_str(), quoted, file));
    }
    return out;
}

}  // namespace panelrun
