#include "host/sdl_ui/buffered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace host {

namespace {

// FreeType goes back and forth between a few places of a face (an index, the glyphs it points
// at): a few blocks, each aligned to its size and the least recently used one refilled, serve most
// of its reads. Few enough not to count in the program's memory.
constexpr Sint64 kBlockBytes = 4096;
constexpr std::size_t kBlocks = 8;

struct Block {
    Sint64 start = -1;  // the file's offset of data[0]; -1 for a block not filled yet
    Sint64 filled = 0;  // bytes of data that hold the file
    unsigned lastUse = 0;
    std::array<Uint8, kBlockBytes> data{};
};

struct BufferedFile {
    int fd = -1;
    Sint64 size = 0;
    Sint64 position = 0;  // where the next read starts
    unsigned uses = 0;
    std::array<Block, kBlocks> blocks{};
};

BufferedFile& of(SDL_RWops* stream) { return *static_cast<BufferedFile*>(stream->hidden.unknown.data1); }

Sint64 sizeOf(SDL_RWops* stream) { return of(stream).size; }

Sint64 seek(SDL_RWops* stream, Sint64 offset, int whence) {
    BufferedFile& f = of(stream);
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) return SDL_SetError("bad seek");
    const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? f.position : f.size;
    if (from + offset < 0) return SDL_SetError("seek before the start of the file");
    f.position = from + offset;
    return f.position;
}

// The block holding the file's offset at (a multiple of kBlockBytes), read in when none does;
// nullptr when the file cannot be read there.
const Block* blockAt(BufferedFile& f, Sint64 at) {
    Block* oldest = &f.blocks[0];
    for (Block& b : f.blocks) {
        if (b.start == at) {
            b.lastUse = ++f.uses;
            return &b;
        }
        if (b.lastUse < oldest->lastUse) oldest = &b;
    }
    const ssize_t got = pread(f.fd, oldest->data.data(), oldest->data.size(), at);
    if (got <= 0) return nullptr;
    oldest->start = at, oldest->filled = got, oldest->lastUse = ++f.uses;
    return oldest;
}

size_t read(SDL_RWops* stream, void* out, size_t size, size_t count) {
    BufferedFile& f = of(stream);
    if (size == 0 || count == 0) return 0;
    auto* to = static_cast<Uint8*>(out);
    const Sint64 wanted = std::min(static_cast<Sint64>(size * count), std::max<Sint64>(f.size - f.position, 0));
    Sint64 done = 0;
    if (wanted >= kBlockBytes) {  // a large piece goes straight to its place
        const ssize_t got = pread(f.fd, to, static_cast<size_t>(wanted), f.position);
        done = std::max<Sint64>(got, 0);
    }
    while (done < wanted) {
        const Sint64 at = f.position + done;
        const Block* b = blockAt(f, at - at % kBlockBytes);
        if (!b || b->start + b->filled <= at) break;
        const Sint64 n = std::min(wanted - done, b->start + b->filled - at);
        std::memcpy(to + done, b->data.data() + (at - b->start), static_cast<size_t>(n));
        done += n;
    }
    f.position += done;
    return static_cast<size_t>(done) / size;
}

size_t write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("a font file is read only");
    return 0;
}

int close(SDL_RWops* stream) {
    BufferedFile* f = &of(stream);
    ::close(f->fd);
    delete f;
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

SDL_RWops* openBufferedFile(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    SDL_RWops* stream = nullptr;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) stream = SDL_AllocRW();
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    auto* f = new BufferedFile;
    f->fd = fd, f->size = status.st_size;
    stream->size = sizeOf;
    stream->seek = seek;
    stream->read = read;
    stream->write = write;
    stream->close = close;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = f;
    return stream;
}

}  // namespace host
