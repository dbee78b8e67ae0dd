#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/RegularFile.h"

namespace Engine {

// A file of the data folder (save file, lock, probe, analytics), opened the one way the game
// opens them there: never through a symbolic link and never waiting. A link, a FIFO, a
// device, a socket or a folder where the file belongs is refused at once, with the problem
// in words, and nothing is written through it.
//     DataFile file = DataFile::Open(folder / "analytics.jsonl", DataFile::Mode::Append);
//     if (!file) Log::Warning(... + file.Problem());
// Closes the file when destroyed.
class DataFile {
public:
    enum class Mode {
        Read,        // an existing file, read only
        Append,      // written at its end; created when missing
        CreateNew,   // a new file; a name already taken (by anything) is refused
        Replace,     // a new file in place of a file of that name (the old one is unlinked, not opened)
        Lock,        // read and written in place, created when missing, never truncated
    };

    // mode_t bits for a file that is created.
    static DataFile Open(const std::filesystem::path& path, Mode mode, unsigned permissions = 0644);
    // The whole file, read as RegularFile does with links refused.
    static RegularFile::Result Read(const std::filesystem::path& path, std::size_t limit);
    // Why the game's own subfolder of the data folder cannot be used as one (a link, a file);
    // empty when it is a folder or missing.
    static std::string FolderProblem(const std::filesystem::path& folder);

    DataFile() = default;
    ~DataFile();
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Why it could not be opened, or why the last call failed ("is a folder, not a file").
    const std::string& Problem() const { return problem_; }
    // The errno behind Problem(); 0 when what lies there is of the wrong kind.
    int Error() const { return error_; }

    std::uintmax_t Size() const;
    // All of text, riding out short writes and signals; false with Problem() set.
    bool WriteAll(const char* data, std::size_t size);
    bool WriteAll(const std::string& text) { return WriteAll(text.data(), text.size()); }
    bool Sync();
    // Closes it; false with Problem() set when the close reported an error.
    bool Close();

private:
    bool Fail(const std::string& what);

    int fd_ = -1;
    int error_ = 0;
    std::string problem_;
};

}  // namespace Engine
