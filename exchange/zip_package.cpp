/*
 * Collects named entries in memory and, in Build, packs every one of them into a ZIP archive that
 * lives in a libzip buffer source, then reads the finished archive back into a byte vector. Add
 * only stores a copy of the name and bytes, and Build is const, so it can be called again and each
 * call packs the entries added up to then. Names are stored as UTF-8 and each entry is deflated at
 * level 6. Any failing step returns false with a message in error that names the step.
 */
#include "exchange/zip_package.h"

#include <cstdio>
#include <memory>

#include <zip.h>

namespace kpx {
namespace {

// Lets unique_ptr release the buffer source with zip_source_free.
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Builds the message and then releases the error's resources, so each error is finished exactly
// once.
std::string ZipMessage(const char* step, zip_error_t* error) {
    std::string text = std::string(step) + ": " + zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

} // namespace

void ZipPackage::Add(std::string name, std::string bytes) {
    m_entries.push_back({std::move(name), std::move(bytes)});
}

void ZipPackage::Add(std::string name, std::vector<std::uint8_t> bytes) {
    m_entries.push_back({std::move(name), std::string(bytes.begin(), bytes.end())});
}

bool ZipPackage::Build(std::vector<std::uint8_t>& archive, std::string& error) const {
    zip_error_t ze;
    zip_error_init(&ze);
    // An empty, growable buffer source that the archive is written into.
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &ze));
    if (!buffer) {
        error = ZipMessage("zip buffer", &ze);
        return false;
    }
    zip_t* zip = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &ze);
    if (zip == nullptr) {
        error = ZipMessage("zip open", &ze);
        return false;
    }
    // zip_close releases its source, so this extra reference keeps the buffer alive for reading
    // back; the unique_ptr drops the last one.
    zip_source_keep(buffer.get()); // the archive lives on in the buffer after zip_close
    for (const Entry& entry : m_entries) {
        // The buffer is not copied (freep 0), so the entry's bytes must stay alive until
        // zip_close; they do, as m_entries is not changed during Build.
        zip_source_t* data = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                 : -1;
        if (index < 0) {
            // zip_file_add did not take the source on failure, so it is freed here.
            if (data)
                zip_source_free(data);
            error = "zip add " + entry.name + ": " + zip_strerror(zip);
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    }
    if (zip_close(zip) != 0) {
        error = std::string("zip close: ") + zip_strerror(zip);
        zip_discard(zip);
        return false;
    }
    // Reopens the buffer, which now holds the closed archive, to read it back.
    if (zip_source_open(buffer.get()) != 0) {
        error = std::string("zip read: ") + zip_error_strerror(zip_source_error(buffer.get()));
        return false;
    }
    zip_source_seek(buffer.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer.get());
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    // The vector is sized to the archive before reading; a size of 0 or an error reads nothing.
    archive.assign(size > 0 ? static_cast<std::size_t>(size) : 0, 0);
    const zip_int64_t read =
        size > 0 ? zip_source_read(buffer.get(), archive.data(), archive.size()) : 0;
    zip_source_close(buffer.get());
    // A missing or short read leaves no partial archive in the output.
    if (size <= 0 || read != size) {
        error = "zip read: the archive is incomplete";
        archive.clear();
        return false;
    }
    return true;
}

} // namespace kpx
