// The extension library's .x file interfaces over our reader of text, binary and compressed
// files: a file object that knows templates, an enumeration of the top-level data objects of one
// file, and data objects with their type, name, GUID, children and locked bytes.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/d3d_results.h"
#include "platform/gfx/ref_counted.h"
#include "platform/gfx/xfile/xfile_document.h"

inline constexpr std::uint32_t D3DXF_FILELOAD_FROMFILE = 0;
inline constexpr std::uint32_t D3DXF_FILELOAD_FROMRESOURCE = 1;
inline constexpr std::uint32_t D3DXF_FILELOAD_FROMMEMORY = 2;

struct D3DXF_FILELOADMEMORY {
    const void* lpMemory;
    std::size_t dSize;
};

class ID3DXFileEnumObject;
class ID3DXFileData;

class ID3DXFile final : public rothmel::gfx::ref_counted_t {
public:
    // Adds the templates of a .x file (of any form) that holds only templates.
    HRESULT RegisterTemplates(const void* data, std::size_t size);
    // Opens a file in memory (D3DXF_FILELOAD_FROMMEMORY with a D3DXF_FILELOADMEMORY); other
    // sources are not supported. Errors are logged as "path(line): error: ..." with the name.
    HRESULT CreateEnumObject(const void* source, std::uint32_t options, ID3DXFileEnumObject** enumObject,
                             std::string_view sourceName = "(memory)");

    const rothmel::gfx::xfile::template_set_t& templates() const { return templates_; }
    // The message of the last failed registration or enumeration.
    const std::string& lastError() const { return lastError_; }

private:
    friend HRESULT D3DXFileCreate(ID3DXFile** file);
    ID3DXFile() : templates_(rothmel::gfx::xfile::StandardTemplates()) {}
    ~ID3DXFile() override = default;

    rothmel::gfx::xfile::template_set_t templates_;
    std::string lastError_;
};

HRESULT D3DXFileCreate(ID3DXFile** file);

class ID3DXFileEnumObject final : public rothmel::gfx::ref_counted_t {
public:
    explicit ID3DXFileEnumObject(std::shared_ptr<const rothmel::gfx::xfile::document_t> document)
        : document_(std::move(document))
    {
    }

    HRESULT GetChildren(std::size_t* count) const;
    HRESULT GetChild(std::size_t index, ID3DXFileData** data) const;
    const rothmel::gfx::xfile::document_t& document() const { return *document_; }

private:
    ~ID3DXFileEnumObject() override = default;

    std::shared_ptr<const rothmel::gfx::xfile::document_t> document_;
};

class ID3DXFileData final : public rothmel::gfx::ref_counted_t {
public:
    ID3DXFileData(std::shared_ptr<const rothmel::gfx::xfile::document_t> document,
                  const rothmel::gfx::xfile::data_object_t* object, bool reference)
        : document_(std::move(document)), object_(object), reference_(reference)
    {
    }

    HRESULT GetType(GUID* type) const;
    // The name with its NUL; with a null buffer only the size (1 for an unnamed object).
    HRESULT GetName(char* name, std::size_t* size) const;
    HRESULT GetId(GUID* id) const;
    HRESULT Lock(std::size_t* size, const void** data);
    HRESULT Unlock();
    bool IsReference() const { return reference_; }
    HRESULT GetChildren(std::size_t* count) const;
    HRESULT GetChild(std::size_t index, ID3DXFileData** data) const;

    const rothmel::gfx::xfile::data_object_t& object() const { return *object_; }
    std::uint32_t line() const { return object_->line; }

private:
    ~ID3DXFileData() override = default;

    std::shared_ptr<const rothmel::gfx::xfile::document_t> document_;
    const rothmel::gfx::xfile::data_object_t* object_;
    bool reference_;
    int locks_ = 0;
};
