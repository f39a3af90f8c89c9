/*
 * Parses .x data from memory into one document and hands out wrapper objects for walking it.
 * Parsing uses the templates held by the file object, so extra ones have to be registered before a
 * file that needs them is opened. The enumerator and the data objects reached through it share
 * ownership of the document, so a data object stays usable after the enumerator is gone.
 */
#include "platform/gfx/xfile/xfile.h"

#include <cstring>

#include "platform/gfx/gfx_log.h"

using namespace rothmel::gfx;

HRESULT D3DXFileCreate(ID3DXFile** file)
{
    if (file == nullptr) {
        return E_POINTER;
    }
    *file = new ID3DXFile();
    return S_OK;
}

HRESULT ID3DXFile::RegisterTemplates(const void* data, std::size_t size)
{
    if (data == nullptr) {
        return E_POINTER;
    }
    if (!templates_.Register(std::string_view(static_cast<const char*>(data), size), "(templates)", lastError_)) {
        LogLine("%s", lastError_.c_str());
        return D3DXFERR_PARSEERROR;
    }
    return S_OK;
}

// Arguments refused before parsing leave lastError_ as it was; from the second check on, a failure
// leaves *enumObject null.
HRESULT ID3DXFile::CreateEnumObject(const void* source, std::uint32_t options, ID3DXFileEnumObject** enumObject,
                                    std::string_view sourceName)
{
    if (source == nullptr || enumObject == nullptr) {
        return E_POINTER;
    }
    *enumObject = nullptr;
    if (options != D3DXF_FILELOAD_FROMMEMORY) {
        return E_NOTIMPL;
    }
    const auto* memory = static_cast<const D3DXF_FILELOADMEMORY*>(source);
    // A null pointer with size 0 goes on to the parser as empty text.
    if (memory->lpMemory == nullptr && memory->dSize != 0) {
        return E_POINTER;
    }
    auto document = std::make_shared<xfile::document_t>();
    const std::string_view text(static_cast<const char*>(memory->lpMemory), memory->dSize);
    if (!xfile::ParseDocument(text, templates_, sourceName, *document, lastError_)) {
        LogLine("%s", lastError_.c_str());
        return D3DXFERR_PARSEERROR;
    }
    *enumObject = new ID3DXFileEnumObject(std::move(document));
    return S_OK;
}

HRESULT ID3DXFileEnumObject::GetChildren(std::size_t* count) const
{
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = document_->objects.size();
    return S_OK;
}

// Each call makes a new wrapper with its own lock count. Its raw object pointer stays valid
// because the wrapper also holds the document.
HRESULT ID3DXFileEnumObject::GetChild(std::size_t index, ID3DXFileData** data) const
{
    if (data == nullptr) {
        return E_POINTER;
    }
    *data = nullptr;
    if (index >= document_->objects.size()) {
        return D3DXFERR_NOMOREOBJECTS;
    }
    *data = new ID3DXFileData(document_, document_->objects[index].get(), false);
    return S_OK;
}

HRESULT ID3DXFileData::GetType(GUID* type) const
{
    if (type == nullptr) {
        return E_POINTER;
    }
    *type = object_->type->guid;
    return S_OK;
}

HRESULT ID3DXFileData::GetName(char* name, std::size_t* size) const
{
    if (size == nullptr) {
        return E_POINTER;
    }
    // The size counts the NUL: an object named Cube needs 5, and a buffer of 4 is refused with
    // *size unchanged.
    const std::size_t needed = object_->name.size() + 1;
    if (name == nullptr) {
        *size = needed;
        return S_OK;
    }
    if (*size < needed) {
        return D3DXFERR_BADVALUE;
    }
    std::memcpy(name, object_->name.c_str(), needed);
    *size = needed;
    return S_OK;
}

HRESULT ID3DXFileData::GetId(GUID* id) const
{
    if (id == nullptr) {
        return E_POINTER;
    }
    *id = object_->hasId ? object_->id : GUID{};
    return S_OK;
}

// Gives a pointer into the shared document, not a copy, so it is valid only while something holds
// that document. Locks are counted: after two Lock calls, two Unlock calls succeed and a third
// returns D3DXFERR_BADVALUE.
HRESULT ID3DXFileData::Lock(std::size_t* size, const void** data)
{
    if (size == nullptr || data == nullptr) {
        return E_POINTER;
    }
    ++locks_;
    *size = object_->bytes.size();
    *data = object_->bytes.data();
    return S_OK;
}

HRESULT ID3DXFileData::Unlock()
{
    if (locks_ == 0) {
        return D3DXFERR_BADVALUE;
    }
    --locks_;
    return S_OK;
}

HRESULT ID3DXFileData::GetChildren(std::size_t* count) const
{
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = object_->children.size();
    return S_OK;
}

// children and childIsReference run parallel by index; the flag is what IsReference reports on the
// new wrapper.
HRESULT ID3DXFileData::GetChild(std::size_t index, ID3DXFileData** data) const
{
    if (data == nullptr) {
        return E_POINTER;
    }
    *data = nullptr;
    if (index >= object_->children.size()) {
        return D3DXFERR_NOMOREOBJECTS;
    }
    *data = new ID3DXFileData(document_, object_->children[index], object_->childIsReference[index]);
    return S_OK;
}
