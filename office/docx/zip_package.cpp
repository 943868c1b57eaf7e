/*
 * Builds a zip archive in memory. DeflatedEntry compresses bytes with zlib as Write receives them,
 * keeping the uncompressed size and the CRC-32 beside the compressed stream; Finish must come
 * after the last Write and before the entry is added. ZipPackage keeps entries in order, either
 * plain bytes or a shared finished DeflatedEntry. Build adds them to a libzip archive over a
 * memory buffer source, then reads the closed archive back out of that buffer. Deflated entries
 * reach libzip through the ReadDeflated callback, which serves their compressed bytes and reports
 * their sizes, CRC and method.
 */
#include "office/docx/zip_package.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <zip.h>
#include <zlib.h>

namespace kpx {
namespace {

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Formats the step together with libzip's message, then releases the error, so a zip_error_t
// passed here must not be used again.
std::string ZipMessage(const char* step, zip_error_t* error) {
    std::string text = std::string(step) + ": " + zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// The source libzip reads a deflated entry from: already compressed, with its size and CRC,
// so libzip copies it as it is.
struct DeflatedSource {
    const DeflatedEntry* entry = nullptr;
    std::size_t offset = 0;
    zip_error_t error;
};

zip_int64_t ReadDeflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* source = static_cast<DeflatedSource*>(state);
    const std::string& bytes = source->entry->Compressed();
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(length), bytes.size() - source->offset);
        std::copy_n(bytes.data() + source->offset, n, static_cast<char*>(data));
        source->offset += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        st->size = source->entry->Size();
        st->comp_size = bytes.size();
        st->crc = source->entry->Crc();
        st->comp_method = ZIP_CM_DEFLATE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    // The state is allocated by Build and belongs to the source from then on; it is deleted here
    // when libzip frees the source.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    // Any command outside the bitmap above is refused with ZIP_ER_OPNOTSUPP.
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

struct DeflatedEntry::Stream {
    z_stream z{};
    bool open = false;
};

DeflatedEntry::DeflatedEntry() : m_stream(std::make_unique<Stream>()) {
    // crc32 called with a null buffer yields the starting value, which Write then chains onto.
    m_crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    // Raw deflate, as a zip entry holds it; the fastest level, as markup packs well anyway.
    if (deflateInit2(&m_stream->z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK)
        m_stream->open = true;
    else
        m_error = "zlib: deflate cannot start";
}

DeflatedEntry::~DeflatedEntry() {
    // A moved-from entry has no stream, and a finished entry has already ended its stream.
    if (m_stream && m_stream->open)
        deflateEnd(&m_stream->z);
}

DeflatedEntry::DeflatedEntry(DeflatedEntry&&) noexcept = default;
DeflatedEntry& DeflatedEntry::operator=(DeflatedEntry&&) noexcept = default;

void DeflatedEntry::Deflate(int flush) {
    z_stream& z = m_stream->z;
    char out[16384];
    // zlib can have more output pending whenever a pass fills the 16 KiB buffer, so the loop
    // repeats until a pass leaves room; each pass appends only the bytes it produced.
    do {
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        const int result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR) {
            m_error = "zlib: deflate failed";
            return;
        }
        m_compressed.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
}

void DeflatedEntry::Write(std::string_view bytes) {
    // After the first zlib failure, further writes are ignored and Finish reports the stored
    // error.
    if (!m_error.empty() || !m_stream->open)
        return;
    m_size += bytes.size();
    // zlib takes at most 4 GB per call.
    while (!bytes.empty() && m_error.empty()) {
        // Slices are 1 GiB, so a 3 GiB write goes through in three passes, each updating the CRC
        // and compressing before the next.
        const std::size_t n = std::min<std::size_t>(bytes.size(), 1u << 30);
        const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
        m_crc = static_cast<std::uint32_t>(crc32(m_crc, data, static_cast<uInt>(n)));
        m_stream->z.next_in = const_cast<Bytef*>(data);
        m_stream->z.avail_in = static_cast<uInt>(n);
        Deflate(Z_NO_FLUSH);
        bytes.remove_prefix(n);
    }
}

bool DeflatedEntry::Finish(std::string& error) {
    if (m_error.empty() && m_stream->open) {
        m_stream->z.next_in = nullptr;
        m_stream->z.avail_in = 0;
        // Z_FINISH drains what deflate still holds and writes the final block. Clearing open stops
        // the destructor from ending the stream twice, and makes a second Finish return the same
        // result without touching zlib.
        Deflate(Z_FINISH);
        deflateEnd(&m_stream->z);
        m_stream->open = false;
    }
    if (!m_error.empty()) {
        error = m_error;
        return false;
    }
    return true;
}

void ZipPackage::Add(std::string name, DeflatedEntry entry) {
    // Held through a shared_ptr to const, so copies of the entry list share one compressed stream.
    m_entries.push_back(
        {std::move(name), {}, std::make_shared<const DeflatedEntry>(std::move(entry))});
}

void ZipPackage::Add(std::string name, std::string bytes) {
    m_entries.push_back({std::move(name), std::move(bytes), nullptr});
}

void ZipPackage::Add(std::string name, std::vector<std::uint8_t> bytes) {
    m_entries.push_back({std::move(name), std::string(bytes.begin(), bytes.end()), nullptr});
}

bool ZipPackage::Build(std::vector<std::uint8_t>& archive, std::string& error) const {
    zip_error_t ze;
    zip_error_init(&ze);
    // An empty, growable buffer source that receives the archive; on every return the unique_ptr
    // drops this function's reference to it.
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
    zip_source_keep(buffer.get()); // the archive lives on in the buffer after zip_close
    for (const Entry& entry : m_entries) {
        zip_source_t* data = nullptr;
        if (entry.deflated) {
            // Heap state for the callback source; if the source cannot be created it was never
            // taken over, so it is released right here.
            auto* state = new DeflatedSource{entry.deflated.get(), 0, {}};
            zip_error_init(&state->error);
            data = zip_source_function(zip, ReadDeflated, state);
            if (data == nullptr) {
                zip_error_fini(&state->error);
                delete state;
            }
        } else {
            // The source points at entry.bytes without copying them and libzip reads them while
            // closing, which works because Build is const and m_entries stays unchanged until it
            // returns.
            data = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        }
        const zip_int64_t index =
            data ? zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                 : -1;
        if (index < 0) {
            // A source that libzip did not accept still belongs to this function and is freed;
            // zip_discard then drops the archive without writing it.
            if (data)
                zip_source_free(data);
            error = "zip add " + entry.name + ": " + zip_strerror(zip);
            zip_discard(zip);
            return false;
        }
        // Plain entries are deflated by libzip at level 6; deflated entries keep the method their
        // stat reports.
        if (!entry.deflated)
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    }
    if (zip_close(zip) != 0) {
        error = std::string("zip close: ") + zip_strerror(zip);
        zip_discard(zip);
        return false;
    }
    if (zip_source_open(buffer.get()) != 0) {
        error = std::string("zip read: ") + zip_error_strerror(zip_source_error(buffer.get()));
        return false;
    }
    // The archive's length is found by seeking to the end; an empty or short read counts as
    // failure and leaves archive empty.
    zip_source_seek(buffer.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer.get());
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    archive.assign(size > 0 ? static_cast<std::size_t>(size) : 0, 0);
    const zip_int64_t read =
        size > 0 ? zip_source_read(buffer.get(), archive.data(), archive.size()) : 0;
    zip_source_close(buffer.get());
    if (size <= 0 || read != size) {
        error = "zip read: the archive is incomplete";
        archive.clear();
        return false;
    }
    return true;
}

} // namespace kpx
